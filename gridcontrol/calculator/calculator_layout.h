#pragma once
// The calculator's 29 buttons and where they sit: a plain table and a plain layout, asked by painting,
// hit-testing and the tests alike.
#include <array>

#include "gridcontrol/calculator/calculator_engine.h"
#include "platform/gui/rect.h"

namespace gridcontrol {

struct CalculatorButtonInfo {
    const char* name;
    const char* caption;  // empty for the separator (the current decimal separator) and Cancel (a glyph)
    CalcButton button;
};

inline constexpr int kCalculatorButtonCount = 29;
extern const std::array<CalculatorButtonInfo, kCalculatorButtonCount> kCalculatorButtons;

struct CalculatorLayout {
    int buttonWidth = 0;   // W: the width of "sqrt" + 8
    int buttonHeight = 0;  // H: the height of "sqrt" + 2
    gui::Rect display;
    gui::Rect memoryBox;
    std::array<gui::Rect, kCalculatorButtonCount> buttons;  // in the order of kCalculatorButtons
    int width = 0;
    int height = 0;

    // The button at a point, or -1.
    int ButtonAt(int x, int y) const;
};

// clientLeft/clientTop: where the client area starts inside the window (border and caption bar).
// border: the border width; captionMargin: the caption bar's height above the client area.
CalculatorLayout LayOutCalculator(int sqrtWidth, int sqrtHeight, int border, int captionMargin);

}  // namespace gridcontrol
