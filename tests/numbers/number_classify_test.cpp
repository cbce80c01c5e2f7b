/*
 * Checks how ClassifyNumber sorts a text into integer, short decimal, long decimal, exponent or
 * invalid, and which decimals and length it reports. A table under default NumberSettings drives
 * most cases. The other tests show three things: the separator and the short/long boundary follow
 * the settings, counted decimals stop at 30, and integers past the 32-bit range stay Invalid yet
 * carry beyondInt32, which IsCalculatorNumber accepts.
 */
#include "numbers/number_classify.h"

#include <gtest/gtest.h>

namespace {

using numbers::NumberClass;

// Turns a class into a word so a failing EXPECT_STREQ prints a readable name rather than an enum
// value; anything other than the four named classes reads as invalid.
const char* Name(NumberClass c) {
    switch (c) {
        case NumberClass::Integer:
            return "integer";
        case NumberClass::ShortDecimal:
            return "short decimal";
        case NumberClass::LongDecimal:
            return "long decimal";
        case NumberClass::Exponent:
            return "exponent";
        default:
            return "invalid";
    }
}

}  // namespace

// Length counts digits and the decimal separator but no sign, exponent letter or exponent sign:
// "-12" gives 2, ",5" gives 2 and "1,5E+10" gives 5. Exponent decimals come from the shifted
// value, so "1,2345E2" (123,45) has 2, and an exponent as large as -99999999999 reports 100000.
TEST(ClassifyNumber, Table) {
    struct Case {
        const char* text;
        NumberClass cls;
        int decimals;
        int length;
    };
    // The decimals of an exponent text follow the exponent's value (1,5E-3 is 0,0015: four decimals), not
    // its number of digits.
    const Case cases[] = {
        {"0", NumberClass::Integer, 0, 1},           {"-12", NumberClass::Integer, 0, 2},
        {"+7", NumberClass::Integer, 0, 1},          {"2147483647", NumberClass::Integer, 0, 10},
        {"2147483648", NumberClass::Invalid, 0, 10}, {"", NumberClass::Invalid, 0, 0},
        {"-", NumberClass::Invalid, 0, 0},           {"--1", NumberClass::Invalid, 0, 0},
        {"1-", NumberClass::Invalid, 0, 0},          {",5", NumberClass::ShortDecimal, 1, 2},
        {",", NumberClass::ShortDecimal, 0, 1},      {"-,", NumberClass::ShortDecimal, 0, 1},
        {"12,50", NumberClass::ShortDecimal, 2, 5},  {"12,505", NumberClass::LongDecimal, 3, 6},
        {"1,2,3", NumberClass::Invalid, 0, 0},       {"1.5", NumberClass::Invalid, 0, 0},
        {"1,5E+10", NumberClass::Exponent, 0, 5},    {"1,25E1", NumberClass::Exponent, 1, 5},
        {"1,5E-3", NumberClass::Exponent, 4, 4},     {"3e-12", NumberClass::Exponent, 12, 3},
        {"1E-10", NumberClass::Exponent, 10, 3},     {"1,2345E2", NumberClass::Exponent, 2, 7},
        {"1,5E12", NumberClass::Exponent, 0, 5},     {"1E-99999999999", NumberClass::Exponent, 100000, 12},
        {"3E", NumberClass::Invalid, 0, 0},          {"E3", NumberClass::Invalid, 0, 0},
        {"1,E3", NumberClass::Invalid, 0, 0},        {"1E3E4", NumberClass::Invalid, 0, 0},
        {"1E3,5", NumberClass::Invalid, 0, 0},       {"1 ", NumberClass::Invalid, 0, 0},
        {"12a", NumberClass::Invalid, 0, 0},
    };
    for (const Case& c : cases) {
        // Default settings take the comma as decimal separator, which is why "1.5" is Invalid in
        // the table.
        numbers::NumberClassification r = numbers::ClassifyNumber(c.text, numbers::NumberSettings{});
        EXPECT_STREQ(Name(r.cls), Name(c.cls)) << '"' << c.text << '"';
        // Only the class is checked for Invalid results, so the zeros in those rows carry no
        // meaning.
        if (r.cls == NumberClass::Invalid) continue;
        EXPECT_EQ(r.decimals, c.decimals) << c.text;
        EXPECT_EQ(r.length, c.length) << c.text;
    }
}

// With '.' as separator the comma turns invalid. With CurrencyDecimals 3, three decimals still
// count as ShortDecimal, whereas under the defaults "12,505" is LongDecimal.
TEST(ClassifyNumber, SeparatorAndCurrencyDecimalsFollowTheSettings) {
    numbers::NumberSettings swiss;
    swiss.DecimalSeparator = '.';
    swiss.CurrencyDecimals = 3;
    EXPECT_EQ(numbers::ClassifyNumber("1.505", swiss).cls, NumberClass::ShortDecimal);
    EXPECT_EQ(numbers::ClassifyNumber("1,505", swiss).cls, NumberClass::Invalid);
}

TEST(ClassifyNumber, DigitsBeyondThirtyAreNotCounted) {
    std::string fraction = "0," + std::string(40, '5');
    EXPECT_EQ(numbers::ClassifyNumber(fraction, numbers::NumberSettings{}).decimals, 30);
}

// 2147483648 is one past the largest 32-bit int. Texts beyond it, signed or not, are Invalid but
// flagged; a text with a letter fails IsCalculatorNumber and a small integer passes.
TEST(ClassifyNumber, IntegersBeyondThirtyTwoBitsAreNumbersToTheCalculatorOnly) {
    for (const char* text : {"2147483648", "3000000000", "-99999999999999999999"}) {
        numbers::NumberClassification r = numbers::ClassifyNumber(text, numbers::NumberSettings{});
        EXPECT_EQ(r.cls, NumberClass::Invalid) << text;
        EXPECT_TRUE(r.beyondInt32) << text;
        EXPECT_TRUE(numbers::IsCalculatorNumber(r)) << text;
    }
    EXPECT_FALSE(numbers::IsCalculatorNumber(numbers::ClassifyNumber("1x", numbers::NumberSettings{})));
    EXPECT_TRUE(numbers::IsCalculatorNumber(numbers::ClassifyNumber("5", numbers::NumberSettings{})));
}
