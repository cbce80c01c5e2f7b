// The one place with processor-specific code: SSE2 (every x86-64) for the line-end and quote loops, SSSE3
// (chosen at run time) for the 6-bit groups and the long runs of the quote loops, the wide vector
// instructions (chosen at run time) for those runs where the processor has them, portable loops everywhere
// else. About one in 24 characters of a payload's text is a quote, too many for a branch per quote: the
// quote loops classify 64 characters at once and pack or double them through a table of shuffles, eight at
// a time, or with the wide instructions' compress and expand. On 1.3 MB of payload text, doubling and
// undoubling took 245 and 335 us by copying the runs between quotes (which the loops still do for the last
// 16 to 63 characters), 190 and 210 us through the shuffles, 84 and 120 us with the wide instructions.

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

// Continues FindSingleQuote from i, where `pairOpen` says text[i - 1] is a '"' that is not yet paired.
size_t FindSingleQuoteFrom(const char* text, size_t size, size_t i, bool pairOpen) {
    if (pairOpen) {
        if (i >= size || text[i] != '"') return i - 1;
        ++i;
    }
    for (; i < size; ++i) {
        if (text[i] != '"') continue;
        if (i + 1 >= size || text[i + 1] != '"') return i;
        ++i;
    }
    return size;
}

size_t CopyUndoubledPortable(const char* text, size_t size, char* out, bool& skipFirst) {
    size_t o = 0;
    for (size_t i = 0; i < size; ++i) {
        if (skipFirst) {
            skipFirst = false;
            continue;
        }
        out[o++] = text[i];
        skipFirst = text[i] == '"';
    }
    return o;
}

size_t CopyDoubledPortable(const char* text, size_t size, char* out) {
    size_t o = 0;
    for (size_t i = 0; i < size; ++i) {
        out[o++] = text[i];
        if (text[i] == '"') out[o++] = '"';
    }
    return o;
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

// A mask of the quotes among sixteen characters.
uint64_t QuoteMask(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('"'))));
}

uint64_t QuoteMask64(const char* p) {
    return QuoteMask(p) | QuoteMask(p + 16) << 16 | QuoteMask(p + 32) << 32 | QuoteMask(p + 48) << 48;
}

// The characters left out among 64 whose quotes are `quotes`: the one behind each copied '"'. In a run
// of quotes they alternate, copied and left out, so a run's parity decides; found for all runs at once
// by an addition whose carries run along each run. `carry` says whether the first character is left out,
// and on return whether the first of the next 64 is.
uint64_t LeftOut(uint64_t quotes, bool& carry) {
    constexpr uint64_t kEven = 0x5555555555555555ULL;
    quotes &= ~uint64_t{carry};
    const uint64_t follows = quotes << 1 | uint64_t{carry};
    const uint64_t oddStarts = quotes & ~kEven & ~follows;
    uint64_t evenStarts = 0;
    carry = __builtin_add_overflow(oddStarts, quotes, &evenStarts);
    return (kEven ^ (evenStarts << 1)) & follows;
}

// Sixteen characters from `from` to `to`, of which the caller keeps as many as it counts.
void Copy16(const char* from, char* to) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
}

// Shuffles for eight characters at a time, one per mask of eight bits: kept[m] packs the characters whose
// bit is clear to the front, doubled[m] writes each character whose bit is set twice.
struct EightCharShuffles {
    alignas(16) uint8_t kept[256][8];
    alignas(16) uint8_t doubled[256][16];
    uint8_t bits[256];  // the bits set in m: counted here, as the processor may have no instruction for it
};

constexpr EightCharShuffles MakeEightCharShuffles() {
    EightCharShuffles t{};
    for (unsigned m = 0; m < 256; ++m) {
        unsigned k = 0, d = 0;
        for (unsigned j = 0; j < 8; ++j) {
            if ((m >> j & 1) == 0) t.kept[m][k++] = static_cast<uint8_t>(j);
            t.doubled[m][d++] = static_cast<uint8_t>(j);
            if (m >> j & 1) t.doubled[m][d++] = static_cast<uint8_t>(j);
        }
        t.bits[m] = static_cast<uint8_t>(d - 8);
        for (; k < 8; ++k) t.kept[m][k] = 0x80;  // past the kept ones: zero, overwritten by what follows
        for (; d < 16; ++d) t.doubled[m][d] = 0x80;
    }
    return t;
}

constexpr EightCharShuffles kShuffles = MakeEightCharShuffles();

// The quote loops for long texts: 64 characters are classified at once (which are quotes, which are left
// out), then packed or doubled eight at a time through the shuffles above, without a branch per quote.
// They stop while 64 are still to come and leave the rest to the sixteen-character loops.
__attribute__((target("ssse3"))) size_t CopyUndoubledSsse3(const char* text, size_t size, char* out,
                                                           bool& skipFirst, size_t& read) {
    bool carry = skipFirst;  // kept apart from the output, which the compiler must think could overwrite it
    size_t i = 0, o = 0;
    for (; i + 64 <= size; i += 64) {
        const uint64_t dropped = LeftOut(QuoteMask64(text + i), carry);
        for (unsigned k = 0; k < 64; k += 8) {
            const unsigned m = static_cast<unsigned>(dropped >> k) & 0xFF;
            const __m128i chars = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text + i + k));
            const __m128i order = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kShuffles.kept[m]));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + o), _mm_shuffle_epi8(chars, order));
            o += 8u - kShuffles.bits[m];
        }
    }
    skipFirst = carry;
    read = i;
    return o;
}

__attribute__((target("ssse3"))) size_t CopyDoubledSsse3(const char* text, size_t size, char* out,
                                                         size_t& read) {
    size_t i = 0, o = 0;
    for (; i + 64 <= size; i += 64) {
        const uint64_t quotes = QuoteMask64(text + i);
        for (unsigned k = 0; k < 64; k += 8) {
            const unsigned m = static_cast<unsigned>(quotes >> k) & 0xFF;
            const __m128i chars = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text + i + k));
            const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(kShuffles.doubled[m]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), _mm_shuffle_epi8(chars, order));
            o += 8u + kShuffles.bits[m];
        }
    }
    read = i;
    return o;
}

// The same with the wide vector instructions: 64 characters are packed in one step (compress), and 32 are
// doubled in one (expand): each character gets a slot and a quote a second one behind it, which is filled
// with a quote.
#define VORLUX_WIDE_QUOTES "avx512f,avx512bw,avx512vbmi2,bmi2,popcnt"

bool HasWideQuotes() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2") &&
                            __builtin_cpu_supports("popcnt");
    return has;
}

__attribute__((target(VORLUX_WIDE_QUOTES))) size_t CopyUndoubledWide(const char* text, size_t size, char* out,
                                                                     bool& skipFirst, size_t& read) {
    const __m512i quote = _mm512_set1_epi8('"');
    bool carry = skipFirst;  // kept apart from the output, which the compiler must think could overwrite it
    size_t i = 0, o = 0;
    for (; i + 64 <= size; i += 64) {
        const __m512i chars = _mm512_loadu_si512(text + i);
        const uint64_t dropped = LeftOut(_mm512_cmpeq_epi8_mask(chars, quote), carry);
        _mm512_storeu_si512(out + o, _mm512_maskz_compress_epi8(~dropped, chars));
        o += 64 - static_cast<size_t>(__builtin_popcountll(dropped));
    }
    skipFirst = carry;
    read = i;
    return o;
}

__attribute__((target(VORLUX_WIDE_QUOTES))) size_t CopyDoubledWide(const char* text, size_t size, char* out,
                                                                   size_t& read) {
    constexpr uint64_t kFirstSlots = 0x5555555555555555ULL;
    const __m512i quote = _mm512_set1_epi8('"');
    size_t i = 0, o = 0;
    for (; i + 32 <= size; i += 32) {
        const __m512i chars =
            _mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i)));
        const uint64_t quotes = _mm512_cmpeq_epi8_mask(chars, quote) & 0xFFFFFFFFu;
        // Two slots a character, the second used only by a quote; the used ones close up.
        const uint64_t used = kFirstSlots | _pdep_u64(quotes, ~kFirstSlots);
        const uint64_t characters = _pext_u64(kFirstSlots, used);
        _mm512_storeu_si512(out + o, _mm512_mask_expand_epi8(quote, characters, chars));
        o += 32 + static_cast<size_t>(__builtin_popcountll(quotes));
    }
    read = i;
    return o;
}

#endif

}  // namespace

size_t FindSingleQuote(const char* text, size_t size) {
    size_t i = 0;
    bool carry = false;
#ifdef VORLUX_X86_64
    // A copied quote whose neighbour is no quote stands single; the neighbour of the 64th is looked up.
    for (; i + 64 < size; i += 64) {
        const uint64_t quotes = QuoteMask64(text + i);
        const uint64_t next = quotes >> 1 | uint64_t{text[i + 64] == '"'} << 63;
        if (const uint64_t single = quotes & ~LeftOut(quotes, carry) & ~next; single != 0)
            return i + static_cast<size_t>(__builtin_ctzll(single));
    }
#endif
    // The scan goes on from a left-out character as from behind a pair.
    if (carry) ++i;
    return FindSingleQuoteFrom(text, size, i, false);
}

std::vector<QuoteKernel> AvailableQuoteKernels() {
    std::vector<QuoteKernel> kernels{QuoteKernel::Runs};
#ifdef VORLUX_X86_64
    if (HasSsse3()) kernels.push_back(QuoteKernel::Shuffles);
    if (HasWideQuotes()) kernels.push_back(QuoteKernel::Wide);
#endif
    return kernels;
}

QuoteKernel BestQuoteKernel() {
    static const QuoteKernel best = AvailableQuoteKernels().back();
    return best;
}

size_t CopyUndoubled(const char* text, size_t size, char* out, bool& skipFirst,
                     [[maybe_unused]] QuoteKernel kernel) {
    size_t i = 0, o = 0;
#ifdef VORLUX_X86_64
    if (kernel == QuoteKernel::Wide)
        o = CopyUndoubledWide(text, size, out, skipFirst, i);
    else if (kernel == QuoteKernel::Shuffles)
        o = CopyUndoubledSsse3(text, size, out, skipFirst, i);
    // Runs between left-out characters go as sixteen-character copies; the source keeps sixteen readable
    // behind each block.
    for (; i + 32 <= size; i += 16) {
        unsigned quotes = static_cast<unsigned>(QuoteMask(text + i)), drop = 0;
        if (skipFirst) {
            drop = 1;
            quotes &= ~1u;
            skipFirst = false;
        }
        while (quotes != 0) {
            const int q = __builtin_ctz(quotes);
            if (q == 15) {
                skipFirst = true;
                break;
            }
            drop |= 2u << q;
            quotes &= ~(3u << q);
        }
        unsigned from = 0;
        for (; drop != 0; drop &= drop - 1) {
            const auto at = static_cast<unsigned>(__builtin_ctz(drop));
            Copy16(text + i + from, out + o);
            o += at - from;
            from = at + 1;
        }
        Copy16(text + i + from, out + o);
        o += 16 - from;
    }
#endif
    return o + CopyUndoubledPortable(text + i, size - i, out + o, skipFirst);
}

size_t CopyDoubled(const char* text, size_t size, char* out, [[maybe_unused]] QuoteKernel kernel) {
    size_t i = 0, o = 0;
#ifdef VORLUX_X86_64
    if (kernel == QuoteKernel::Wide)
        o = CopyDoubledWide(text, size, out, i);
    else if (kernel == QuoteKernel::Shuffles)
        o = CopyDoubledSsse3(text, size, out, i);
    for (; i + 32 <= size; i += 16) {
        unsigned from = 0;
        for (unsigned quotes = static_cast<unsigned>(QuoteMask(text + i)); quotes != 0;
             quotes &= quotes - 1) {
            const auto at = static_cast<unsigned>(__builtin_ctz(quotes));
            Copy16(text + i + from, out + o);
            o += at + 1 - from;
            out[o++] = '"';
            from = at + 1;
        }
        Copy16(text + i + from, out + o);
        o += 16 - from;
    }
#endif
    return o + CopyDoubledPortable(text + i, size - i, out + o);
}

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
