#include "plugin/binary_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "plugin/text_kernels.h"

namespace plugin {

namespace {

// Collects characters in a small block and appends the block to the string when it is full: the string
// grows in large steps, and the loops that fill the block need no checks of their own.
class BlockAppender {
  public:
    static constexpr size_t kBlock = 8192;

    explicit BlockAppender(std::string& out) : out_(out) {}
    ~BlockAppender() { Flush(); }
    BlockAppender(const BlockAppender&) = delete;
    BlockAppender& operator=(const BlockAppender&) = delete;

    // Room for n (at most kBlock) more characters.
    char* Room(size_t n) {
        if (used_ + n > kBlock) Flush();
        return block_ + used_;
    }
    void Commit(size_t n) { used_ += n; }
    void Put(char c) {
        *Room(1) = c;
        ++used_;
    }
    void Append(std::string_view text) {
        if (used_ + text.size() > kBlock) {
            Flush();
            out_.append(text);
            return;
        }
        std::memcpy(block_ + used_, text.data(), text.size());
        used_ += text.size();
    }
    void Flush() {
        out_.append(block_, used_);
        used_ = 0;
    }

  private:
    std::string& out_;
    char block_[kBlock];
    size_t used_ = 0;
};

char Sixes(uint32_t bits) {
    return static_cast<char>((bits & 63) + 32);
}

// Appends characters (at most kBlock / 2 - 8), each '"' twice when asked.
void AppendChars(BlockAppender& to, std::string_view chars, bool doubleQuotes) {
    if (!doubleQuotes) {
        to.Append(chars);
        return;
    }
    to.Commit(kernels::CopyDoubled(chars.data(), chars.size(), to.Room(2 * chars.size() + 16)));
}

// The bit reader behind decoding: six bits in per character, a byte out per eight.
class SixBitDecoder {
  public:
    explicit SixBitDecoder(std::string& out) : out_(out) {}
    // Decodes plain characters (no doubled quotes among them).
    void Feed(std::string_view text) {
        size_t i = 0;
        // At most three characters bring the pending bits back to none; then whole groups of four.
        for (; i < text.size() && count_ != 0; ++i) FeedOne(text[i]);
        while (text.size() - i >= 4) {
            const size_t groups = std::min((text.size() - i) / 4, BlockAppender::kBlock / 3);
            auto* bytes = reinterpret_cast<unsigned char*>(out_.Room(3 * groups));
            kernels::DecodeSixBitGroups(text.data() + i, groups, bytes);
            out_.Commit(3 * groups);
            i += 4 * groups;
        }
        for (; i < text.size(); ++i) FeedOne(text[i]);
    }

  private:
    void FeedOne(char c) {
        bits_ |= static_cast<uint32_t>((c - 32) & 63) << count_;
        count_ += 6;
        if (count_ >= 8) {
            out_.Put(static_cast<char>(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }

    BlockAppender out_;
    uint32_t bits_ = 0;
    int count_ = 0;
};

}  // namespace

void AppendBinaryText(std::string& out, std::string_view bytes, bool doubleQuotes) {
    BlockAppender to(out);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t groups = bytes.size() / 3;
    // Four characters a group; doubled quotes make at most twice as many, which the block still holds.
    char chars[BlockAppender::kBlock / 2 - 64];
    for (size_t g = 0; g < groups;) {
        const size_t n = std::min(groups - g, sizeof chars / 4);
        kernels::EncodeSixBitGroups(b + 3 * g, n, chars);
        AppendChars(to, std::string_view(chars, 4 * n), doubleQuotes);
        g += n;
    }
    // One byte left makes two characters (6 + 2 bits), two make three (6 + 6 + 4).
    const size_t rest = bytes.size() - 3 * groups;
    if (rest == 0) return;
    uint32_t bits = b[3 * groups];
    if (rest == 2) bits |= uint32_t{b[3 * groups + 1]} << 8;
    for (size_t k = 0; k <= rest; ++k) chars[k] = Sixes(bits >> (6 * k));
    AppendChars(to, std::string_view(chars, rest + 1), doubleQuotes);
}

void AppendDecodedBinaryText(std::string& out, std::string_view text, bool quoted) {
    SixBitDecoder decoder(out);
    if (!quoted) {
        decoder.Feed(text);
        return;
    }
    // The pairs of quotes are made single a block at a time, so that the decoder sees long runs.
    char block[BlockAppender::kBlock + 16];
    bool skipFirst = false;
    for (size_t i = 0; i < text.size(); i += BlockAppender::kBlock) {
        const size_t n = std::min(text.size() - i, BlockAppender::kBlock);
        decoder.Feed(std::string_view(block, kernels::CopyUndoubled(text.data() + i, n, block, skipFirst)));
    }
}

std::string EncodeBinaryText(std::string_view bytes) {
    std::string out;
    out.reserve((4 * bytes.size() + 2) / 3);
    AppendBinaryText(out, bytes, false);
    return out;
}

std::string DecodeBinaryText(std::string_view text) {
    std::string out;
    out.reserve(3 * text.size() / 4);
    AppendDecodedBinaryText(out, text, false);
    return out;
}

}  // namespace plugin
