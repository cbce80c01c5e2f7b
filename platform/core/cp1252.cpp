/*
 * Converts between single bytes of the code page and Unicode code points. Bytes outside 0x80..0x9F
 * are their own code point; those inside go through one 32-entry table, which the reverse
 * direction searches. Decode and Encode apply this per unit, giving one output unit per input
 * unit. Cp1252ToUtf8 writes each code point as one to three UTF-8 bytes.
 */
#include "platform/core/cp1252.h"

namespace core {

namespace {
// 0x80..0x9F; the undefined positions keep their own value.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
    // The index is byte - 0x80, so 0x80 takes entry 0 and 0x9F entry 31.
    if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
    return byte;
}

int UnicodeToCp1252(char32_t cp) {
    // Only 0x80..0x9F and anything above 0xFF need the table search.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp) return 0x80 + i;
    return -1;
}

std::u32string Cp1252Decode(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    for (char c : bytes) out.push_back(Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Cp1252Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        int b = UnicodeToCp1252(cp);
        out.push_back(static_cast<char>(b < 0 ? '?' : b));
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char byte : bytes) {
        const char32_t cp = Cp1252ToUnicode(byte);
        // Every table entry is below 0x10000, so three bytes always suffice; for example 0xE9
        // gives 0xC3 0xA9.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

}  // namespace core
