/*
 * Writes log lines to standard error under the stream lock, emitting each byte as UTF-8 through
 * putc_unlocked so no buffer is built. SetLogName stores a truncated copy of the prefix in a fixed
 * array, which WriteLogLine reads.
 */
#include "platform/core/log_line.h"

#include <array>
#include <cstdio>

#include "platform/core/cp1252.h"

namespace core {

namespace {

// Long enough for any module's name; set once at load, before any line is written.
std::array<char, 64> logName{};

void PutUtf8(char32_t c) {
    if (c < 0x80) {
        putc_unlocked(static_cast<int>(c), stderr);
    } else if (c < 0x800) {
        putc_unlocked(static_cast<int>(0xC0 | (c >> 6)), stderr);
        putc_unlocked(static_cast<int>(0x80 | (c & 0x3F)), stderr);
    } else {
        putc_unlocked(static_cast<int>(0xE0 | (c >> 12)), stderr);
        putc_unlocked(static_cast<int>(0x80 | ((c >> 6) & 0x3F)), stderr);
        putc_unlocked(static_cast<int>(0x80 | (c & 0x3F)), stderr);
    }
}

}  // namespace

void SetLogName(std::string_view name) {
    // Names longer than 63 bytes are cut to 63, leaving room for the terminating zero.
    const size_t n = name.size() < logName.size() - 1 ? name.size() : logName.size() - 1;
    name.copy(logName.data(), n);
    logName[n] = '\0';
}

void WriteLogLine(std::string_view cp1252Text) noexcept {
    flockfile(stderr);
    if (logName[0] != '\0') {
        fputs(logName.data(), stderr);
        fputs(": ", stderr);
    }
    // A line break becomes a blank only between two pieces of text.
    bool wrote = false, blankDue = false;
    for (const char byte : cp1252Text) {
        const auto b = static_cast<unsigned char>(byte);
        if (b == '\r' || b == '\n') {
            // Breaks before any text leave blankDue false, and trailing breaks never reach a
            // write; for example "a\r\n\r\nb" gives "a b".
            blankDue = wrote;
            continue;
        }
        // Other control bytes are dropped without cancelling a pending blank.
        if (b < 0x20 || b == 0x7F) continue;
        if (blankDue) putc_unlocked(' ', stderr);
        blankDue = false;
        wrote = true;
        PutUtf8(Cp1252ToUnicode(b));
    }
    putc_unlocked('\n', stderr);
    funlockfile(stderr);
    // Flushed after unlocking, so each call's line reaches the stream at once.
    fflush(stderr);
}

}  // namespace core
