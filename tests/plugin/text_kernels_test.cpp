#include "plugin/text_kernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

using namespace plugin::kernels;

namespace {
std::string Noise(size_t size, uint32_t seed) {
    std::string s(size, '\0');
    std::minstd_rand random(seed);
    for (char& c : s) c = static_cast<char>(random());
    return s;
}

// The 6-bit form one group at a time, as the format defines it.
std::string ReferenceEncode(const std::string& bytes) {
    std::string text;
    for (size_t i = 0; i + 3 <= bytes.size(); i += 3) {
        const uint32_t bits = static_cast<unsigned char>(bytes[i]) |
                              static_cast<unsigned char>(bytes[i + 1]) << 8 |
                              static_cast<unsigned char>(bytes[i + 2]) << 16;
        for (int k = 0; k < 4; ++k) text += static_cast<char>(((bits >> (6 * k)) & 63) + 32);
    }
    return text;
}

// Text of 'a' to 'p' with quotes at the given density (in sixteenths), so that runs of one, two and more
// quotes fall on every position of a vector.
std::string Quoted(size_t size, unsigned density, std::minstd_rand& random) {
    std::string text(size, 'a');
    for (char& c : text) {
        const auto r = static_cast<unsigned>(random() % 16);
        c = r < density ? '"' : static_cast<char>('a' + r);
    }
    return text;
}

size_t ReferenceSingleQuote(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '"') continue;
        if (i + 1 == text.size() || text[i + 1] != '"') return i;
        ++i;
    }
    return text.size();
}

std::string ReferenceUndoubled(const std::string& text, bool& skip) {
    std::string out;
    for (char c : text) {
        if (skip) {
            skip = false;
            continue;
        }
        out += c;
        skip = c == '"';
    }
    return out;
}

size_t ReferenceFind(const std::string& text, bool lineEnd) {
    for (size_t i = 0; i < text.size(); ++i)
        if ((text[i] == '\0' || text[i] == '\n' || text[i] == '\r') == lineEnd) return i;
    return text.size();
}
}  // namespace

// Every group count up to a few vector widths, so that each way of ending a vector loop is taken.
TEST(TextKernels, SixBitGroupsMatchTheFormatAtEveryLength) {
    for (size_t groups = 0; groups <= 40; ++groups) {
        const std::string bytes = Noise(3 * groups, static_cast<uint32_t>(groups) + 1);
        std::string text(4 * groups, '?');
        EncodeSixBitGroups(reinterpret_cast<const unsigned char*>(bytes.data()), groups, text.data());
        EXPECT_EQ(text, ReferenceEncode(bytes)) << groups;
        std::string back(3 * groups, '?');
        DecodeSixBitGroups(text.data(), groups, reinterpret_cast<unsigned char*>(back.data()));
        EXPECT_EQ(back, bytes) << groups;
    }
    // Decoding counts only the low six bits minus 32 of any character.
    std::string any;
    for (int c = 0; c < 256; ++c) any += static_cast<char>(c);
    std::string bytes(192, '\0');
    DecodeSixBitGroups(any.data(), 64, reinterpret_cast<unsigned char*>(bytes.data()));
    std::string masked;
    for (char c : any) masked += static_cast<char>(((static_cast<unsigned char>(c) - 32) & 63) + 32);
    std::string expected(192, '\0');
    DecodeSixBitGroups(masked.data(), 64, reinterpret_cast<unsigned char*>(expected.data()));
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(ReferenceEncode(bytes), masked);
}

TEST(TextKernels, LineEndScansFindTheFirstAtEveryPosition) {
    for (size_t size = 0; size <= 40; ++size) {
        for (size_t at = 0; at <= size; ++at) {
            for (char end : {'\0', '\n', '\r'}) {
                std::string text(size, 'x');
                if (at < size) text[at] = end;
                EXPECT_EQ(FindLineEnd(text.data(), text.size()), ReferenceFind(text, true))
                    << size << " " << at;
                std::string ends(size, end);
                if (at < size) ends[at] = 'x';
                EXPECT_EQ(SkipLineEnds(ends.data(), ends.size()), ReferenceFind(ends, false))
                    << size << " " << at;
            }
        }
    }
}

// Every length up to a few vector widths at several quote densities, with each kernel the processor runs;
// the undoubling is also split in two at every point, as the decoder feeds it in blocks.
TEST(TextKernels, QuoteLoopsFollowTheirRulesAtEveryLength) {
    for (QuoteKernel kernel : AvailableQuoteKernels()) {
        SCOPED_TRACE(static_cast<int>(kernel));
        std::minstd_rand random(7);
        for (size_t size = 0; size <= 200; ++size) {
            for (unsigned density : {0u, 1u, 4u, 9u, 16u}) {
                const std::string text = Quoted(size, density, random);
                EXPECT_EQ(FindSingleQuote(text.data(), size), ReferenceSingleQuote(text)) << text;
                std::string doubled(2 * size + 16, '?');
                doubled.resize(CopyDoubled(text.data(), size, doubled.data(), kernel));
                std::string expected;
                for (char c : text) expected += c == '"' ? std::string(2, c) : std::string(1, c);
                EXPECT_EQ(doubled, expected) << text;
                for (size_t cut = 0; cut <= size; ++cut) {
                    for (bool skipFirst : {false, true}) {
                        bool skip = skipFirst, expectedSkip = skipFirst;
                        std::string out(size + 32, '?');
                        size_t n = CopyUndoubled(text.data(), cut, out.data(), skip, kernel);
                        n += CopyUndoubled(text.data() + cut, size - cut, out.data() + n, skip, kernel);
                        out.resize(n);
                        EXPECT_EQ(out, ReferenceUndoubled(text, expectedSkip)) << text << " " << cut;
                        EXPECT_EQ(skip, expectedSkip) << text << " " << cut;
                    }
                }
            }
        }
    }
}
