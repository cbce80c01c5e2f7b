#pragma once
// The calculator's arithmetic, without a window: the display text, the current value, the operand of the
// pending two-operand operator, the memory and the error state. Each button of the calculator is one call
// of Press; the window only shows Display() and MemoryMarker() and hands the display back on OK.
#include <string>

#include "numbers/number_settings.h"

namespace gridcontrol {

enum class CalcButton {
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Separator,
    Divide,
    Multiply,
    Subtract,
    Add,
    Sqrt,
    Percent,
    Inverse,
    Negate,
    Result,
    Backspace,
    ClearEntry,
    Clear,
    MemoryClear,
    MemoryRecall,
    MemoryStore,
    MemoryAdd,
    Ok,
    Cancel,
};

enum class PendingOperator { None, Divide, Multiply, Subtract, Add };

// The texts shown for arithmetic errors.
inline constexpr const char* kDivisionByZeroText = "Division durch Null";
inline constexpr const char* kInvalidOperationText = "Ung\xFCltige Rechenoperation";
inline constexpr const char* kOverflowText =
    "\xDC"
    "berlauf bei Gleitkommaoperation";

class CalculatorEngine {
  public:
    explicit CalculatorEngine(const numbers::NumberSettings& settings = numbers::Settings());

    void Press(CalcButton button);
    // The numeric edit puts its own text on display when it opens the calculator.
    void SetDisplay(const std::string& text);

    const std::string& Display() const { return display_; }  // Windows-1252 text
    bool InError() const { return error_; }
    bool MemoryMarker() const { return memory_ != 0; }
    double Memory() const { return memory_; }
    PendingOperator Pending() const { return pending_; }
    // What OK hands to the edit: the display, unless the calculator is in error or the display holds no
    // number (a lone "-" left by Backspace, say).
    bool CanHandBack() const;

  private:
    void Digit(char d);
    void Separator();
    void TwoOperand(PendingOperator op);
    void Compute(CalcButton button);
    void Backspace();
    void ClearEntry();
    void Memory(CalcButton button);
    void TakeDisplay();
    double Apply(CalcButton button);
    void ShowCurrent();
    void Fail(const char* text);

    numbers::NumberSettings settings_;
    double current_ = 0;
    double operand_ = 0;
    double memory_ = 0;
    PendingOperator pending_ = PendingOperator::None;
    bool newNumber_ = true;
    bool error_ = false;
    // Set by a two-operand operator until a new operand is begun: the operator then only replaces the
    // pending one, and the separator starts a new operand "0,".
    bool awaitingOperand_ = false;
    std::string display_ = "0";
};

}  // namespace gridcontrol
