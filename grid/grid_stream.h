#pragma once
// The pieces of the host's order-line text format: reading lines and quoted fields, and the escapes of
// cell texts. The grid assembles them into its LoadFromStream and SaveToStream.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/stream.h"
#include "platform/core/strings.h"

namespace grid {

inline constexpr const char* kDataDefStart = "@@DATADEF START@@";
inline constexpr const char* kDataDefEnd = "@@DATADEF END@@";
inline constexpr const char* kSecondField = "SecondField";

// The ways ScanLine can look through a line: 64 bytes a step with the wide vector instructions, 32 with
// the narrower ones, or the plain form every processor runs. All find the same; they differ in speed.
enum class ScanKernel { Plain, Avx2, Avx512 };
// The kernels this processor runs, Plain first.
std::vector<ScanKernel> AvailableScanKernels();
// The fastest of them.
ScanKernel BestScanKernel();

// Reads the fields of one line as ReadFieldInto does, faster for the common field (quoted, no doubled
// quote): the line's quotes are found in one pass first, so that field after field is cut out without
// waiting for the bytes of the one before. Any other field goes through ReadFieldInto.
// Lines whose fields are written the way the writer writes a text with nothing to escape ("text", each)
// can also be taken whole: where the fields end is found on the way to the line's end, and the fields
// stay where they lie.
class FieldSplitter {
  public:
    explicit FieldSplitter(ScanKernel kernel = BestScanKernel()) : kernel_(kernel) {}
    // Takes a new line for Read; its bytes must stay in place while its fields are read.
    void Scan(std::string_view line);
    // Reads up to max fields from pos on, as ReadFieldInto would one after the other while MoreFields
    // holds: the bytes of field k end at ends[k] in out, percents[k] tells whether they held a "%". Returns
    // the number of fields read; pos moves past them. out needs room for the line's bytes plus kSlack.
    static constexpr size_t kSlack = 32;
    size_t Read(std::string_view line, size_t& pos, size_t max, char* out, uint32_t* ends, bool* percents);

    // Takes the line that begins at data and ends at the first byte 0, LF or CR, or at size, for
    // ReadDelimited: returns its length.
    size_t ScanLine(const char* data, size_t size);
    // Reads up to max fields from the start of the line ScanLine took, as Read would, when each of them
    // is written "text", with no quote, "%", byte 0, LF or CR inside. Then field k with its quotes and
    // comma ends at ends[k] in the line (ends points into the splitter, valid until it takes the next
    // line), and the number of fields is returned; pos moves past them. Otherwise kNotDelimited, and pos
    // stays.
    static constexpr size_t kNotDelimited = SIZE_MAX;
    size_t ReadDelimited(std::string_view line, size_t max, const uint32_t*& ends, size_t& pos) const;
    // The bytes from the start of the line ScanLine took that may be read: the size it was given.
    size_t Readable() const { return readable_; }

  private:
    ScanKernel kernel_;
    std::unique_ptr<uint32_t[]> quotes_;  // positions of the line's double quotes, ascending
    size_t room_ = 0;
    size_t count_ = 0;
    size_t next_ = 0;  // the first quote not yet used
    bool percent_ = false;
    // Positions just past each quote that a comma follows, ascending: where fields written as "text",
    // end.
    std::unique_ptr<uint32_t[]> fieldEnds_;
    size_t fieldEndRoom_ = 0;
    size_t fieldEndCount_ = 0;
    size_t firstBad_ = 0;  // the first byte that keeps a field before it from being taken as written
    size_t readable_ = 0;
};

// Reads a stream from its position: the bytes the stream holds in memory where it has them, otherwise in
// blocks of 8192 bytes. A line ends at a run of bytes 0, 10 and 13, so blank lines never come out;
// end-of-line bytes before the first line are skipped as well.
class StreamLineReader {
  public:
    explicit StreamLineReader(core::Stream& stream) : stream_(stream) {}
    // The next non-empty line; false at the end of the stream. The view is valid until the next call.
    bool Next(std::string_view& line);
    // The same, and the splitter takes the line for ReadDelimited (see ScanLine) on the way to its end.
    bool Next(std::string_view& line, FieldSplitter& fields);
    bool Next(std::string& line) {
        std::string_view view;
        bool more = Next(view);
        line.assign(view);
        return more;
    }

  private:
    bool Fill();
    void SkipLineEnds();
    core::Stream& stream_;
    std::string block_;
    const char* data_ = nullptr;  // the bytes being read: block_'s or those the stream holds
    size_t size_ = 0;
    std::string carry_;  // a line that runs across blocks
    size_t pos_ = 0;
    bool end_ = false;
    bool inPlaceTried_ = false;
};

// Whether a payload's lines can be taken by the names of their columns: its first line opens the header
// block ("@@DATADEF START@@" as its first field), or it holds no line at all. Lines without that block
// (also the bytes of a compressed payload that could not be inflated) would load as rows of nothing.
bool HasHeaderBlockOrNoLines(std::string_view payload);

// Where the fields of a data line go, by the names the header block gives them.
struct LineLayout {
    std::vector<int> target;  // the column of field k; -1 for none (also past the named fields)
    size_t second = 0;        // the field that is the row's second line
    size_t fields = 0;  // the fields of a line worth reading: up to the last named one, and the second line
};
// Reads the header block from the reader's start, up to and including the line after it (the title line;
// without a header block, the first line). Returns whether a header block was opened; names gets the
// names it lists.
bool ReadHeaderBlock(StreamLineReader& reader, std::vector<std::string>& names);
// The names map to columns through columnOf (-1 for none). "SecondField" (exact case) names the second
// line wherever it stands; without it the second line is the field after the named ones. Without a header
// block nothing is named, and the second line is the field after the grid's columns.
LineLayout MapHeaderNames(const std::vector<std::string>& names, bool headerBlock, int gridColumns,
                          const std::function<int(const std::string&)>& columnOf);

// Reads the field at pos and moves pos past it (and past the byte after its closing quote). Bytes
// outside quotes are never part of a field: an unquoted value reads as empty.
std::string ReadField(std::string_view line, size_t& pos);
// The same into a buffer that is reused from field to field.
void ReadField(std::string_view line, size_t& pos, std::string& field);
// The same appended to out, which keeps what it held before. False when the field's bytes hold no "%",
// so that there is nothing to unescape (true does not promise that a kept byte is one).
bool AppendField(std::string_view line, size_t& pos, std::string& out);
// The same into a raw buffer at out + used, which moves past the field's bytes. The buffer needs room for
// the rest of the line from pos. (Inline, below: a loader calls it for every field.)
bool ReadFieldInto(std::string_view line, size_t& pos, char* out, size_t& used);
// Whether another field may follow: the read position lies before the line's last byte.
inline bool MoreFields(std::string_view line, size_t pos) {
    return pos + 1 < line.size();
}

// Cell texts: byte 0 as "%0", LF as "%n", CR as "%c", "%" as "%%".
using core::EscapeText;
// The reverse; "%" before any other byte gives that byte, a "%" at the end stays.
std::string UnescapeText(std::string_view text);
// In double quotes, inner double quotes doubled.
std::string Quote(std::string_view text);
// Writes escaped and quoted fields into a stream through one reused buffer.
class FieldWriter {
  public:
    explicit FieldWriter(core::Stream& stream);
    // The text escaped and quoted, then the separator byte (0 for none).
    void Field(std::string_view text, char separator);
    void Raw(std::string_view bytes);
    // Room for n bytes, to be written from the pointer returned and then committed with the pointer
    // past the last byte written.
    char* Room(size_t n) {
        if (used_ + n > capacity_) MakeRoom(n);
        return buffer_.get() + used_;
    }
    void Commit(char* end) { used_ = static_cast<size_t>(end - buffer_.get()); }
    void Flush();

  private:
    void MakeRoom(size_t n);
    static constexpr size_t kInitialSize = size_t{1} << 16;
    core::Stream& stream_;
    std::unique_ptr<char[]> buffer_;
    size_t capacity_;
    size_t used_ = 0;
};

// Whether texts need anything escaped or doubled when written: a byte 0, LF, CR, "%" or double quote.
bool NeedsEscape(std::string_view bytes);
// Texts written "text", one after the other: field k with its quotes and comma ends at fieldEnds[k] in
// line, of which readable bytes may be read. Packs their texts back to back into out (room for the texts'
// bytes and 16 more, which may be overwritten) and sets textEnds[k] to where text k ends there.
void PackDelimited(const char* line, size_t readable, const uint32_t* fieldEnds, size_t n, char* out,
                   uint32_t* textEnds);
// Copies n bytes in whole 16-byte steps: at least 15 readable bytes must follow the source and 15
// writable bytes the destination. Returns the end of the bytes copied.
inline char* CopyInSteps(char* to, const char* from, size_t n) {
    for (size_t i = 0; i < n; i += 16) std::memcpy(to + i, from + i, 16);
    return to + n;
}

// Rows whose texts need nothing escaped are written from a copy on the stack up to this size.
inline constexpr size_t kKeptRowBytes = 4096;
// The room PutKeptRow needs for a row of n fields whose texts take the given bytes.
inline constexpr size_t KeptRowRoom(size_t textBytes, int n) {
    return textBytes + 3 * static_cast<size_t>(n) + 2 + 32;
}
// Writes the texts of a row that needs nothing escaped or doubled, positions 0 to n-1, each as "text",
// (a position the row skips as an empty one; those from n on are left out), and then the opening quote
// of the field after them; returns the end. The row (none for a row without texts) shows its texts back
// to back through Texts(), at most kKeptRowBytes of them, where each lies through TextItems(), and
// whether 16 bytes past them may be read through ReadsAhead(). p needs KeptRowRoom bytes.
template <typename Row>
char* PutKeptRow(char* p, const Row* row, int n) {
    // The closing quote and comma of a field and the opening quote of the next, in one move of four
    // bytes (the fourth is overwritten by what follows).
    auto between = [](char* at) {
        std::memcpy(at, "\",\"", 4);
        return at + 3;
    };
    *p++ = '"';
    const uint32_t limit = static_cast<uint32_t>(n);
    uint32_t next = 0;  // the first position not yet written
    if (row && !row->Texts().empty()) {
        // The texts go out in whole 16-byte moves, however near the row's end they lie: no text needs a
        // copy of its own exact length. A row that cannot be read past its end is copied onto the stack.
        const std::string_view texts = row->Texts();
        const char* from = texts.data();
        alignas(32) char local[kKeptRowBytes + 32];
        if (!row->ReadsAhead()) from = static_cast<const char*>(std::memcpy(local, from, texts.size()));
        const auto items = row->TextItems();
        uint32_t begin = 0;  // where item k's text begins
        auto put = [&](uint32_t k) {
            const uint32_t end = items.ends[k], size = end - begin;
            std::memcpy(p, from + begin, 16);
            if (size > 16) CopyInSteps(p + 16, from + begin + 16, size - 16);
            p = between(p + size);
            begin = end;
        };
        if (!items.cols) {  // item k is position k
            next = std::min(items.count, limit);
            for (uint32_t k = 0; k < next; ++k) put(k);
        } else {
            for (uint32_t k = 0; k < items.count && items.cols[k] < limit; ++k) {
                for (; next < items.cols[k]; ++next) p = between(p);
                put(k);
                next = items.cols[k] + 1;
            }
        }
    }
    for (; next < limit; ++next) p = between(p);
    return p;
}

// Unescapes size bytes at data in place; returns the unescaped length.
size_t UnescapeBytes(char* data, size_t size);

inline bool ReadFieldInto(std::string_view line, size_t& pos, char* out, size_t& used) {
    if (line.empty()) return false;
    const char* const data = line.data();
    const size_t size = line.size(), last = size - 1;
    while (pos < last && data[pos] != '"' && data[pos] != ',') ++pos;
    if (pos > last || (data[pos] != '"' && data[pos] != ',')) return false;
    if (data[pos] == ',') {
        ++pos;
        return false;
    }
    ++pos;  // the opening quote
    bool percent = false;
    size_t kept = used;  // bytes up to and including the last doubled quote
    for (;;) {
        // Copy up to the next quote. Whole 16-byte steps go out as they came in; the bytes stored past
        // the quote are overwritten or dropped, and never reach past the room the line's bytes give.
        bool quote = false;
#if defined(__SSE2__)
        const __m128i quoteBytes = _mm_set1_epi8('"'), percentBytes = _mm_set1_epi8('%');
        while (pos + 16 <= size) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + used), v);
            const unsigned quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quoteBytes)));
            const unsigned percents =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, percentBytes)));
            if (quotes) {
                const int n = std::countr_zero(quotes);
                percent |= (percents & ((1u << n) - 1)) != 0;
                used += static_cast<size_t>(n);
                pos += static_cast<size_t>(n);
                quote = true;
                break;
            }
            percent |= percents != 0;
            used += 16;
            pos += 16;
        }
#endif
        if (!quote) {
            while (pos < size && data[pos] != '"') {
                percent |= data[pos] == '%';
                out[used++] = data[pos++];
            }
            if (pos == size) break;  // no closing quote
        }
        if (pos + 1 < size && data[pos + 1] == '"') {
            out[used++] = '"';
            pos += 2;
            kept = used;
        } else {
            pos += 2;  // the closing quote and the separator after it
            return percent;
        }
    }
    pos = size;
    used = kept;  // no closing quote: what followed the last doubled quote is dropped
    return percent;
}

}  // namespace grid
