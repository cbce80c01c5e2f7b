#pragma once
// Paints the calculator's client parts from its layout and one state value: the display, the memory
// marker box and the 29 flat buttons.
#include <QFont>
#include <QString>

#include "gridcontrol/calculator/calculator_layout.h"

class QPainter;

namespace gridcontrol {

struct CalculatorView {
    QString display;
    bool memoryMarker = false;
    QChar separator = u',';
    int hotButton = -1;      // under the mouse: a black frame
    int pressedButton = -1;  // held down: button face
};

void PaintCalculator(QPainter& p, const CalculatorLayout& layout, const CalculatorView& view,
                     const QFont& font);

}  // namespace gridcontrol
