#include "numbers/number_classify.h"

#include <algorithm>

namespace numbers {

namespace {

// One of the three parts of a number text: its sign and its digits (at most 30 are kept).
struct Part {
    static constexpr int kMaxDigits = 30;
    char sign = '+';
    bool signSeen = false;
    int digits = 0;
    unsigned long long value = 0;  // only compared against 2147483647, so it stops growing past it
    bool started() const { return signSeen || digits > 0; }
    void Add(char c) {
        if (digits >= kMaxDigits) return;
        ++digits;
        if (value <= 2147483647ULL) value = value * 10 + static_cast<unsigned>(c - '0');
    }
};

enum PartIndex { kInteger, kFraction, kExponent };

struct Reader {
    Part parts[3];
    int current = kInteger;
    NumberClass cls = NumberClass::Integer;

    // Reads one character; false (and the class invalid) when it does not belong to a number here.
    bool Take(char c, char separator) {
        Part& part = parts[current];
        if (c == '+' || c == '-') {
            if (part.started()) return Fail();
            part.sign = c;
            part.signSeen = true;
        } else if (c >= '0' && c <= '9') {
            part.Add(c);
        } else if (c == 'E' || c == 'e') {
            if (current == kExponent || part.digits == 0) return Fail();
            cls = NumberClass::Exponent;
            current = kExponent;
        } else if (c == separator && cls == NumberClass::Integer) {
            cls = NumberClass::ShortDecimal;
            current = kFraction;
        } else {
            return Fail();
        }
        return true;
    }
    bool Fail() {
        cls = NumberClass::Invalid;
        return false;
    }
};

NumberClassification Integer(const Part& whole) {
    NumberClassification r;
    if (whole.digits == 0) return r;
    r.length = whole.digits;
    if (whole.value > 2147483647ULL) {
        r.beyondInt32 = true;
        return r;
    }
    r.cls = NumberClass::Integer;
    return r;
}

NumberClassification Decimal(const Part& whole, const Part& fraction, int currencyDecimals) {
    NumberClassification r;
    r.decimals = fraction.digits;
    r.length = whole.digits + fraction.digits + 1;
    r.cls = r.decimals <= currencyDecimals ? NumberClass::ShortDecimal : NumberClass::LongDecimal;
    return r;
}

// Decimals are counted up to this many; beyond it every limit fails anyway.
constexpr unsigned long long kMaxShift = 100000;

NumberClassification Exponent(const Part& whole, const Part& fraction, const Part& exponent) {
    NumberClassification r;
    if (exponent.digits == 0) return r;
    r.cls = NumberClass::Exponent;
    r.length = whole.digits + (fraction.digits > 0 ? fraction.digits + 1 : 0) + exponent.digits;
    // The exponent's value moves the separator: 1,5E-3 is 0,0015 with four decimals, 1,25E1 is 12,5 with
    // one. Counting the exponent's digits instead would let 1E-10 pass a two-decimal limit.
    const long long shift = static_cast<long long>(std::min<unsigned long long>(exponent.value, kMaxShift));
    const long long decimals = exponent.sign == '-' ? fraction.digits + shift : fraction.digits - shift;
    r.decimals = static_cast<int>(std::clamp<long long>(decimals, 0, kMaxShift));
    return r;
}

}  // namespace

NumberClassification ClassifyNumber(std::string_view text, const NumberSettings& s) {
    Reader reader;
    for (char c : text) {
        if (!reader.Take(c, s.DecimalSeparator)) return {};
    }
    const Part* p = reader.parts;
    switch (reader.cls) {
        case NumberClass::Integer:
            return Integer(p[kInteger]);
        case NumberClass::ShortDecimal:
            return Decimal(p[kInteger], p[kFraction], s.CurrencyDecimals);
        case NumberClass::Exponent:
            return Exponent(p[kInteger], p[kFraction], p[kExponent]);
        default:
            return {};
    }
}

bool IsCalculatorNumber(const NumberClassification& c) {
    return c.cls != NumberClass::Invalid || c.beyondInt32;
}

}  // namespace numbers
