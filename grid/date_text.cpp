/*
 * Reads the order lines' short date texts into a DateTime and writes a DateTime back through a
 * date mask. TryParseDateTime trims spaces and reads the day, month and year with Number. It reads
 * an optional time with ParseTime, then checks the calendar with DaysInMonth. FormatDateTime walks
 * the mask in letter runs measured by RunLength. It fills each run from the value, taking
 * DayOfWeek and the name tables for the longer day and month forms.
 */
#include "grid/date_text.h"

#include <array>
#include <cctype>

namespace grid {

namespace {

constexpr std::array<const char*, 12> kShortMonths{"Jan", "Feb", "M\xE4r", "Apr", "Mai", "Jun",
                                                   "Jul", "Aug", "Sep",    "Okt", "Nov", "Dez"};
constexpr std::array<const char*, 12> kLongMonths{"Januar",    "Februar", "M\xE4rz",  "April",
                                                  "Mai",       "Juni",    "Juli",     "August",
                                                  "September", "Oktober", "November", "Dezember"};
constexpr std::array<const char*, 7> kShortDays{"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
constexpr std::array<const char*, 7> kLongDays{"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                               "Donnerstag", "Freitag", "Samstag"};

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// 0 = Sunday.
int DayOfWeek(const DateTime& d) {
    // January and February count as months 13 and 14 of the year before, as Zeller's congruence
    // needs. For 1.1.2000: m is 13, y 1999, k 99 and j 19, so h = (1 + 36 + 99 + 24 + 4 + 95) % 7
    // = 0 (Saturday), which the last step turns into 6.
    int y = d.year, m = d.month;
    if (m < 3) {
        m += 12;
        --y;
    }
    int k = y % 100, j = y / 100;
    int h = (d.day + 13 * (m + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 = Saturday
    return (h + 6) % 7;
}

// Reads up to `maxDigits` digits at `i`; false when there is none.
bool Number(std::string_view t, size_t& i, int maxDigits, int& value, int& digits) {
    value = 0;
    digits = 0;
    while (i < t.size() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(t[i]))) {
        value = value * 10 + (t[i++] - '0');
        ++digits;
    }
    return digits > 0;
}

bool ParseTime(std::string_view t, size_t& i, DateTime& d) {
    int digits = 0;
    if (!Number(t, i, 2, d.hour, digits) || i >= t.size() || t[i++] != ':') return false;
    if (!Number(t, i, 2, d.minute, digits)) return false;
    if (i < t.size() && t[i] == ':') {
        ++i;
        if (!Number(t, i, 2, d.second, digits)) return false;
    }
    return d.hour < 24 && d.minute < 60 && d.second < 60;
}

std::string TwoDigits(int v) {
    // Always two characters, with the tens digit taken mod 10: 5 gives "05", 123 gives "23".
    return std::string(1, static_cast<char>('0' + v / 10 % 10)) + static_cast<char>('0' + v % 10);
}

size_t RunLength(std::string_view mask, size_t i) {
    size_t n = 1;
    // Letters compare without case, so "MM" and "mM" are each one run of two.
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(mask[i])));
    while (i + n < mask.size() && std::tolower(static_cast<unsigned char>(mask[i + n])) == c) ++n;
    return n;
}

}  // namespace

std::optional<DateTime> TryParseDateTime(std::string_view text, const numbers::NumberSettings& s) {
    size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    if (a == std::string_view::npos) return std::nullopt;
    std::string_view t = text.substr(a, b - a + 1);
    DateTime d;
    size_t i = 0;
    int digits = 0;
    // Day and month take one or two digits each, and both separators are required, so a text
    // without a year returns nullopt.
    if (!Number(t, i, 2, d.day, digits) || i >= t.size() || t[i++] != s.DateSeparator) return std::nullopt;
    if (!Number(t, i, 2, d.month, digits)) return std::nullopt;
    if (i < t.size() && t[i] == s.DateSeparator) {
        ++i;
        if (!Number(t, i, 4, d.year, digits)) return std::nullopt;
        // A one- or two-digit year falls in 1950 to 2049: "24" gives 2024, "75" gives 1975. Three
        // or four digits stay as written.
        if (digits <= 2) d.year += d.year < 50 ? 2000 : 1900;
    } else {
        return std::nullopt;
    }
    // Anything after the date must start with at least one space and be a complete time with
    // nothing after it.
    if (i < t.size()) {
        if (t[i] != ' ') return std::nullopt;
        while (i < t.size() && t[i] == ' ') ++i;
        if (!ParseTime(t, i, d) || i != t.size()) return std::nullopt;
    }
    // The month is checked before DaysInMonth is called, so its table is never read out of range.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month)) return std::nullopt;
    return d;
}

std::string FormatDateTime(std::string_view mask, const DateTime& v, const numbers::NumberSettings& s) {
    std::string out;
    bool afterHour = false;
    for (size_t i = 0; i < mask.size();) {
        const char c = mask[i];
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Quoted text is copied without its quotes. An unclosed quote runs to the mask's end, and
        // the step past it ends the loop.
        if (c == '"' || c == '\'') {
            size_t end = mask.find(c, i + 1);
            if (end == std::string_view::npos) end = mask.size();
            out.append(mask.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        const size_t n = RunLength(mask, i);
        switch (lower) {
            case 'd':
                if (n >= 4)
                    out += kLongDays[DayOfWeek(v)];
                else if (n == 3)
                    out += kShortDays[DayOfWeek(v)];
                else
                    out += n == 2 ? TwoDigits(v.day) : std::to_string(v.day);
                break;
            case 'm':
                // An m run of one or two right after an hour run means minutes, so "hh:mm" writes
                // the time, while "dd.mm" writes the month.
                if (afterHour && n <= 2)
                    out += n == 2 ? TwoDigits(v.minute) : std::to_string(v.minute);
                else if (n >= 4)
                    out += kLongMonths[v.month - 1];
                else if (n == 3)
                    out += kShortMonths[v.month - 1];
                else
                    out += n == 2 ? TwoDigits(v.month) : std::to_string(v.month);
                break;
            case 'y':
                out += n <= 2 ? TwoDigits(v.year % 100) : std::to_string(v.year);
                break;
            case 'h':
                out += n >= 2 ? TwoDigits(v.hour) : std::to_string(v.hour);
                break;
            case 'n':
                out += n >= 2 ? TwoDigits(v.minute) : std::to_string(v.minute);
                break;
            case 's':
                out += n >= 2 ? TwoDigits(v.second) : std::to_string(v.second);
                break;
            case '/':
                out.append(n, s.DateSeparator);
                break;
            default:
                out.append(mask.substr(i, n));
        }
        // Colons and spaces keep afterHour set, so "h:m" and "h m" still read the m as minutes;
        // any other run clears it.
        if (lower == 'h')
            afterHour = true;
        else if (lower != ':' && lower != ' ')
            afterHour = false;
        i += n;
    }
    return out;
}

}  // namespace grid
