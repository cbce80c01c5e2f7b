#pragma once
// The host's log: what a library tells on standard error, one line per event, so that a batch log shows
// a fault beside the host's own lines.
#include <string>
#include <string_view>

namespace core {

// The name that opens each line ("" until set: the line then starts with the text).
void SetLogName(std::string_view name);

// Writes "<name>: <text>" as one line to standard error: the 8-bit text in UTF-8, each run of line breaks
// as one blank, control characters left out. Allocates nothing, so that it works when memory ran out.
void WriteLogLine(std::string_view cp1252Text) noexcept;

}  // namespace core
