/*
 * Runs a pocket calculator from button presses, with the display string as its entry. TakeDisplay
 * parses that string into current_, and ShowCurrent formats results back with the given number
 * settings. A two-operand operator stores current_ as operand_ and waits in pending_ until the
 * next operator or Result computes it. newNumber_ makes the next digit start a new entry,
 * awaitingOperand_ marks an operator with no operand after it yet, and error_ shows an error text
 * and blocks input until Clear.
 */
#include "gridcontrol/calculator/calculator_engine.h"

#include <cmath>

#include "numbers/number_classify.h"
#include "numbers/number_format.h"

namespace gridcontrol {

namespace {

// The outcome of one arithmetic step: a value, or the text of the error it ran into.
struct Outcome {
    double value = 0;
    const char* error = nullptr;
};

// NaN becomes the invalid-operation text and an infinity the overflow text, so neither is stored
// as a result.
Outcome Checked(double value) {
    if (std::isnan(value)) return {0, kInvalidOperationText};
    if (std::isinf(value)) return {0, kOverflowText};
    return {value, nullptr};
}

Outcome Divide(double a, double b) {
    // 0 / 0 is an invalid operation; any other x / 0 is a division by zero.
    if (b == 0) return {0, a == 0 ? kInvalidOperationText : kDivisionByZeroText};
    return Checked(a / b);
}

Outcome Binary(PendingOperator op, double a, double b) {
    switch (op) {
        case PendingOperator::Divide:
            return Divide(a, b);
        case PendingOperator::Multiply:
            return Checked(a * b);
        case PendingOperator::Subtract:
            return Checked(a - b);
        case PendingOperator::Add:
            return Checked(a + b);
        default:
            // With no pending operator, the result is the current value itself, so "7 =" shows 7.
            return {b, nullptr};
    }
}

PendingOperator OperatorOf(CalcButton b) {
    switch (b) {
        case CalcButton::Divide:
            return PendingOperator::Divide;
        case CalcButton::Multiply:
            return PendingOperator::Multiply;
        case CalcButton::Subtract:
            return PendingOperator::Subtract;
        case CalcButton::Add:
            return PendingOperator::Add;
        default:
            return PendingOperator::None;
    }
}

}  // namespace

CalculatorEngine::CalculatorEngine(const numbers::NumberSettings& settings) : settings_(settings) {
    display_ = numbers::FloatToStrGeneral(current_, settings_);
}

void CalculatorEngine::SetDisplay(const std::string& text) {
    display_ = text;
}

bool CalculatorEngine::CanHandBack() const {
    long double value = 0;
    // Hands back only a display that parses as a calculator number while no error is shown.
    return !error_ && numbers::IsCalculatorNumber(numbers::ClassifyNumber(display_, settings_)) &&
           numbers::TryParseFloat(display_, value, settings_);
}

void CalculatorEngine::Press(CalcButton button) {
    const int index = static_cast<int>(button);
    // Digits are the enum's lowest values, and each one's value is its offset from '0', so Digit7
    // gives '7'.
    if (index <= static_cast<int>(CalcButton::Digit9)) return Digit(static_cast<char>('0' + index));
    switch (button) {
        case CalcButton::Separator:
            return Separator();
        case CalcButton::Divide:
        case CalcButton::Multiply:
        case CalcButton::Subtract:
        case CalcButton::Add:
            return TwoOperand(OperatorOf(button));
        case CalcButton::Sqrt:
        case CalcButton::Percent:
        case CalcButton::Inverse:
        case CalcButton::Negate:
        case CalcButton::Result:
            return Compute(button);
        case CalcButton::Backspace:
            return Backspace();
        case CalcButton::ClearEntry:
            // An error shown stays until Clear; ClearEntry alone does not lift it.
            return error_ ? void() : ClearEntry();
        case CalcButton::Clear:
            error_ = false;
            ClearEntry();
            operand_ = 0;
            return;
        case CalcButton::MemoryClear:
        case CalcButton::MemoryRecall:
        case CalcButton::MemoryStore:
        case CalcButton::MemoryAdd:
            return Memory(button);
        default:
            return;  // OK and Cancel belong to the window
    }
}

void CalculatorEngine::Digit(char d) {
    // A second leading zero is ignored: with "0" shown, pressing 0 leaves "0".
    if (error_ || (d == '0' && display_ == "0")) return;
    awaitingOperand_ = false;
    if (newNumber_) {
        display_ = std::string(1, d);
        newNumber_ = false;
    } else {
        display_ += d;
    }
}

void CalculatorEngine::Separator() {
    if (error_) return;
    if (awaitingOperand_) {
        // Right after an operator, the separator starts a new entry such as "0.", with the
        // separator taken from the settings.
        display_ = std::string("0") + settings_.DecimalSeparator;
        newNumber_ = awaitingOperand_ = false;
        return;
    }
    if (display_.find(settings_.DecimalSeparator) != std::string::npos) return;
    newNumber_ = false;
    display_ += settings_.DecimalSeparator;
}

// A new operand since the pending operator: that operation is computed first, so that "5 + 3 - 1 ="
// gives 7. Without one, the operator only replaces the pending one.
void CalculatorEngine::TwoOperand(PendingOperator op) {
    if (pending_ != PendingOperator::None && !awaitingOperand_) Compute(CalcButton::Result);
    if (error_) return;
    pending_ = op;
    newNumber_ = true;
    awaitingOperand_ = true;
    // Read after the pending operation was computed, so operand_ takes that result: in "5 + 3 -"
    // it becomes 8.
    TakeDisplay();
    operand_ = current_;
}

void CalculatorEngine::Compute(CalcButton button) {
    TakeDisplay();
    if (error_) return;
    awaitingOperand_ = false;
    Outcome out;
    switch (button) {
        case CalcButton::Sqrt:
            out = current_ < 0 ? Outcome{0, kInvalidOperationText} : Outcome{std::sqrt(current_)};
            break;
        case CalcButton::Percent:
            // A percentage of the operand: in 200 + 10 %, the 10 becomes 20.
            out = Checked(operand_ * current_ / 100);
            break;
        case CalcButton::Inverse:
            out = Divide(1, current_);
            break;
        case CalcButton::Negate:
            out = {-current_, nullptr};
            break;
        default:
            out = Binary(pending_, operand_, current_);
            // Result consumes the pending operator, so a second = computes nothing new.
            pending_ = PendingOperator::None;
            break;
    }
    if (out.error) return Fail(out.error);
    current_ = out.value;
    ShowCurrent();
}

void CalculatorEngine::Backspace() {
    // After a result, an operator, a memory key or a cleared entry, the display is not being
    // typed, so there is nothing to take back; a single character becomes "0".
    if (error_ || newNumber_) return;
    if (display_.size() < 2) return ClearEntry();
    display_.pop_back();
}

void CalculatorEngine::ClearEntry() {
    display_ = "0";
    newNumber_ = true;
}

void CalculatorEngine::Memory(CalcButton button) {
    if (error_) return;
    if (button == CalcButton::MemoryRecall) {
        // Recall only shows memory_, and current_ takes it when the display is next read.
        // awaitingOperand_ is cleared so that a following operator computes.
        display_ = numbers::FloatToStrGeneral(memory_, settings_);
        awaitingOperand_ = false;
        return;
    }
    TakeDisplay();
    if (button == CalcButton::MemoryClear) memory_ = 0;
    if (button == CalcButton::MemoryStore) memory_ = current_;
    // An addition that would overflow leaves memory_ unchanged.
    if (button == CalcButton::MemoryAdd && std::isfinite(memory_ + current_)) memory_ += current_;
    newNumber_ = true;
}

// The display becomes the current value when it holds a number; a display that does not (a lone "-")
// leaves the current value as it was.
void CalculatorEngine::TakeDisplay() {
    if (error_ || !numbers::IsCalculatorNumber(numbers::ClassifyNumber(display_, settings_))) return;
    long double value = 0;
    // Parsed as long double; a value beyond double's range keeps the old current_ instead of
    // becoming infinite.
    if (numbers::TryParseFloat(display_, value, settings_) && std::isfinite(static_cast<double>(value)))
        current_ = static_cast<double>(value);
}

void CalculatorEngine::ShowCurrent() {
    display_ = numbers::FloatToStrGeneral(current_, settings_);
    newNumber_ = true;
}

void CalculatorEngine::Fail(const char* text) {
    error_ = true;
    display_ = text;
    newNumber_ = true;
}

}  // namespace gridcontrol
