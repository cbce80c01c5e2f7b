#include "plugin/binary_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace plugin {

namespace {

// Collects characters in a small block and appends the block to the string when it is full: the string
// grows in large steps, and nothing is written twice.
class BlockAppender {
  public:
    explicit BlockAppender(std::string& out) : out_(out) {}
    ~BlockAppender() { Flush(); }
    BlockAppender(const BlockAppender&) = delete;
    BlockAppender& operator=(const BlockAppender&) = delete;

    // Room for at least n more characters without a flush in between.
    char* Room(size_t n) {
        if (used_ + n > sizeof block_) Flush();
        return block_ + used_;
    }
    void Commit(size_t n) { used_ += n; }
    void Put(char c) {
        *Room(1) = c;
        ++used_;
    }
    void Flush() {
        out_.append(block_, used_);
        used_ = 0;
    }

  private:
    std::string& out_;
    char block_[8192];
    size_t used_ = 0;
};

char Sixes(uint32_t bits) {
    return static_cast<char>((bits & 63) + 32);
}

// Writes the four characters of three bytes, each '"' twice when asked; returns how many were written.
size_t EncodeTriple(const unsigned char* b, char* to, bool doubleQuotes) {
    const uint32_t bits = b[0] | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16);
    size_t n = 0;
    for (int shift = 0; shift < 24; shift += 6) {
        const char c = Sixes(bits >> shift);
        to[n++] = c;
        if (doubleQuotes && c == '"') to[n++] = c;
    }
    return n;
}

// The bit reader behind decoding: six bits in per character, a byte out per eight.
class SixBitDecoder {
  public:
    explicit SixBitDecoder(std::string& out) : out_(out) {}
    // Decodes plain characters (no doubled quotes among them).
    void Feed(std::string_view text) {
        size_t i = 0;
        // At most three characters bring the pending bits back to none.
        for (; i < text.size() && count_ != 0; ++i) FeedOne(text[i]);
        i += FeedWholeGroups(text.substr(i));
        for (; i < text.size(); ++i) FeedOne(text[i]);
    }

  private:
    // Four characters make three bytes when no bits are pending; returns how many characters were used.
    size_t FeedWholeGroups(std::string_view text) {
        size_t i = 0;
        for (; i + 4 <= text.size(); i += 4) {
            uint32_t bits = 0;
            for (int k = 0; k < 4; ++k) bits |= static_cast<uint32_t>((text[i + k] - 32) & 63) << (6 * k);
            char* to = out_.Room(3);
            to[0] = static_cast<char>(bits & 0xFF);
            to[1] = static_cast<char>((bits >> 8) & 0xFF);
            to[2] = static_cast<char>(bits >> 16);
            out_.Commit(3);
        }
        return i;
    }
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
    const size_t whole = bytes.size() / 3 * 3;
    for (size_t i = 0; i < whole; i += 3) to.Commit(EncodeTriple(b + i, to.Room(8), doubleQuotes));
    // One byte left makes two characters (6 + 2 bits), two make three (6 + 6 + 4).
    const size_t rest = bytes.size() - whole;
    if (rest == 0) return;
    const unsigned char last[3] = {b[whole], static_cast<unsigned char>(rest == 2 ? b[whole + 1] : 0), 0};
    char chars[4];
    EncodeTriple(last, chars, false);
    for (size_t k = 0; k < rest + 1; ++k) {
        to.Put(chars[k]);
        if (doubleQuotes && chars[k] == '"') to.Put(chars[k]);
    }
}

void AppendDecodedBinaryText(std::string& out, std::string_view text, bool quoted) {
    SixBitDecoder decoder(out);
    if (!quoted) {
        decoder.Feed(text);
        return;
    }
    // Up to and including each quote, then past its double.
    for (size_t i = 0; i < text.size();) {
        size_t quote = text.find('"', i);
        if (quote == std::string_view::npos) quote = text.size() - 1;
        decoder.Feed(text.substr(i, quote + 1 - i));
        i = quote + 2;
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
