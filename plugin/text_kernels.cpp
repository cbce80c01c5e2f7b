// The one place with processor-specific code: SSE2 (every x86-64) for the line-end scans, SSSE3 (chosen at
// run time) for the 6-bit groups, portable loops everywhere else.
#include "plugin/text_kernels.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define VORLUX_X86_64 1
#endif

namespace plugin::kernels {

namespace {

bool IsLineEnd(char c) {
    return c == '\0' || c == '\n' || c == '\r';
}

void EncodeGroupsPortable(const unsigned char* b, size_t groups, char* text) {
    for (size_t g = 0; g < groups; ++g, b += 3, text += 4) {
        const uint32_t bits = b[0] | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16);
        for (int k = 0; k < 4; ++k) text[k] = static_cast<char>(((bits >> (6 * k)) & 63) + 32);
    }
}

void DecodeGroupsPortable(const char* text, size_t groups, unsigned char* b) {
    for (size_t g = 0; g < groups; ++g, text += 4, b += 3) {
        uint32_t bits = 0;
        for (int k = 0; k < 4; ++k) bits |= static_cast<uint32_t>((text[k] ^ 32) & 63) << (6 * k);
        b[0] = static_cast<unsigned char>(bits);
        b[1] = static_cast<unsigned char>(bits >> 8);
        b[2] = static_cast<unsigned char>(bits >> 16);
    }
}

#ifdef VORLUX_X86_64

// Sixteen bytes at a time; the loops stop while sixteen are still readable and leave the rest to the
// portable loops.
__attribute__((target("ssse3"))) size_t EncodeGroupsSsse3(const unsigned char* b, size_t groups, char* text) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i low6 = _mm_set1_epi32(0x3F);
    size_t g = 0;
    for (; g + 6 <= groups; g += 4) {  // reads 16 of the 18 bytes of six groups, uses 12
        const __m128i in =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 3 * g)), spread);
        __m128i out = _mm_and_si128(in, low6);
        out = _mm_or_si128(out, _mm_and_si128(_mm_slli_epi32(in, 2), _mm_slli_epi32(low6, 8)));
        out = _mm_or_si128(out, _mm_and_si128(_mm_slli_epi32(in, 4), _mm_slli_epi32(low6, 16)));
        out = _mm_or_si128(out, _mm_and_si128(_mm_slli_epi32(in, 6), _mm_slli_epi32(low6, 24)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(text + 4 * g), _mm_add_epi8(out, _mm_set1_epi8(32)));
    }
    return g;
}

__attribute__((target("ssse3"))) size_t DecodeGroupsSsse3(const char* text, size_t groups, unsigned char* b) {
    const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    size_t g = 0;
    for (; g + 6 <= groups; g += 4) {  // writes 16 bytes where six groups have 18 of room, 12 kept
        __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 4 * g));
        in = _mm_and_si128(_mm_xor_si128(in, _mm_set1_epi8(32)), _mm_set1_epi8(63));
        const __m128i pairs = _mm_maddubs_epi16(in, _mm_set1_epi16(0x4001));      // a + 64 b
        const __m128i quads = _mm_madd_epi16(pairs, _mm_set1_epi32(0x10000001));  // ab + 4096 cd
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b + 3 * g), _mm_shuffle_epi8(quads, pack));
    }
    return g;
}

bool HasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

// A mask of the line-end bytes among sixteen.
int LineEndMask(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i ends = _mm_or_si128(
        _mm_cmpeq_epi8(v, _mm_setzero_si128()),
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
    return _mm_movemask_epi8(ends);
}

#endif

}  // namespace

void EncodeSixBitGroups(const unsigned char* bytes, size_t groups, char* text) {
    size_t done = 0;
#ifdef VORLUX_X86_64
    if (HasSsse3()) done = EncodeGroupsSsse3(bytes, groups, text);
#endif
    EncodeGroupsPortable(bytes + 3 * done, groups - done, text + 4 * done);
}

void DecodeSixBitGroups(const char* text, size_t groups, unsigned char* bytes) {
    size_t done = 0;
#ifdef VORLUX_X86_64
    if (HasSsse3()) done = DecodeGroupsSsse3(text, groups, bytes);
#endif
    DecodeGroupsPortable(text + 4 * done, groups - done, bytes + 3 * done);
}

size_t FindLineEnd(const char* text, size_t size) {
    size_t i = 0;
#ifdef VORLUX_X86_64
    for (; i + 16 <= size; i += 16)
        if (const int mask = LineEndMask(text + i); mask != 0)
            return i + static_cast<size_t>(__builtin_ctz(mask));
#endif
    while (i < size && !IsLineEnd(text[i])) ++i;
    return i;
}

size_t SkipLineEnds(const char* text, size_t size) {
    size_t i = 0;
#ifdef VORLUX_X86_64
    for (; i + 16 <= size; i += 16)
        if (const int mask = LineEndMask(text + i) ^ 0xFFFF; mask != 0)
            return i + static_cast<size_t>(__builtin_ctz(mask));
#endif
    while (i < size && IsLineEnd(text[i])) ++i;
    return i;
}

}  // namespace plugin::kernels
