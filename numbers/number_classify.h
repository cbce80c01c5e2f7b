#pragma once
// Classifies a number text as the numeric editor and the calculator read it: integer, decimal (short or
// long against the currency decimals) or exponent, with the number of decimals and the digit length that
// the editor's Digits and Precision limits are checked against.
#include <string_view>

#include "numbers/number_settings.h"

namespace numbers {

enum class NumberClass { Invalid, Integer, ShortDecimal, LongDecimal, Exponent };

struct NumberClassification {
    NumberClass cls = NumberClass::Invalid;
    int decimals = 0;
    int length = 0;
    // An integer text whose value passes 2147483647: invalid for integer cells, which hold 32 bits, but
    // still a number to the calculator, which computes in floating point.
    bool beyondInt32 = false;
};

NumberClassification ClassifyNumber(std::string_view text, const NumberSettings& s = Settings());

// Any class but invalid, and integers of any size: what the calculator takes as a number.
bool IsCalculatorNumber(const NumberClassification& c);

}  // namespace numbers
