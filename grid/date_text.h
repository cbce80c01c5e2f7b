#pragma once
// Dates and times of the order lines as texts: read in the module's short date format (day, month,
// year joined by the date separator, optionally followed by a time) and written by a date mask.
#include <optional>
#include <string>
#include <string_view>

#include "numbers/number_settings.h"

namespace grid {

struct DateTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

// "31.12.2024", "1.2.24", "31.12.2024 13:45", "31.12.2024 13:45:10"; nullopt for anything else,
// including dates that do not exist.
std::optional<DateTime> TryParseDateTime(std::string_view text,
                                         const numbers::NumberSettings& s = numbers::Settings());

// Date mask: d dd ddd dddd, m mm mmm mmmm (minutes right after an hour), yy yyyy, h hh, n nn, s ss,
// "/" the date separator, ":" the time separator, quoted text literal, every other character itself.
std::string FormatDateTime(std::string_view mask, const DateTime& value,
                           const numbers::NumberSettings& s = numbers::Settings());

}  // namespace grid
