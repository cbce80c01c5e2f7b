/*
 * Holds the table of the 29 buttons and computes their rectangles from the size of the "sqrt"
 * text. Table order is layout order, since LayOutCalculator fills buttons[i] for
 * kCalculatorButtons[i]. Entries 0–19 are the 4×5 main block, 20–22 the Backspace/CE/C row, 23–26
 * the memory column, and 27–28 are OK and Cancel. ButtonAt maps a point back to that index.
 */
#include "gridcontrol/calculator/calculator_layout.h"

namespace gridcontrol {

const std::array<CalculatorButtonInfo, kCalculatorButtonCount> kCalculatorButtons = {{
    {"$BT_7", "7", CalcButton::Digit7},
    {"$BT_8", "8", CalcButton::Digit8},
    {"$BT_9", "9", CalcButton::Digit9},
    {"$BT_DIV", "/", CalcButton::Divide},
    {"$BT_SQRT", "sqrt", CalcButton::Sqrt},
    {"$BT_4", "4", CalcButton::Digit4},
    {"$BT_5", "5", CalcButton::Digit5},
    {"$BT_6", "6", CalcButton::Digit6},
    {"$BT_MUL", "*", CalcButton::Multiply},
    {"$BT_PERC", "%", CalcButton::Percent},
    {"$BT_1", "1", CalcButton::Digit1},
    {"$BT_2", "2", CalcButton::Digit2},
    {"$BT_3", "3", CalcButton::Digit3},
    {"$BT_SUB", "-", CalcButton::Subtract},
    {"$BT_INV", "1|x", CalcButton::Inverse},
    {"$BT_0", "0", CalcButton::Digit0},
    {"$BT_NEG", "+|-", CalcButton::Negate},
    {"$BT_SEP", "", CalcButton::Separator},
    {"$BT_ADD", "+", CalcButton::Add},
    {"$BT_RES", "=", CalcButton::Result},
    {"$BT_BKS", "Backspase", CalcButton::Backspace},
    {"$BT_DEL", "CE", CalcButton::ClearEntry},
    {"$BT_C", "C", CalcButton::Clear},
    {"$BT_MC", "MC", CalcButton::MemoryClear},
    {"$BT_MR", "MR", CalcButton::MemoryRecall},
    {"$BT_MS", "MS", CalcButton::MemoryStore},
    {"$BT_M+", "M+", CalcButton::MemoryAdd},
    {"$BT_OK", "&OK", CalcButton::Ok},
    {"$BT_Cancel", "", CalcButton::Cancel},
}};

// A linear search in table order, so if rectangles ever overlapped the lower index would win.
int CalculatorLayout::ButtonAt(int x, int y) const {
    for (int i = 0; i < kCalculatorButtonCount; ++i)
        if (buttons[i].Contains(x, y)) return i;
    return -1;
}

// The display on top; under it the memory marker and the Backspace row; the memory column left of the
// main block of 4 rows of 5; the OK row at the bottom with Cancel under the main block's fifth column.
CalculatorLayout LayOutCalculator(int sqrtWidth, int sqrtHeight, int border, int captionMargin) {
    CalculatorLayout l;
    // For example, sqrtWidth 20 and sqrtHeight 13 give W 28 and H 15, so a display 19 high and an
    // OK row 16 high.
    const int W = l.buttonWidth = sqrtWidth + 8;
    const int H = l.buttonHeight = sqrtHeight + 2;
    const int displayHeight = H + 4, okRowHeight = H + 1;
    l.width = 6 * W + 2 * border + 8;
    l.height = 5 * H + 2 * border + captionMargin + displayHeight + okRowHeight + 15;
    const int cx = border, cy = border + captionMargin;
    const int clientWidth = l.width - 2 * border;
    l.display = {cx + 2, cy + 2, cx + clientWidth - 4, cy + displayHeight};
    const int rowY = cy + displayHeight + 6;
    l.memoryBox = gui::Rect::FromSize(cx + 2, rowY, W, H);
    const int mainX = cx + 2 + W + 4, mainY = rowY + H + 4;
    for (int i = 0; i < 20; ++i)
        l.buttons[i] = gui::Rect::FromSize(mainX + (i % 5) * W, mainY + (i / 5) * H, W, H);
    // Backspace spans the main block's first three columns on the memory-marker row, with CE and C
    // filling columns four and five.
    l.buttons[20] = gui::Rect::FromSize(mainX, rowY, 3 * W, H);
    l.buttons[21] = gui::Rect::FromSize(mainX + 3 * W, rowY, W, H);
    l.buttons[22] = gui::Rect::FromSize(mainX + 4 * W, rowY, W, H);
    for (int i = 0; i < 4; ++i) l.buttons[23 + i] = gui::Rect::FromSize(cx + 2, mainY + i * H, W, H);
    const int okY = mainY + 4 * H + 4;
    // OK starts at the memory column and is 5W + 4 wide, which ends exactly at mainX + 4W, where
    // Cancel begins under the fifth column.
    l.buttons[27] = gui::Rect::FromSize(cx + 2, okY, 5 * W + 4, okRowHeight);
    l.buttons[28] = gui::Rect::FromSize(mainX + 4 * W, okY, W, okRowHeight);
    return l;
}

}  // namespace gridcontrol
