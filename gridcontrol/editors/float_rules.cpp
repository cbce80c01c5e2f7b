/*
 * Implements the numeric edit's rules as stateless functions over FloatRules and the number
 * settings. NormalizeNumber hands each kind to its own checker, which classifies the text with
 * ClassifyNumber and pads or cuts decimals. NormalizeForEdit falls back to parsing and rounding
 * when that check fails. FilterTypedKey decides one key press from a copy of the edit's text and
 * selection, while CheckLimits, ReformatValue and the display functions serve leaving and showing
 * the edit.
 */
#include "gridcontrol/editors/float_rules.h"

#include <algorithm>
#include <cmath>

#include "numbers/number_classify.h"
#include "numbers/number_format.h"

namespace gridcontrol {

namespace {

using numbers::NumberClass;

void AllowDigitsAndMinus(AllowedChars& allowed) {
    for (char c = '0'; c <= '9'; ++c) allowed.set(static_cast<unsigned char>(c));
    allowed.set('-');
}

// A negative count gives an empty string, so Padded can pass fewer decimals than a text already
// has.
std::string Zeros(int count) {
    return std::string(static_cast<size_t>(std::max(0, count)), '0');
}

// The fixed picture with `decimals` decimals: "0", "0.00", ...
std::string FixedPicture(int decimals) {
    return decimals > 0 ? "0." + Zeros(decimals) : "0";
}

// The sign and integer digits of a decimal text: what stays when all decimals are cut.
std::string SignAndInteger(std::string_view text, char separator) {
    return std::string(text.substr(0, text.find(separator)));
}

Normalized NormalizeInteger(std::string_view text, const FloatRules& r, const numbers::NumberSettings& s) {
    const numbers::NumberClassification c = numbers::ClassifyNumber(text, s);
    // The text is never changed. It is valid only when classed Integer and, with Digits set, no
    // longer than Digits.
    return {c.cls == NumberClass::Integer && (r.Digits == -1 || c.length <= r.Digits), std::string(text)};
}

// Pads a valid number text to `decimals` decimals (an integer gets the separator first).
std::string Padded(std::string_view text, NumberClass cls, int have, int decimals, char separator) {
    // An integer gets the separator and all the decimals, while a decimal text gets only the
    // missing ones: "12" to 2 decimals becomes "12" plus the separator plus "00". With decimals -1
    // nothing is added.
    std::string out(text);
    if (cls == NumberClass::Integer) {
        if (decimals > 0) out += separator + Zeros(decimals);
    } else if (cls == NumberClass::ShortDecimal || cls == NumberClass::LongDecimal) {
        out += Zeros(decimals - have);
    }
    return out;
}

Normalized NormalizeFloat(std::string_view text, const FloatRules& r, const numbers::NumberSettings& s) {
    const numbers::NumberClassification c = numbers::ClassifyNumber(text, s);
    const int p = r.Precision;
    const bool valid = c.cls != NumberClass::Invalid && (r.Digits == -1 || c.length <= r.Digits) &&
                       (p == -1 || c.decimals <= p);
    if (valid) return {true, Padded(text, c.cls, c.decimals, p, s.DecimalSeparator)};
    // A LongDecimal text with more decimals than Precision is cut, not rounded: with Precision 2,
    // "3,14159" is cut at 1 + 1 + 2 = 4, giving "3,14". With Precision -1 only Digits can have
    // failed, and the integer part is kept.
    if (c.cls == NumberClass::LongDecimal && p < c.decimals) {
        if (p == -1) return {true, SignAndInteger(text, s.DecimalSeparator)};
        const size_t sep = text.find(s.DecimalSeparator);
        return {true, std::string(text.substr(0, sep + 1 + static_cast<size_t>(p)))};
    }
    return {false, std::string(text)};
}

Normalized NormalizeCurrency(std::string_view text, const FloatRules& r, const numbers::NumberSettings& s) {
    const numbers::NumberClassification c = numbers::ClassifyNumber(text, s);
    const bool valid = (c.cls == NumberClass::Integer || c.cls == NumberClass::ShortDecimal) &&
                       (r.Digits == -1 || c.length <= r.Digits);
    if (!valid) return {false, std::string(text)};
    return {true, Padded(text, c.cls, c.decimals, s.CurrencyDecimals, s.DecimalSeparator)};
}

// The decimals a kind keeps when a value is rounded to it; -1 for none (deFloat without Precision).
int KindDecimals(const FloatRules& r, const numbers::NumberSettings& s) {
    switch (r.Kind) {
        case deInteger:
            return 0;
        case deCurrency:
            return s.CurrencyDecimals;
        default:
            return r.Precision;
    }
}

// A non-integer zero goes through NormalizeNumber so it is padded like any other text of the kind.
std::string KindZero(const FloatRules& r, const numbers::NumberSettings& s) {
    if (r.Kind == deInteger) return "0";
    return NormalizeNumber("0", r, s).Text;
}

// The leading sign and digits of a text as an integer, 0 when there are none; saturates at 64 bits.
long long LeadingInteger(std::string_view text) {
    size_t i = 0;
    bool minus = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) minus = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Stops reading digits once one more digit could pass INT64_MAX; the value read so far is
        // returned.
        if (value > (INT64_MAX - 9) / 10) break;
        value = value * 10 + (text[i] - '0');
    }
    return minus ? -value : value;
}

bool IsAllowed(char c, const FloatRules& r) {
    return r.Allowed.test(static_cast<unsigned char>(c));
}

}  // namespace

void SetKind(FloatRules& rules, TEditDataType_ kind, const numbers::NumberSettings& s) {
    rules.Kind = kind;
    if (kind == deInteger || kind == deCurrency) {
        // deInteger and deCurrency start from an empty set, while deFloat adds to whatever is
        // already allowed.
        rules.Allowed.reset();
        AllowDigitsAndMinus(rules.Allowed);
        rules.Precision = 0;
    }
    if (kind == deCurrency) {
        rules.Allowed.set('E');
        rules.Allowed.set(static_cast<unsigned char>(s.DecimalSeparator));
    }
    if (kind == deFloat) {
        // A number edit that accepted no typed character would be of no use, and leaving it would turn
        // every text into 0: a float edit takes what a float number is written with.
        AllowDigitsAndMinus(rules.Allowed);
        rules.Allowed.set('+');
        rules.Allowed.set('E');
        rules.Allowed.set(static_cast<unsigned char>(s.DecimalSeparator));
    }
}

std::string MaskText(const FloatRules& r, const numbers::NumberSettings& s) {
    if (r.Digits <= 0) return {};
    // Digits 8 and Precision 2 give "9{6}!(.,%1:s)", then the separator, then "9{2}". Precision 0
    // or -1 gives "9{8}".
    if (r.Precision <= 0) return "9{" + std::to_string(r.Digits) + "}";
    const std::string sep(1, s.DecimalSeparator);
    return "9{" + std::to_string(r.Digits - r.Precision) + "}!(.,%1:s)" + sep + "9{" +
           std::to_string(r.Precision) + "}";
}

int InvalidNumberCode(TEditDataType_ kind) {
    switch (kind) {
        case deInteger:
            return kErrInvalidInteger;
        case deCurrency:
            return kErrInvalidCurrency;
        default:
            return kErrInvalidNumber;
    }
}

Normalized NormalizeNumber(std::string_view text, const FloatRules& rules, const numbers::NumberSettings& s) {
    switch (rules.Kind) {
        case deInteger:
            return NormalizeInteger(text, rules, s);
        case deCurrency:
            return NormalizeCurrency(text, rules, s);
        default:
            return NormalizeFloat(text, rules, s);
    }
}

std::string NormalizeForEdit(std::string_view text, const FloatRules& rules,
                             const numbers::NumberSettings& s) {
    Normalized n = NormalizeNumber(text, rules, s);
    if (n.Valid) return n.Text;
    long double value = 0;
    // A text that does not parse, or that parses to infinity or NaN, becomes the kind's zero.
    if (!numbers::TryParseFloat(text, value, s) || !std::isfinite(value)) return KindZero(rules, s);
    const int decimals = KindDecimals(rules, s);
    // Numbers of 1E18 and more are written in general form instead of a fixed picture, and so is
    // deFloat without Precision (decimals -1).
    const std::string rounded = decimals >= 0 && std::fabs(value) < 1e18L
                                    ? numbers::FormatFloat(FixedPicture(decimals), value, s)
                                    : numbers::FloatToStrGeneral(value, s);
    FloatRules anyLength = rules;
    // The second pass drops the length rule, so a rounded number that is still too long comes back
    // in normal form instead of being rejected. If even that fails, the rounded text is returned.
    anyLength.Digits = -1;
    n = NormalizeNumber(rounded, anyLength, s);
    return n.Valid ? n.Text : rounded;
}

std::string ValueText(long double value, const FloatRules& rules, const numbers::NumberSettings& s) {
    return NormalizeForEdit(numbers::FloatToStrGeneral(value, s), rules, s);
}

TypingResult FilterTypedKey(char key, const TypingState& state, const FloatRules& rules,
                            const numbers::NumberSettings& s) {
    TypingResult r;
    // While the calculator is open, every key is dropped except Enter when the grid lets it
    // through.
    if (state.CalculatorOpen && !(key == kKeyEnter && state.GridEnter)) return r;
    // Letters are upper-cased so a typed 'e' matches the allowed 'E'.
    key = (key >= 'a' && key <= 'z') ? static_cast<char>(key - 'a' + 'A') : key;
    std::string text = state.Text;
    int selStart = state.SelStart;
    int selLength = state.SelLength;
    auto clearText = [&] {
        r.ClearFirst = true;
        text.clear();
        selStart = selLength = 0;
    };
    // A second minus clears the whole text when something is selected and is dropped otherwise. A
    // minus with no selection is taken only at position 0: for "12", the caret at 2 drops it and
    // the caret at 0 gives "-12".
    if (key == '-') {
        if (text.find('-') != std::string::npos) {
            if (selLength == 0) return r;
            clearText();
        }
        if (selLength == 0 && selStart != 0) return r;
    }
    if (key == s.DecimalSeparator && text.find(s.DecimalSeparator) != std::string::npos) {
        if (selLength == 0) return r;
        clearText();
    }
    // Enter and the three listed Ctrl codes skip the character checks; only Enter sets Typed.
    if (key == kKeyEnter || (state.Ctrl && (key == 3 || key == 22 || key == 24))) {
        r.Key = key;
        r.Typed = key == kKeyEnter;
        return r;
    }
    if (key != kKeyBackspace && !IsAllowed(key, rules)) return r;
    // The text the key would leave behind, with the selection replaced by the key.
    const std::string after = text.substr(0, static_cast<size_t>(selStart)) + key +
                              text.substr(std::min(text.size(), static_cast<size_t>(selStart + selLength)));
    // Backspace and other control characters are never stopped by the length checks.
    if (static_cast<unsigned char>(key) > 32) {
        // The length limit is the user's: texts that the program sets are never cut.
        if (state.MaxLength > 0 && static_cast<int>(after.size()) > state.MaxLength) return r;
        if (rules.Kind == deCurrency && rules.Digits != -1) {
            const size_t sep = after.find(s.DecimalSeparator);
            // With Digits 2, typing 4 after "1,23" gives "1,234", which has 3 characters after the
            // separator, so the key is dropped.
            if (sep != std::string::npos && static_cast<int>(after.size() - sep - 1) > rules.Digits) return r;
        }
    }
    r.Key = key;
    r.Typed = true;
    return r;
}

bool IsValidCharString(std::string_view trimmed, const FloatRules& rules) {
    if (trimmed.empty() || trimmed == "-") return false;
    for (size_t i = 0; i < trimmed.size(); ++i) {
        if (!IsAllowed(trimmed[i], rules)) return false;
        if (trimmed[i] == '-' && i > 0) return false;
    }
    return true;
}

LimitEvent CheckLimits(std::string_view trimmed, const FloatRules& rules, const Limits& limits,
                       const numbers::NumberSettings& s) {
    // The character check runs even when limits are off, so a bad text reports InvalidValue either
    // way. A float text that does not parse fires nothing.
    if (!IsValidCharString(trimmed, rules)) return LimitEvent::InvalidValue;
    if (!limits.Check) return LimitEvent::None;
    long double value = 0;
    if (rules.Kind == deInteger) {
        value = static_cast<long double>(LeadingInteger(trimmed));
    } else if (!numbers::TryParseFloat(trimmed, value, s)) {
        return LimitEvent::None;
    }
    // With Min 0 and Max 10, "11" gives LimitMax and "-1" gives LimitMin.
    if (value < limits.Min) return LimitEvent::LimitMin;
    if (value > limits.Max) return LimitEvent::LimitMax;
    return LimitEvent::None;
}

Reformatted ReformatValue(std::string_view trimmed, const FloatRules& rules,
                          const numbers::NumberSettings& s) {
    Reformatted r;
    if (rules.Kind == deInteger) {
        // Leading zeros are dropped: "-007" becomes "-7".
        r.Text = std::to_string(LeadingInteger(trimmed));
        return r;
    }
    if (!IsValidCharString(trimmed, rules)) {
        // A float or currency text with a character that is not allowed becomes the value 0. A
        // text that fails to parse, or is not finite, sets neither field.
        r.Value = 0;
        return r;
    }
    long double value = 0;
    if (numbers::TryParseFloat(trimmed, value, s) && std::isfinite(value)) r.Value = value;
    return r;
}

std::string DisplayText(long double value, const FloatRules& rules, const numbers::NumberSettings& s) {
    if (rules.Kind == deInteger) return numbers::FormatFloat("0", value, s);
    if (!std::isfinite(value) || std::fabs(value) >= 1e18L) return numbers::FloatToStrGeneral(value, s);
    // Without Digits an amount keeps the currency decimals and a float number all of its own: a display
    // that rounded 12,5 to 13 would change the value on leaving.
    if (rules.Digits < 0 && rules.Kind == deFloat) return numbers::FloatToStrGeneral(value, s);
    // Digits above 18 are held at 18 in the fixed picture.
    const int decimals = rules.Digits < 0 ? s.CurrencyDecimals : std::min(rules.Digits, 18);
    return numbers::FormatFloat(FixedPicture(decimals), value, s);
}

std::string InplaceDisplayText(long double value, const std::string& format, bool canEmpty,
                               const FloatRules& rules, const numbers::NumberSettings& s) {
    if (rules.Kind == deInteger || format.empty()) return DisplayText(value, rules, s);
    if (canEmpty && value == 0) return {};
    return numbers::FormatFloat(format, value, s);
}

std::string Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    // Only spaces are trimmed: "  12 " gives "12", and a text of spaces alone gives an empty
    // string.
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace gridcontrol
