#pragma once
// Which calculator button a key presses. The character the key types is asked first, so that a layout
// where "/" or "=" sit on other keys (a German one, say) gives what is printed on the key; the key code
// table then gives the US layout's meaning to keys whose character names no button.
#include <QChar>
#include <optional>

#include "gridcontrol/calculator/calculator_engine.h"

namespace gridcontrol {

// key: a virtual-key code; shift: gui::ShiftState bits; ch: the character the key types, if any.
std::optional<CalcButton> CalculatorButtonForKey(int key, unsigned shift, QChar ch);

// The buttons that a dialog character (Alt + the accelerator letter) presses: "&Ok" and "&Cancel".
std::optional<CalcButton> CalculatorButtonForAccelerator(QChar ch);

}  // namespace gridcontrol
