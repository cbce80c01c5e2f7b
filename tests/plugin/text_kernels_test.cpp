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
