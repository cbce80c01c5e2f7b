#pragma once
// The byte loops the exchange spends its time in: the 6-bit payload form and the line ends of the table
// text. They take and give plain pointers and counts; how fast they run depends on the processor, what
// they give does not.
#include <cstddef>

namespace plugin::kernels {

// groups × 3 bytes become groups × 4 characters (32 + six bits, least significant first).
void EncodeSixBitGroups(const unsigned char* bytes, size_t groups, char* text);
// groups × 4 characters become groups × 3 bytes; each character counts with its low six bits minus 32.
void DecodeSixBitGroups(const char* text, size_t groups, unsigned char* bytes);

// The index of the first zero, LF or CR in text[0..size), or size.
size_t FindLineEnd(const char* text, size_t size);
// The index of the first character in text[0..size) that is no line end, or size.
size_t SkipLineEnds(const char* text, size_t size);

}  // namespace plugin::kernels
