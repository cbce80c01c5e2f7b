/*
 * Tests the formatting, parsing and rounding helpers under two settings: the defaults (comma
 * decimals, full-stop grouping) and Swiss() (full stop, apostrophe, five-Rappen rounding on).
 * FormatFloat renders a value through a picture with positive, negative and zero sections.
 * ParseFloatOrZero reads a text or yields 0, and FloatToStrGeneral writes the shortest form.
 * ReadNumberSettings fills the settings from an ini file, falling back to the defaults.
 */
#include "numbers/number_format.h"

#include <gtest/gtest.h>

#include "numbers/number_settings.h"
#include "tests/support/temp_dir.h"

namespace {

numbers::NumberSettings Euro() {
    return numbers::NumberSettings{};
}

numbers::NumberSettings Swiss() {
    numbers::NumberSettings s;
    s.DecimalSeparator = '.';
    s.ThousandSeparator = '\'';
    s.FiveRappen = true;
    return s;
}

// The leading comma turns on grouping and the semicolons split positive, negative and zero
// sections; the zero section "#" forces no digit, so a value that rounds to zero prints an empty
// text.
const std::string kEuroSumMask = ",#############0.00 \x80;-,#############0.00 \x80;#";

}  // namespace

TEST(FormatFloat, Pictures) {
    struct Case {
        std::string picture;
        long double value;
        bool swiss;
        std::string expected;
    };
    // Pictures use '.' for decimals and ',' for grouping, and the output swaps in the settings'
    // characters. '0' forces a digit and '#' prints one only when needed: "0000" pads 42 to
    // "0042", "#######.00" writes 0,5 as ",50", and "0.###" drops trailing zeros and the
    // separator, giving "3" for 3. A negative section like "(0.00)" prints the value without a
    // minus.
    const Case cases[] = {
        {"#############0.00", 26.973L, false, "26,97"},
        {"#############0.00", 26.975L, false, "26,98"},  // halves away from zero, decimally
        {"#############0.00", -0.005L, false, "-0,01"},
        {"#############0.00", -0.004L, false, "0,00"},  // zero after rounding has no sign
        {"#############0.00", 0, false, "0,00"},
        {kEuroSumMask, 1234.5L, false, "1.234,50 \x80"},
        {kEuroSumMask, -1234567.891L, false, "-1.234.567,89 \x80"},
        {kEuroSumMask, 0, false, ""},       // the zero section "#" prints nothing
        {kEuroSumMask, 0.004L, false, ""},  // zero after rounding
        {",#############0.00 SFr\".\"", 1234.5L, true, "1'234.50 SFr."},
        {",#############0.00 2.W.", 1234.5L, false, "1.234,50 2W"},  // later full stops print nothing
        {"##.00 '%'", 16, false, "16,00 %"},
        {"##.0 '%'", 10, false, "10,0 %"},
        {"#######.00", 0.5L, false, ",50"},
        {"#######.00 'DM'", 38.9L, false, "38,90 DM"},
        {"0.###", 2.5L, false, "2,5"},
        {"0.###", 3, false, "3"},
        {"0.###", 1.23456L, true, "1.235"},
        {"#,##0", 1234567, false, "1.234.567"},
        {"0.00;(0.00)", -5, false, "(5,00)"},
        {"0000", 42, false, "0042"},
        {"#", 0, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numbers::FormatFloat(c.picture, c.value, c.swiss ? Swiss() : Euro()), c.expected)
            << c.picture;
}

// A text is read only with the settings' decimal separator and no grouping. Otherwise the result
// is 0, as for an empty text, a lone sign, two separators or an exponent without digits. Blanks
// around it and an exponent are accepted: " -3,5 " gives -3,5 and "1e3" gives 1000.
TEST(ParseFloatOrZero, Texts) {
    struct Case {
        std::string text;
        bool swiss;
        long double expected;
    };
    const Case cases[] = {
        {"9,99", false, 9.99L}, {" -3,5 ", false, -3.5L}, {"+2", false, 2},       {"1e3", false, 1000},
        {",5", false, 0.5L},    {"1.5", false, 0},        {"1.000,00", false, 0}, {"abc", false, 0},
        {"", false, 0},         {"1,2,3", false, 0},      {"1.5", true, 1.5L},    {"1'000", true, 0},
        {"-", false, 0},        {"1e", false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numbers::ParseFloatOrZero(c.text, c.swiss ? Swiss() : Euro()), c.expected) << c.text;
}

// Trailing zeros and a needless separator are dropped, and the long double sum 0.1L + 0.2L prints
// as "0,3" rather than with further digits.
TEST(FloatToStrGeneral, ShortestForm) {
    EXPECT_EQ(numbers::FloatToStrGeneral(19, Euro()), "19");
    EXPECT_EQ(numbers::FloatToStrGeneral(7.5L, Euro()), "7,5");
    EXPECT_EQ(numbers::FloatToStrGeneral(26.95L, Euro()), "26,95");
    EXPECT_EQ(numbers::FloatToStrGeneral(-0.05L, Swiss()), "-0.05");
    EXPECT_EQ(numbers::FloatToStrGeneral(0, Euro()), "0");
    EXPECT_EQ(numbers::FloatToStrGeneral(0.1L + 0.2L, Euro()), "0,3");
}

// The exponent form starts at 15 integer digits and below 0,00001, and writes the exponent without a plus
// sign or leading zeros.
TEST(FloatToStrGeneral, ExponentForm) {
    struct Case {
        long double value;
        const char* expected;
    };
    // The edges as tested: 123456789012345 stays plain while 1e15 takes the exponent, and 0,00001
    // stays plain while 1e-6 does not.
    const Case cases[] = {
        {1e20L, "1E20"},     {-1.5e20L, "-1,5E20"}, {1e15L, "1E15"}, {123456789012345.0L, "123456789012345"},
        {1e-5L, "0,00001"},  {1.5e-5L, "0,000015"}, {1e-6L, "1E-6"}, {2.5e-7L, "2,5E-7"},
        {0.0001L, "0,0001"}, {1e-100L, "1E-100"},
    };
    for (const Case& c : cases) EXPECT_EQ(numbers::FloatToStrGeneral(c.value, Euro()), c.expected);
}

// A number followed by blanks (as a host may pad a field) is read as the number: reading it as 0 would
// silently give a line the lower tax rate or a sum of 0,00.
TEST(ParseFloatOrZero, TrailingBlanksAreKeptAsPartOfTheNumber) {
    EXPECT_EQ(numbers::ParseFloatOrZero("2 ", Euro()), 2);
    EXPECT_EQ(numbers::ParseFloatOrZero("19 ", Euro()), 19);
    EXPECT_EQ(numbers::ParseFloatOrZero("  7,5   ", Euro()), 7.5L);
    // Blanks inside the number still make the text unreadable, so "7 5" gives 0.
    EXPECT_EQ(numbers::ParseFloatOrZero("7 5", Euro()), 0);
}

TEST(RoundTo5Rappen, HalvesGoAwayFromZero) {
    struct Case {
        long double value, expected;
    };
    // Values go to the nearest multiple of 0,05: 26.973 and 26.974 fall to 26,95, while 26.975,
    // exactly halfway, rises to 27,00. For negatives the half goes down, so -0.075 becomes -0,10.
    for (Case c : {Case{26.973L, 26.95L}, Case{26.974L, 26.95L}, Case{26.975L, 27.0L}, Case{0.025L, 0.05L},
                   Case{-0.025L, -0.05L}, Case{-0.075L, -0.10L}, Case{-26.973L, -26.95L}}) {
        // EXPECT_NEAR with 1e-12, since the rounded long double need not match the literal bit for
        // bit.
        EXPECT_NEAR(static_cast<double>(numbers::RoundTo5Rappen(c.value, Swiss())),
                    static_cast<double>(c.expected), 1e-12)
            << static_cast<double>(c.value);
    }
    EXPECT_EQ(numbers::RoundTo5Rappen(26.973L, Euro()), 26.973L);  // switch off: unchanged
}

// With FiveRappen on, "26,97" rounds to "26,95" and the result takes the shortest form, so "10,00"
// becomes "10".
TEST(RoundTextTo5Rappen, ShortestFormOrTheTextItself) {
    numbers::NumberSettings s = Euro();
    s.FiveRappen = true;
    EXPECT_EQ(numbers::RoundTextTo5Rappen("26,97", s), "26,95");
    EXPECT_EQ(numbers::RoundTextTo5Rappen("10,00", s), "10");
    EXPECT_EQ(numbers::RoundTextTo5Rappen("0,00", s), "0,00");
    EXPECT_EQ(numbers::RoundTextTo5Rappen("0,01", s), "0,01");  // rounds to 0: the text stays
}

// The TempDir names the ini file but never writes it, so every value checked is a default.
TEST(NumberSettings, WithoutIniFile) {
    testing_support::TempDir dir;
    numbers::NumberSettings s = numbers::ReadNumberSettings(dir.File("ALTEURO.INI"));
    EXPECT_EQ(s.DecimalSeparator, ',');
    EXPECT_EQ(s.ThousandSeparator, '.');
    EXPECT_FALSE(s.FiveRappen);
    EXPECT_EQ(s.CurrencySuffix, " \x80");
    EXPECT_EQ(s.UnitPriceDecimals, 0);
}

TEST(NumberSettings, FromIniFile) {
    struct Case {
        std::string ini;
        char decimal, thousand;
        bool fiveRappen;
        std::string suffix, euro;
        int unitDecimals;
    };
    // Section and key names match in any case, and values may be written in 0x hex. COUNTRY's
    // EURO=0 switches to the full-stop and apostrophe separators with FiveRappen and an SFr
    // suffix, and CH-CHAR's VALUE replaces that suffix. EUCHAR's VALUE becomes both the euro
    // symbol and the suffix, while NULL=1 empties the symbol and leaves the suffix a bare blank.
    // NACHKOMMA3 sets UnitPriceDecimals: 4 and 1 are kept, 2 yields 0.
    const Case cases[] = {
        {"[COUNTRY]\r\nEURO=0\r\n", '.', '\'', true, " SFr\".\"", " \x80", 0},
        {"[COUNTRY]\r\nEURO=0\r\n[CH-CHAR]\r\nVALUE=CHF\r\n", '.', '\'', true, " CHF", " \x80", 0},
        {"[EUCHAR]\r\nVALUE=EUR\r\n", ',', '.', false, " EUR", "EUR", 0},
        {"[EUCHAR]\r\nNULL=1\r\n", ',', '.', false, " ", "", 0},
        {"[COUNTRY]\r\nNACHKOMMA3=4\r\n", ',', '.', false, " \x80", " \x80", 4},
        {"[COUNTRY]\r\nNACHKOMMA3=0x1\r\n", ',', '.', false, " \x80", " \x80", 1},
        {"[COUNTRY]\r\nNACHKOMMA3=2\r\n", ',', '.', false, " \x80", " \x80", 0},
        {"[country]\r\neuro=0x0\r\n", '.', '\'', true, " SFr\".\"", " \x80", 0},
    };
    for (const Case& c : cases) {
        // A fresh directory per case keeps one case's ini file from reaching the next.
        testing_support::TempDir dir;
        dir.Write("ALTEURO.INI", c.ini);
        numbers::NumberSettings s = numbers::ReadNumberSettings(dir.File("ALTEURO.INI"));
        EXPECT_EQ(s.DecimalSeparator, c.decimal) << c.ini;
        EXPECT_EQ(s.ThousandSeparator, c.thousand) << c.ini;
        EXPECT_EQ(s.FiveRappen, c.fiveRappen) << c.ini;
        EXPECT_EQ(s.CurrencySuffix, c.suffix) << c.ini;
        EXPECT_EQ(s.EuroSymbol, c.euro) << c.ini;
        EXPECT_EQ(s.CurrencyString, c.euro) << c.ini;  // step 3 sets it to the euro symbol
        EXPECT_EQ(s.UnitPriceDecimals, c.unitDecimals) << c.ini;
    }
}
