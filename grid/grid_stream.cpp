#include "grid/grid_stream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace grid {

namespace {

constexpr int64_t kBlockSize = 8192;

bool IsLineEnd(char c) {
    return c == '\0' || c == '\n' || c == '\r';
}

// Index of the first line-end byte in data[from, size), or size: the nearest of CR, LF and zero.
size_t LineEndIn(const char* data, size_t from, size_t size) {
    size_t i = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, zero));
        if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)))
            return i + std::countr_zero(mask);
    }
#endif
    while (i < size && !IsLineEnd(data[i])) ++i;
    return i;
}

}  // namespace

bool HasHeaderBlockOrNoLines(std::string_view payload) {
    size_t start = 0;
    while (start < payload.size() && IsLineEnd(payload[start])) ++start;
    if (start == payload.size()) return true;
    const size_t end = LineEndIn(payload.data(), start, payload.size());
    size_t pos = 0;
    return ReadField(payload.substr(start, end - start), pos) == kDataDefStart;
}

bool ReadHeaderBlock(StreamLineReader& reader, std::vector<std::string>& names) {
    std::string_view line;
    bool opened = false, inside = false;
    while (reader.Next(line)) {
        size_t pos = 0;
        std::string first = ReadField(line, pos);  // the line's view ends with the next read
        if (first == kDataDefStart) {
            opened = inside = true;
        } else if (first == kDataDefEnd) {
            inside = false;
        } else if (inside) {
            names.push_back(std::move(first));
        } else {
            break;  // the title line (or, without a header block, the first data line) is not used
        }
    }
    return opened;
}

LineLayout MapHeaderNames(const std::vector<std::string>& names, bool headerBlock, int gridColumns,
                          const std::function<int(const std::string&)>& columnOf) {
    LineLayout layout;
    if (!headerBlock) {
        layout.second = static_cast<size_t>(std::max(gridColumns, 0));
        layout.fields = layout.second + 1;
        return layout;
    }
    const auto second = std::find(names.begin(), names.end(), kSecondField);
    layout.second = static_cast<size_t>(second - names.begin());
    layout.target.assign(names.size(), -1);
    size_t lastNamed = 0;  // one past the last field that goes to a column
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == kSecondField) continue;  // never a column, also when named twice
        layout.target[i] = columnOf(names[i]);
        if (layout.target[i] >= 0) lastNamed = i + 1;
    }
    layout.fields = std::max(lastNamed, layout.second + 1);
    return layout;
}

bool StreamLineReader::Fill() {
    pos_ = 0;
    size_ = 0;
    if (end_) return false;
    if (!inPlaceTried_) {
        inPlaceTried_ = true;
        // The whole rest at once, as if read: the position moves to the end.
        if (const std::string_view rest = stream_.InPlace(); !rest.empty()) {
            stream_.Seek(static_cast<int64_t>(rest.size()), core::soCurrent);
            data_ = rest.data();
            size_ = rest.size();
            end_ = true;
            return true;
        }
    }
    block_.resize(kBlockSize);
    int64_t n = stream_.Read(block_.data(), kBlockSize);
    if (n <= 0) {
        end_ = true;
        block_.clear();
        return false;
    }
    data_ = block_.data();
    size_ = static_cast<size_t>(n);
    return true;
}

// Skips the run of line ends before the next line, wherever the blocks break.
void StreamLineReader::SkipLineEnds() {
    for (;;) {
        while (pos_ < size_ && IsLineEnd(data_[pos_])) ++pos_;
        if (pos_ < size_ || !Fill()) break;
    }
}

bool StreamLineReader::Next(std::string_view& line) {
    line = {};
    SkipLineEnds();
    bool carried = false;
    carry_.clear();
    for (;;) {
        const size_t start = pos_;
        pos_ = LineEndIn(data_, pos_, size_);
        if (pos_ < size_) {  // the line ends in this block
            if (!carried) {
                line = std::string_view(data_ + start, pos_ - start);
            } else {
                carry_.append(data_ + start, pos_ - start);
                line = carry_;
            }
            return !line.empty();
        }
        carry_.append(data_ + start, pos_ - start);
        carried = true;
        if (!Fill()) break;
    }
    line = carry_;
    return !line.empty();
}

bool StreamLineReader::Next(std::string_view& line, FieldSplitter& fields) {
    SkipLineEnds();
    const size_t start = pos_;
    if (start < size_) {
        const size_t length = fields.ScanLine(data_ + start, size_ - start);
        // A line that reaches the end of the bytes at hand is complete only when nothing follows them.
        if (start + length < size_ || end_) {
            pos_ = start + length;
            line = std::string_view(data_ + start, length);
            return true;
        }
    }
    const bool more = Next(line);
    fields.ScanLine(line.data(), line.size());
    return more;
}

std::string ReadField(std::string_view line, size_t& pos) {
    std::string field;
    ReadField(line, pos, field);
    return field;
}

void ReadField(std::string_view line, size_t& pos, std::string& field) {
    field.clear();
    AppendField(line, pos, field);
}

bool AppendField(std::string_view line, size_t& pos, std::string& out) {
    size_t used = out.size();
    out.resize(used + (pos < line.size() ? line.size() - pos : 0));
    const bool percent = ReadFieldInto(line, pos, out.data(), used);
    out.resize(used);
    return percent;
}

std::string UnescapeText(std::string_view text) {
    std::string out(text);
    out.resize(UnescapeBytes(out.data(), out.size()));
    return out;
}

namespace {

// Bytes the writer escapes or doubles.
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {'\0', '\n', '\r', '%', '"'}) t[c] = true;
    return t;
}();

}  // namespace

void FieldSplitter::Scan(std::string_view line) {
    const char* const data = line.data();
    const size_t size = line.size();
    if (room_ < size) {
        room_ = std::max(size, 2 * room_);
        quotes_ = std::make_unique_for_overwrite<uint32_t[]>(room_);
    }
    uint32_t* const quotes = quotes_.get();
    size_t n = 0, i = 0;
    bool percent = false;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), percentByte = _mm_set1_epi8('%');
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote)));
        percent |= _mm_movemask_epi8(_mm_cmpeq_epi8(v, percentByte)) != 0;
        for (; mask; mask &= mask - 1) quotes[n++] = static_cast<uint32_t>(i + std::countr_zero(mask));
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == '"') quotes[n++] = static_cast<uint32_t>(i);
        percent |= data[i] == '%';
    }
    count_ = n;
    next_ = 0;
    percent_ = percent;
}

namespace {

// What a line's 64-byte block holds, one bit per byte.
struct BlockMasks {
    uint64_t quotes, commas, lineEnds, percents;
};

#if defined(__SSE2__)
inline __attribute__((always_inline)) BlockMasks LoadMasksSse2(const char* data) {
    const __m128i quote = _mm_set1_epi8('"'), comma = _mm_set1_epi8(','), cr = _mm_set1_epi8('\r'),
                  lf = _mm_set1_epi8('\n'), zero = _mm_setzero_si128(), percent = _mm_set1_epi8('%');
    BlockMasks m{0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * k));
        auto bits = [&](__m128i hit) {
            return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit))) << (16 * k);
        };
        m.quotes |= bits(_mm_cmpeq_epi8(v, quote));
        m.commas |= bits(_mm_cmpeq_epi8(v, comma));
        m.lineEnds |= bits(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                        _mm_cmpeq_epi8(v, zero)));
        m.percents |= bits(_mm_cmpeq_epi8(v, percent));
    }
    return m;
}

__attribute__((target("avx2"))) inline BlockMasks LoadMasksAvx2(const char* data) {
    const __m256i quote = _mm256_set1_epi8('"'), comma = _mm256_set1_epi8(','), cr = _mm256_set1_epi8('\r'),
                  lf = _mm256_set1_epi8('\n'), zero = _mm256_setzero_si256(), percent = _mm256_set1_epi8('%');
    BlockMasks m{0, 0, 0, 0};
    for (int k = 0; k < 2; ++k) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32 * k));
        const __m256i ends = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(v, cr), _mm256_cmpeq_epi8(v, lf)), _mm256_cmpeq_epi8(v, zero));
        const int shift = 32 * k;
        m.quotes |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, quote)))}
                    << shift;
        m.commas |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, comma)))}
                    << shift;
        m.lineEnds |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(ends))} << shift;
        m.percents |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, percent)))}
                      << shift;
    }
    return m;
}

#define VORLUX_AVX512_SCAN "avx512f,avx512bw,avx512vbmi2,bmi,bmi2,popcnt"
__attribute__((target(VORLUX_AVX512_SCAN))) inline BlockMasks LoadMasksAvx512(const char* data) {
    const __m512i v = _mm512_loadu_si512(data);
    return {_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('"')),
            _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(',')),
            _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\r')) |
                _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n')) | _mm512_testn_epi8_mask(v, v),
            _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('%'))};
}
#else
BlockMasks LoadMasksScalar(const char* data) {
    BlockMasks m{0, 0, 0, 0};
    for (int k = 0; k < 64; ++k) {
        const uint64_t bit = uint64_t{1} << k;
        m.quotes |= data[k] == '"' ? bit : 0;
        m.commas |= data[k] == ',' ? bit : 0;
        m.lineEnds |= IsLineEnd(data[k]) ? bit : 0;
        m.percents |= data[k] == '%' ? bit : 0;
    }
    return m;
}
#endif

// Where fields written "text", end in one line, and the first byte that keeps a field before it from
// being taken as written: a "%", a quote that neither opens a field (at the line's start or after a
// quote and a comma) nor closes one (before a comma), or does both, and anything but a quote after a
// closing quote and its comma. Returns the line's length.
struct FieldEndScan {
    std::unique_ptr<uint32_t[]>& ends;
    size_t& room;
    size_t count;
    size_t firstBad;
};

// Writes at + (the place of each bit set in bits) to out, up to 64 of them.
inline __attribute__((always_inline)) void PlacesOfBits(uint64_t bits, uint32_t at, uint32_t* out) {
    // Written without a branch on how many there are: those past the last real one are overwritten
    // next, or never counted.
    constexpr int kUnconditional = 12;
#pragma GCC unroll 12
    for (int k = 0; k < kUnconditional; ++k) {
        out[k] = at + static_cast<uint32_t>(std::countr_zero(bits));
        bits &= bits - 1;
    }
    for (int k = kUnconditional; bits; ++k) {
        out[k] = at + static_cast<uint32_t>(std::countr_zero(bits));
        bits &= bits - 1;
    }
}

#if defined(__SSE2__)
// The same with the set bits' places gathered by the processor, 16 at a time.
__attribute__((target(VORLUX_AVX512_SCAN))) inline void PlacesOfBitsAvx512(uint64_t bits, uint32_t at,
                                                                           uint32_t* out) {
    const __m512i places =
        _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43,
                        42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22,
                        21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    const __m512i packed = _mm512_maskz_compress_epi8(bits, places);
    const __m512i base = _mm512_set1_epi32(static_cast<int>(at));
    // Each quarter of the packed places as 16 positions.
    const __m512i first = _mm512_maskz_cvtepu8_epi32(0xFFFF, _mm512_maskz_extracti32x4_epi32(0xF, packed, 0));
    _mm512_storeu_si512(out, _mm512_add_epi32(first, base));
    if (std::popcount(bits) > 16) {
        const __m512i second =
            _mm512_maskz_cvtepu8_epi32(0xFFFF, _mm512_maskz_extracti32x4_epi32(0xF, packed, 1));
        const __m512i third =
            _mm512_maskz_cvtepu8_epi32(0xFFFF, _mm512_maskz_extracti32x4_epi32(0xF, packed, 2));
        const __m512i fourth =
            _mm512_maskz_cvtepu8_epi32(0xFFFF, _mm512_maskz_extracti32x4_epi32(0xF, packed, 3));
        _mm512_storeu_si512(out + 16, _mm512_add_epi32(second, base));
        _mm512_storeu_si512(out + 32, _mm512_add_epi32(third, base));
        _mm512_storeu_si512(out + 48, _mm512_add_epi32(fourth, base));
    }
}
#endif

template <BlockMasks (*Load)(const char*), void (*Places)(uint64_t, uint32_t, uint32_t*)>
inline __attribute__((always_inline)) size_t ScanFieldEnds(const char* data, size_t size, FieldEndScan& scan,
                                                           void (*grow)(FieldEndScan&, size_t)) {
    size_t i = 0, n = 0, firstBad = SIZE_MAX;
    uint64_t previousQuotes = 0, previousCommas = 0, previousPairs = 0;
    for (; i + 64 < size; i += 64) {  // the byte after the block is read as well
        if (scan.room < n + 64) {
            scan.count = n;  // the ends found so far move with the storage
            grow(scan, n + 64);
        }
        const BlockMasks m = Load(data + i);
        const uint64_t commaAfter = (m.commas >> 1) | (static_cast<uint64_t>(data[i + 64] == ',') << 63);
        const uint64_t commaBefore = (m.commas << 1) | (previousCommas >> 63);
        const uint64_t quoteTwoBefore = (m.quotes << 2) | (previousQuotes >> 62);
        uint64_t pairs = m.quotes & commaAfter;  // a closing quote and its comma
        uint64_t opening = m.quotes & commaBefore & quoteTwoBefore;
        if (i == 0) opening |= m.quotes & 1;
        const uint64_t afterPair = (pairs << 2) | (previousPairs >> 62);
        uint64_t bad = (m.quotes & ~pairs & ~opening) | (pairs & opening) | m.percents |
                       (afterPair & ~m.quotes & ~m.lineEnds);
        if (m.lineEnds) {
            const uint64_t inLine = (uint64_t{1} << std::countr_zero(m.lineEnds)) - 1;
            pairs &= inLine;
            bad &= inLine;
        }
        if (bad && firstBad == SIZE_MAX) firstBad = i + static_cast<size_t>(std::countr_zero(bad));
        const size_t found = static_cast<size_t>(std::popcount(pairs));
        previousPairs = pairs;
        Places(pairs, static_cast<uint32_t>(i + 2), scan.ends.get() + n);
        n += found;
        if (m.lineEnds) {
            scan.count = n;
            scan.firstBad = firstBad;
            return i + static_cast<size_t>(std::countr_zero(m.lineEnds));
        }
        previousQuotes = m.quotes;
        previousCommas = m.commas;
    }
    // The rest byte by byte, by the same rules.
    for (; i < size && !IsLineEnd(data[i]); ++i) {
        if (scan.room < n + 1) {
            scan.count = n;
            grow(scan, n + 1);
        }
        const char c = data[i];
        const bool afterPair = i >= 2 && data[i - 2] == '"' && data[i - 1] == ',';
        bool isBad = c == '%' || (afterPair && c != '"');
        if (c == '"') {
            const bool closing = i + 1 < size && data[i + 1] == ',';
            const bool opens = i == 0 || afterPair;
            isBad |= closing == opens;
            if (closing) scan.ends[n++] = static_cast<uint32_t>(i + 2);
        }
        if (isBad && firstBad == SIZE_MAX) firstBad = i;
    }
    scan.count = n;
    scan.firstBad = firstBad;
    return i;
}

void GrowFieldEnds(FieldEndScan& scan, size_t needed) {
    const size_t grown = std::max(needed, 2 * scan.room);
    auto ends = std::make_unique_for_overwrite<uint32_t[]>(grown);
    if (scan.count) std::memcpy(ends.get(), scan.ends.get(), scan.count * sizeof(uint32_t));
    scan.ends = std::move(ends);
    scan.room = grown;
}

size_t ScanFieldEndsPlain(const char* data, size_t size, FieldEndScan& scan) {
#if defined(__SSE2__)
    return ScanFieldEnds<LoadMasksSse2, PlacesOfBits>(data, size, scan, GrowFieldEnds);
#else
    return ScanFieldEnds<LoadMasksScalar, PlacesOfBits>(data, size, scan, GrowFieldEnds);
#endif
}

#if defined(__SSE2__)
__attribute__((target("avx2,bmi,bmi2,popcnt"))) size_t ScanFieldEndsAvx2(const char* data, size_t size,
                                                                         FieldEndScan& scan) {
    return ScanFieldEnds<LoadMasksAvx2, PlacesOfBits>(data, size, scan, GrowFieldEnds);
}

__attribute__((target(VORLUX_AVX512_SCAN))) size_t ScanFieldEndsAvx512(const char* data, size_t size,
                                                                       FieldEndScan& scan) {
    return ScanFieldEnds<LoadMasksAvx512, PlacesOfBitsAvx512>(data, size, scan, GrowFieldEnds);
}
#endif

}  // namespace

namespace {

bool RunsAvx2() {
#if defined(__SSE2__)
    static const bool avx2 =
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    return avx2;
#else
    return false;
#endif
}

bool RunsAvx512() {
#if defined(__SSE2__)
    static const bool avx512 = RunsAvx2() && __builtin_cpu_supports("avx512f") &&
                               __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2");
    return avx512;
#else
    return false;
#endif
}

}  // namespace

std::vector<ScanKernel> AvailableScanKernels() {
    std::vector<ScanKernel> kernels{ScanKernel::Plain};
    if (RunsAvx2()) kernels.push_back(ScanKernel::Avx2);
    if (RunsAvx512()) kernels.push_back(ScanKernel::Avx512);
    return kernels;
}

ScanKernel BestScanKernel() {
    return RunsAvx512() ? ScanKernel::Avx512 : RunsAvx2() ? ScanKernel::Avx2 : ScanKernel::Plain;
}

size_t FieldSplitter::ScanLine(const char* data, size_t size) {
    readable_ = size;
    FieldEndScan scan{fieldEnds_, fieldEndRoom_, 0, SIZE_MAX};
    size_t length;
    switch (kernel_) {
#if defined(__SSE2__)
        case ScanKernel::Avx512:
            length = ScanFieldEndsAvx512(data, size, scan);
            break;
        case ScanKernel::Avx2:
            length = ScanFieldEndsAvx2(data, size, scan);
            break;
#endif
        default:
            length = ScanFieldEndsPlain(data, size, scan);
    }
    fieldEndCount_ = scan.count;
    firstBad_ = scan.firstBad;
    return length;
}

size_t FieldSplitter::ReadDelimited(std::string_view line, size_t max, const uint32_t*& ends,
                                    size_t& pos) const {
    const size_t count = std::min(fieldEndCount_, max);
    const size_t end = count ? fieldEnds_[count - 1] : 0;
    // Every field before the end opens at the line's start or right after the field before, and holds
    // no quote or "%": Read takes the same fields. A field after them that Read would take must not be
    // written otherwise.
    if (count && line[0] != '"') return kNotDelimited;
    if (firstBad_ < end) return kNotDelimited;
    if (count < max && MoreFields(line, end)) return kNotDelimited;
    ends = fieldEnds_.get();
    pos = end;
    return count;
}

size_t FieldSplitter::Read(std::string_view line, size_t& pos, size_t max, char* out, uint32_t* ends,
                           bool* percents) {
    const char* const data = line.data();
    const size_t size = line.size();
    const uint32_t* const quotes = quotes_.get();
    size_t next = next_, p = pos, used = 0, k = 0;
    for (; k < max && p + 1 < size; ++k) {
        while (next < count_ && quotes[next] < p) ++next;  // quotes a general read went past
        bool percent;
        if (next + 1 < count_ && quotes[next] == p &&
            (next + 2 == count_ || quotes[next + 2] != quotes[next + 1] + 1)) {
            // Quoted, without a doubled quote: the bytes between the two quotes.
            const size_t close = quotes[next + 1];
            const char* from = data + p + 1;
            const size_t n = close - p - 1;
            if (close + kSlack <= size) {
                // Most fields are short: one copy of 32 bytes, whatever their length, spares a branch
                // that would often guess wrong.
                std::memcpy(out + used, from, kSlack);
                if (n > kSlack) CopyInSteps(out + used + kSlack, from + kSlack, n - kSlack);
            } else if (n) {
                std::memcpy(out + used, from, n);
            }
            used += n;
            p = close + 2;  // the closing quote and the separator after it
            next += 2;
            percent = percent_ && std::memchr(from, '%', n) != nullptr;
        } else {
            size_t at = p, end = used;
            percent = ReadFieldInto(line, at, out, end);
            p = at;
            used = end;
        }
        ends[k] = static_cast<uint32_t>(used);
        percents[k] = percent;
    }
    next_ = next;
    pos = p;
    return k;
}

bool NeedsEscape(std::string_view bytes) {
    const char* const data = bytes.data();
    const size_t size = bytes.size();
#if defined(__SSE2__)
    if (size >= 16) {
        const __m128i zero = _mm_setzero_si128(), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'),
                      percent = _mm_set1_epi8('%'), quote = _mm_set1_epi8('"');
        auto special = [&](size_t at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            const __m128i hit =
                _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, lf)),
                                          _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, percent))),
                             _mm_cmpeq_epi8(v, quote));
            return _mm_movemask_epi8(hit) != 0;
        };
        // Whole steps, and a last one that ends with the bytes (it may look at some twice).
        for (size_t i = 0; i + 16 <= size; i += 16)
            if (special(i)) return true;
        return special(size - 16);
    }
#endif
    for (size_t i = 0; i < size; ++i)
        if (kSpecial[static_cast<unsigned char>(data[i])]) return true;
    return false;
}

void PackDelimited(const char* line, size_t readable, const uint32_t* fieldEnds, size_t n, char* out,
                   uint32_t* textEnds) {
    uint32_t begin = 0, used = 0;
    const uint32_t last = n ? fieldEnds[n - 1] : 0;
    if (last + 16 <= readable) {
        // Every text is copied in whole 16-byte steps: the bytes read past one lie within the line's
        // readable bytes, those written past it are overwritten by the next text or lie in out's room.
        for (size_t k = 0; k < n; ++k) {
            const uint32_t length = fieldEnds[k] - begin - 3;  // the quotes and the comma
            std::memcpy(out + used, line + begin + 1, 16);
            if (length > 16) CopyInSteps(out + used + 16, line + begin + 17, length - 16);
            used += length;
            textEnds[k] = used;
            begin = fieldEnds[k];
        }
        return;
    }
    for (size_t k = 0; k < n; ++k) {
        const uint32_t length = fieldEnds[k] - begin - 3;
        if (length) std::memcpy(out + used, line + begin + 1, length);
        used += length;
        textEnds[k] = used;
        begin = fieldEnds[k];
    }
}

// 64 KiB stays below the size the allocator serves by mapping fresh pages: the buffer comes from the heap
// already touched instead of page faults on every save.
FieldWriter::FieldWriter(core::Stream& stream)
    : stream_(stream),
      buffer_(std::make_unique_for_overwrite<char[]>(kInitialSize)),
      capacity_(kInitialSize) {}

void FieldWriter::MakeRoom(size_t n) {
    Flush();
    if (n > capacity_) {
        buffer_ = std::make_unique_for_overwrite<char[]>(n);
        capacity_ = n;
    }
}

void FieldWriter::Flush() {
    if (used_) stream_.WriteBuffer(buffer_.get(), static_cast<int64_t>(used_));
    used_ = 0;
}

void FieldWriter::Raw(std::string_view bytes) {
    char* p = Room(bytes.size());
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    used_ += bytes.size();
}

namespace {

// The byte as the writer writes it inside quotes; returns the end.
inline char* PutEscaped(char* p, char c) {
    if (!kSpecial[static_cast<unsigned char>(c)]) {
        *p++ = c;
        return p;
    }
    switch (c) {
        case '\0':
            *p++ = '%', *p++ = '0';
            break;
        case '\n':
            *p++ = '%', *p++ = 'n';
            break;
        case '\r':
            *p++ = '%', *p++ = 'c';
            break;
        case '%':
            *p++ = '%', *p++ = '%';
            break;
        default:
            *p++ = '"', *p++ = '"';
    }
    return p;
}

}  // namespace

void FieldWriter::Field(std::string_view text, char separator) {
    char* const start = Room(2 * text.size() + 3);  // every byte escaped, two quotes, the separator
    char* p = start;
    *p++ = '"';
    const char* const in = text.data();
    const size_t n = text.size();
    size_t i = 0;
#if defined(__SSE2__)
    // 16 bytes a step go out as they are, up to the first byte to escape, which goes out escaped; the
    // next step starts after it. (The bytes stored past it lie within the room: at least 16 bytes of the
    // text are still to come, each of which takes a byte or two.)
    const __m128i zero = _mm_setzero_si128(), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'),
                  percent = _mm_set1_epi8('%'), quote = _mm_set1_epi8('"');
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i special =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, lf)),
                                      _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, percent))),
                         _mm_cmpeq_epi8(v, quote));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(special));
        if (!mask) {
            p += 16;
            i += 16;
            continue;
        }
        const size_t plain = static_cast<size_t>(std::countr_zero(mask));
        p = PutEscaped(p + plain, in[i + plain]);
        i += plain + 1;
    }
#endif
    for (; i < n; ++i) p = PutEscaped(p, in[i]);
    *p++ = '"';
    if (separator) *p++ = separator;
    used_ += static_cast<size_t>(p - start);
}

size_t UnescapeBytes(char* data, size_t size) {
    // Unescaping only ever shrinks the text, so it is done where the text lies.
    size_t i = 0;
#if defined(__SSE2__)
    // Up to the first "%", 16 bytes a step: most texts hold none.
    const __m128i percent = _mm_set1_epi8('%');
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        if (const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, percent)))) {
            i += static_cast<size_t>(std::countr_zero(hits));
            break;
        }
    }
#endif
    while (i < size && data[i] != '%') ++i;
    if (i >= size) return size;
    size_t w = i;
    for (; i < size; ++i) {
        if (data[i] != '%' || i + 1 == size) {
            data[w++] = data[i];
            continue;
        }
        const char next = data[++i];
        switch (next) {
            case '0':
                data[w++] = '\0';
                break;
            case 'c':
                data[w++] = '\r';
                break;
            case 'n':
                data[w++] = '\n';
                break;
            default:
                data[w++] = next;  // "%%", and any byte the writer never escapes
        }
    }
    return w;
}

std::string Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        out += c;
        if (c == '"') out += '"';
    }
    out += '"';
    return out;
}

}  // namespace grid
