/*
 * Tests the pure number rules behind the grid's numeric cell editors: which characters each kind
 * accepts, the length mask, how a typed or stored text is normalised, rounded, limit-checked and
 * reformatted, and how a value is shown. Every check builds a FloatRules with Rules() and passes
 * the one shared settings object, so the expected texts all depend on that object's separator and
 * decimals. TypeKeys replays a key sequence through FilterTypedKey and applies each result to a
 * growing text, the way the edit itself would.
 */
#include "gridcontrol/editors/float_rules.h"

#include <gtest/gtest.h>

namespace {

using gridcontrol::FloatRules;
using gridcontrol::TypingResult;
using gridcontrol::TypingState;

const numbers::NumberSettings kSettings{};  // "," and two currency decimals

// SetKind runs before Precision and Digits are assigned, so the caller's values win; SetKind
// forces Precision to 0 for integers, and swapping the order would let it override the argument.
FloatRules Rules(TEditDataType_ kind, int precision, int digits) {
    FloatRules r;
    gridcontrol::SetKind(r, kind, kSettings);
    r.Precision = precision;
    r.Digits = digits;
    return r;
}

// Used only in failure messages; any kind other than integer or currency is reported as "float".
const char* KindName(TEditDataType_ kind) {
    return kind == deInteger ? "integer" : kind == deCurrency ? "currency" : "float";
}

// Types the keys one by one into an edit whose caret stays at the end, as a user typing a number does.
std::string TypeKeys(const std::string& keys, const FloatRules& rules, int maxLength = 0) {
    // The state is rebuilt for every key with no selection and the caret after the last character,
    // so ClearFirst only matters when the filter asks for it on its own.
    std::string text;
    for (char key : keys) {
        TypingState state;
        state.Text = text;
        state.SelStart = static_cast<int>(text.size());
        state.MaxLength = maxLength;
        TypingResult r = gridcontrol::FilterTypedKey(key, state, rules, kSettings);
        // The clear is applied before the key, so a key that clears also lands in the emptied
        // text.
        if (r.ClearFirst) text.clear();
        if (r.Key == gridcontrol::kKeyBackspace && !text.empty()) text.pop_back();
        // A dropped key comes back as 0 and control keys other than Backspace are at or below 32,
        // so neither reaches the text; e.g. "12\b3" gives "1", "12", "1", "13".
        if (static_cast<unsigned char>(r.Key) > 32) text += r.Key;
    }
    return text;
}

}  // namespace

// Integer drops the caller's precision 5 to 0 and rejects ",", "E" and "+"; currency takes "E" but
// not lower-case "e", which the typing filter turns into upper case; float keeps precision 3 and
// also takes "+".
TEST(NumberKind, AllowedCharactersAndPrecisionPerKind) {
    FloatRules r;
    r.Precision = 5;
    gridcontrol::SetKind(r, deInteger, kSettings);
    EXPECT_EQ(r.Precision, 0);
    EXPECT_TRUE(r.Allowed.test('7') && r.Allowed.test('-'));
    EXPECT_FALSE(r.Allowed.test('E') || r.Allowed.test(',') || r.Allowed.test('+'));
    gridcontrol::SetKind(r, deCurrency, kSettings);
    EXPECT_TRUE(r.Allowed.test('E') && r.Allowed.test(',') && r.Allowed.test('0'));
    EXPECT_FALSE(r.Allowed.test('.') || r.Allowed.test('e'));
    r.Precision = 3;
    gridcontrol::SetKind(r, deFloat, kSettings);
    EXPECT_EQ(r.Precision, 3);
    EXPECT_TRUE(r.Allowed.test('E') && r.Allowed.test(',') && r.Allowed.test('+'));
}

// With 8 digits and 2 decimals the mask splits into 6 places before the separator and 2 after; a
// digit count of -1 gives no mask. Each kind has its own invalid-number code.
TEST(NumberKind, MaskTextAndErrorCodes) {
    EXPECT_EQ(gridcontrol::MaskText(Rules(deCurrency, 0, 6), kSettings), "9{6}");
    EXPECT_EQ(gridcontrol::MaskText(Rules(deFloat, 2, 8), kSettings), "9{6}!(.,%1:s),9{2}");
    EXPECT_EQ(gridcontrol::MaskText(Rules(deFloat, 2, -1), kSettings), "");
    EXPECT_EQ(gridcontrol::InvalidNumberCode(deInteger), 60680);
    EXPECT_EQ(gridcontrol::InvalidNumberCode(deCurrency), 60681);
    EXPECT_EQ(gridcontrol::InvalidNumberCode(deFloat), 60688);
}

// Every invalid case keeps its text unchanged. The digit count includes padded decimals: currency
// "12,5" fails with 3 digits but passes with 4, because "12,50" has four. "2147483648" is one past
// the largest 32-bit int.
TEST(NormalizeNumber, Table) {
    struct Case {
        TEditDataType_ kind;
        int precision, digits;
        const char* text;
        bool valid;
        const char* normal;
    };
    const Case cases[] = {
        {deInteger, 0, -1, "42", true, "42"},      {deInteger, 0, 2, "123", false, "123"},
        {deInteger, 0, -1, "1,5", false, "1,5"},   {deInteger, 0, -1, "2147483648", false, "2147483648"},
        {deCurrency, 0, -1, "5", true, "5,00"},    {deCurrency, 0, -1, "5,1", true, "5,10"},
        {deCurrency, 0, -1, "-,5", true, "-,50"},  {deCurrency, 0, -1, "5,123", false, "5,123"},
        {deCurrency, 0, -1, "1E3", false, "1E3"},  {deCurrency, 0, 3, "12,5", false, "12,5"},
        {deCurrency, 0, 4, "12,5", true, "12,50"}, {deFloat, 1, -1, "2,345", true, "2,3"},
        {deFloat, 1, -1, "-2,345", true, "-2,3"},  {deFloat, 0, -1, "2,345", true, "2,"},
        {deFloat, -1, 3, "12,345", true, "12"},    {deFloat, 2, -1, "7", true, "7,00"},
        {deFloat, 3, -1, "7,5", true, "7,500"},    {deFloat, 2, -1, "1E5", true, "1E5"},
        {deFloat, 2, -1, "1E-10", false, "1E-10"}, {deFloat, 1, -1, "2,34", false, "2,34"},
        {deFloat, 2, -1, "x", false, "x"},
    };
    for (const Case& c : cases) {
        gridcontrol::Normalized n =
            gridcontrol::NormalizeNumber(c.text, Rules(c.kind, c.precision, c.digits), kSettings);
        // Each message names the kind and the input, so a failing row can be found in the table.
        EXPECT_EQ(n.Valid, c.valid) << KindName(c.kind) << " " << c.text;
        EXPECT_EQ(n.Text, c.normal) << KindName(c.kind) << " " << c.text;
    }
}

// The edit's normaliser rounds a number to the kind's decimals instead of replacing it by 0, and keeps the
// rounded number when only the length rule fails; texts that are no number still become the kind's zero.
TEST(NormalizeForEdit, NeverReplacesANumberByZero) {
    struct Case {
        TEditDataType_ kind;
        int precision, digits;
        const char* text;
        const char* normal;
    };
    // Integer "12,5" becomes "13", the same halves-away rounding as currency; float "1E-10" rounds
    // down to the kind's zero instead of failing.
    const Case cases[] = {
        {deCurrency, 0, 3, "12,5", "12,50"},   // a quantity of 12,5 in the "Stueck" column
        {deCurrency, 0, 2, "123", "123,00"},   // a unit price of 123 in "Einzelbetrag"
        {deCurrency, 0, -1, "5,123", "5,12"},  // rounded to the currency decimals
        {deCurrency, 0, -1, "5,125", "5,13"},  // halves away from zero
        {deCurrency, 0, -1, "3,33333333333333", "3,33"},
        {deCurrency, 0, -1, "1E3", "1000,00"},
        {deInteger, 0, 4, "12,5", "13"},
        {deInteger, 0, 2, "123", "123"},
        {deFloat, 1, -1, "2,34", "2,3"},
        {deFloat, 2, -1, "1E-10", "0,00"},
        {deCurrency, 0, -1, "abc", "0,00"},
        {deCurrency, 0, -1, "", "0,00"},
        {deInteger, 0, -1, "x", "0"},
        {deFloat, 2, -1, "-", "0,00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridcontrol::NormalizeForEdit(c.text, Rules(c.kind, c.precision, c.digits), kSettings),
                  c.normal)
            << KindName(c.kind) << " " << c.text;
}

TEST(NormalizeForEdit, ValueIsWrittenInGeneralFormFirst) {
    // The length rule is not applied here: 25 with 3 digits still gives "25,00", four digits.
    EXPECT_EQ(gridcontrol::ValueText(10.0L / 3, Rules(deCurrency, 0, 2), kSettings), "3,33");
    EXPECT_EQ(gridcontrol::ValueText(7, Rules(deCurrency, 0, -1), kSettings), "7,00");
    EXPECT_EQ(gridcontrol::ValueText(25, Rules(deCurrency, 0, 3), kSettings), "25,00");
    EXPECT_EQ(gridcontrol::ValueText(-0.5L, Rules(deFloat, 3, -1), kSettings), "-0,500");
}

TEST(TypingFilter, CurrencyKeepsDigitsAfterTheSeparator) {
    // With 2 digits "1,234" stops at "1,23" because the fourth key is dropped; with -1 as the
    // digit count all keys stay. A "-" after the first character is dropped, and integers drop
    // both "E" and ",".
    const FloatRules amount = Rules(deCurrency, 0, 2);
    EXPECT_EQ(TypeKeys("1,234", amount), "1,23");
    EXPECT_EQ(TypeKeys("1,,2", amount), "1,2");
    EXPECT_EQ(TypeKeys("12e3", amount), "12E3");
    EXPECT_EQ(TypeKeys("1-2", amount), "12");
    EXPECT_EQ(TypeKeys("-5", amount), "-5");
    EXPECT_EQ(TypeKeys("-5--", amount), "-5");
    EXPECT_EQ(TypeKeys("ab.1x", amount), "1");
    EXPECT_EQ(TypeKeys("12\b3", amount), "13");
    EXPECT_EQ(TypeKeys("1,234", Rules(deCurrency, 0, -1)), "1,234");
    EXPECT_EQ(TypeKeys("1E,5", Rules(deInteger, 0, -1)), "15");
}

TEST(TypingFilter, MaximumLengthLimitsTypingOnly) {
    // Backspace frees a place under the limit of 4, so "12345\b6" ends as "1236".
    EXPECT_EQ(TypeKeys("123456", Rules(deInteger, 0, -1), 4), "1234");
    EXPECT_EQ(TypeKeys("12345\b6", Rules(deInteger, 0, -1), 4), "1236");
    // A longer text set by the program may be typed over once selected.
    TypingState state{"10000000,00", 0, 11};
    state.MaxLength = 9;
    EXPECT_EQ(gridcontrol::FilterTypedKey('5', state, Rules(deCurrency, 0, 2), kSettings).Key, '5');
    state.SelLength = 0;
    state.SelStart = 11;
    EXPECT_EQ(gridcontrol::FilterTypedKey('5', state, Rules(deCurrency, 0, 2), kSettings).Key, 0);
}

TEST(TypingFilter, SelectionsMinusSeparatorAndSpecialKeys) {
    const FloatRules amount = Rules(deCurrency, 0, -1);
    struct Case {
        const char* text;
        int selStart, selLength;
        char key;
        bool clear;
        char typed;
    };
    // Each row gives the text, the selection and the key, then whether the text is cleared first
    // and which key goes on, 0 meaning dropped.
    const Case cases[] = {
        {"12", 0, 0, '-', false, '-'},     // at the start
        {"12", 1, 0, '-', false, 0},       // inside, no selection
        {"12", 1, 1, '-', false, '-'},     // over a selection of a text without "-"
        {"-12", 0, 3, '-', true, '-'},     // a second "-" over a selection clears the text first
        {"-12", 0, 0, '-', false, 0},      // a second "-" without one is dropped
        {"1,2", 3, 0, ',', false, 0},      // a second separator is dropped
        {"1,2", 0, 1, ',', true, ','},     // over a selection the text is cleared first
        {"1,2", 3, 0, '\r', false, '\r'},  // Enter goes on to the base handling
        {"1,2", 3, 0, '\b', false, '\b'},  // Backspace too
        {"1,2", 3, 0, 'x', false, 0},      // characters outside the set are dropped
        {"1,2", 3, 0, 'e', false, 'E'},    // upper case
    };
    for (const Case& c : cases) {
        TypingState state{c.text, c.selStart, c.selLength};
        TypingResult r = gridcontrol::FilterTypedKey(c.key, state, amount, kSettings);
        EXPECT_EQ(r.ClearFirst, c.clear) << c.text << " " << c.key;
        EXPECT_EQ(r.Key, c.typed) << c.text << " " << static_cast<int>(c.key);
    }
    TypingState ctrl{"1", 1, 0};
    ctrl.Ctrl = true;
    // With Ctrl held the key goes through unfiltered.
    EXPECT_EQ(gridcontrol::FilterTypedKey(22, ctrl, amount, kSettings).Key, 22);  // Ctrl+V
    TypingState calculator{"1", 1, 0};
    calculator.CalculatorOpen = true;
    // While the calculator is open, digits and Enter are swallowed; Enter only passes once
    // GridEnter is set.
    EXPECT_EQ(gridcontrol::FilterTypedKey('5', calculator, amount, kSettings).Key, 0);
    EXPECT_EQ(gridcontrol::FilterTypedKey('\r', calculator, amount, kSettings).Key, 0);
    calculator.GridEnter = true;
    EXPECT_EQ(gridcontrol::FilterTypedKey('\r', calculator, amount, kSettings).Key, '\r');
}

TEST(ReformatValue, LimitEventsAndCharacterStrings) {
    const FloatRules amount = Rules(deCurrency, 0, -1);
    // Limits from 0 to 100 are switched on; the empty Limits in the last check switches them off,
    // so "-1" passes there.
    const gridcontrol::Limits limits{true, 0, 100};
    using gridcontrol::LimitEvent;
    // Texts that make no number are reported as invalid before any limit is looked at; "." is not
    // the separator in these settings.
    EXPECT_EQ(gridcontrol::CheckLimits("", amount, limits, kSettings), LimitEvent::InvalidValue);
    EXPECT_EQ(gridcontrol::CheckLimits("-", amount, limits, kSettings), LimitEvent::InvalidValue);
    EXPECT_EQ(gridcontrol::CheckLimits("1-", amount, limits, kSettings), LimitEvent::InvalidValue);
    EXPECT_EQ(gridcontrol::CheckLimits("1.5", amount, limits, kSettings), LimitEvent::InvalidValue);
    EXPECT_EQ(gridcontrol::CheckLimits("-1", amount, limits, kSettings), LimitEvent::LimitMin);
    EXPECT_EQ(gridcontrol::CheckLimits("100,5", amount, limits, kSettings), LimitEvent::LimitMax);
    EXPECT_EQ(gridcontrol::CheckLimits("50", amount, limits, kSettings), LimitEvent::None);
    EXPECT_EQ(gridcontrol::CheckLimits("-1", amount, {}, kSettings), LimitEvent::None);
}

TEST(ReformatValue, PerKind) {
    const FloatRules amount = Rules(deCurrency, 0, -1);
    // For currency the result is a value: an empty text and "1.5" both give 0.
    EXPECT_EQ(*gridcontrol::ReformatValue("12,5", amount, kSettings).Value, 12.5L);
    EXPECT_EQ(*gridcontrol::ReformatValue("", amount, kSettings).Value, 0);
    EXPECT_EQ(*gridcontrol::ReformatValue("1.5", amount, kSettings).Value, 0);
    // Allowed characters that make no number: the text stays, no value is taken.
    for (const char* text : {"1E", "1,,2", "E"}) {
        gridcontrol::Reformatted r = gridcontrol::ReformatValue(text, amount, kSettings);
        EXPECT_FALSE(r.Value.has_value() || r.Text.has_value()) << text;
    }
    const FloatRules count = Rules(deInteger, 0, -1);
    // For integers the result is a rewritten text: an empty text becomes "0", the leading zero
    // goes and reading stops at the first non-digit.
    EXPECT_EQ(*gridcontrol::ReformatValue("", count, kSettings).Text, "0");
    EXPECT_EQ(*gridcontrol::ReformatValue("-042", count, kSettings).Text, "-42");
    EXPECT_EQ(*gridcontrol::ReformatValue("12x3", count, kSettings).Text, "12");
}

TEST(DisplayValue, BaseAndInPlace) {
    // Display rounds 12.375 to "12,38", shows all of 10000000 despite 2 digits, and rounds halves
    // away from zero for digits 0 and for integers, as "3" and "-8" show.
    EXPECT_EQ(gridcontrol::DisplayText(12.375L, Rules(deCurrency, 2, 2), kSettings), "12,38");
    EXPECT_EQ(gridcontrol::DisplayText(10000000, Rules(deCurrency, 2, 2), kSettings), "10000000,00");
    EXPECT_EQ(gridcontrol::DisplayText(7.5L, Rules(deFloat, -1, -1), kSettings), "7,5");
    EXPECT_EQ(gridcontrol::DisplayText(12.5L, Rules(deCurrency, 0, -1), kSettings), "12,50");
    EXPECT_EQ(gridcontrol::DisplayText(2.5L, Rules(deFloat, 2, 0), kSettings), "3");
    EXPECT_EQ(gridcontrol::DisplayText(-7.5L, Rules(deInteger, 0, -1), kSettings), "-8");
    const FloatRules amount = Rules(deCurrency, 2, 2);
    // With the flag set, zero shows as an empty text; without it the format "#######.00" gives
    // ",00". The format's "." is shown as the settings' ",", and an empty format falls back to the
    // kind's decimals.
    EXPECT_EQ(gridcontrol::InplaceDisplayText(0, "#######.00", true, amount, kSettings), "");
    EXPECT_EQ(gridcontrol::InplaceDisplayText(0, "#######.00", false, amount, kSettings), ",00");
    EXPECT_EQ(gridcontrol::InplaceDisplayText(25, "#######.00", true, amount, kSettings), "25,00");
    EXPECT_EQ(gridcontrol::InplaceDisplayText(12.5L, "0.###", true, amount, kSettings), "12,5");
    EXPECT_EQ(gridcontrol::InplaceDisplayText(12.5L, "", true, amount, kSettings), "12,50");
}
