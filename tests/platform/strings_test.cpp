/*
 * Checks the string helpers: whole-text integer parsing in decimal and hex, placeholder
 * formatting, CP1252 conversion both ways, and the trailing path delimiter rule.
 */
#include "platform/core/strings.h"

#include <gtest/gtest.h>

#include "platform/core/cp1252.h"
#include "platform/core/paths.h"

TEST(StrToInt, AcceptsDecimalAndHexWithinRange) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"  -7", -7},
        {"+3", 3},
        {"$1F", 31},
        {"0x10", 16},
        {"0X10", 16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"1 ", std::nullopt},
        {"1.5", std::nullopt},
        {"abc", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"$100000000", std::nullopt},
        {"01", 1},
    };
    // Leading spaces and a sign are allowed, but the whole text must be a number. Hex reads up to
    // eight digits as a 32-bit pattern, so "$FFFFFFFF" gives -1 while decimal 2147483648 fails.
    for (const auto& c : cases) EXPECT_EQ(core::TryStrToInt(c.text), c.value) << c.text;
}

TEST(Format, FillsPlaceholders) {
    EXPECT_EQ(core::Format("Error %s\r\nCode %d", "x", 2), "Error x\r\nCode 2");
    EXPECT_EQ(core::Format("plain"), "plain");
}

TEST(Cp1252, EveryByteRoundTrips) {
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(core::UnicodeToCp1252(core::Cp1252ToUnicode(static_cast<unsigned char>(b))), b) << b;
    EXPECT_EQ(core::Cp1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(core::Cp1252ToUnicode(0x81), U'\u0081');
    EXPECT_EQ(core::UnicodeToCp1252(U'\u4E00'), -1);
}

TEST(Cp1252, ToUtf8UsesOneTwoOrThreeBytesPerCharacter) {
    // ü (0xFC) becomes the two bytes C3 BC, and the euro sign (0x80) becomes the three bytes E2 82
    // AC.
    EXPECT_EQ(core::Cp1252ToUtf8("M\xFCller \x80 5"), "M\xC3\xBCller \xE2\x82\xAC 5");
    // The explicit length keeps the embedded NUL, which must pass through.
    EXPECT_EQ(core::Cp1252ToUtf8(std::string("\x81\0x", 3)), std::string("\xC2\x81\0x", 4));
}

TEST(WithTrailingBackslash, PathRule) {
    const char sep = core::kPathDelim;
    auto s = [&](const char* p) { return std::string(p); };
    EXPECT_EQ(core::WithTrailingBackslash(""), "");
    EXPECT_EQ(core::WithTrailingBackslash("C:"), "C:");
    EXPECT_EQ(core::WithTrailingBackslash(s("dir") + sep), s("dir") + sep);
    // A single letter is taken as a drive and gets ":" before the delimiter; "1" does not.
    EXPECT_EQ(core::WithTrailingBackslash("c"), s("c:") + sep);
    EXPECT_EQ(core::WithTrailingBackslash("dir"), s("dir") + sep);
    EXPECT_EQ(core::WithTrailingBackslash("1"), s("1") + sep);
}
