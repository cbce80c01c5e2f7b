/*
 * Paints the calculator from a layout and a CalculatorView snapshot, so painting reads no engine
 * state of its own. PaintCalculator sets the font and draws the display, then the memory box, then
 * each button in table order. A button's fill, frame and text offset depend only on whether its
 * index equals the view's hot or pressed index. The separator's caption and the OK underline are
 * computed while painting.
 */
#include "gridcontrol/calculator/calculator_painter.h"

#include <QPainter>

#include "platform/gui/color.h"

namespace gridcontrol {

namespace {

constexpr gui::TColor kCalculatorColor = 15728639;

// A two-colour dither: alternate pixels of a and b.
QBrush Dither(QColor a, QColor b) {
    // A 2×2 checkerboard tiled by the brush: a on the diagonal pixels, b on the other two.
    QImage img(2, 2, QImage::Format_RGB32);
    img.setPixelColor(0, 0, a);
    img.setPixelColor(1, 1, a);
    img.setPixelColor(1, 0, b);
    img.setPixelColor(0, 1, b);
    return QBrush(img);
}

void PaintDisplay(QPainter& p, const QRect& r, const QString& text) {
    const QColor face = gui::ToQColor(gui::clBtnFace);
    p.fillRect(r, Dither(Qt::white, face));
    p.setPen(face);
    // The outline is shrunk by one pixel because a one-pixel pen on drawRect covers width + 1 and
    // height + 1 pixels, which would spill past r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.drawText(r.adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void PaintMemoryBox(QPainter& p, const QRect& r, bool marker) {
    p.fillRect(r, Dither(gui::ToQColor(14614527), gui::ToQColor(15132390)));
    p.setPen(gui::ToQColor(gui::clBtnShadow));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    // With no memory held a blank is drawn, so the box shows only its fill and frame.
    p.drawText(r, Qt::AlignCenter, marker ? QStringLiteral("M") : QStringLiteral(" "));
}

// The Cancel glyph: a cross, drawn here as the button's picture.
void PaintCancelGlyph(QPainter& p, const QRect& r) {
    const QPoint c = r.center();
    p.setPen(QPen(QColor(192, 0, 0), 2));
    p.drawLine(c + QPoint(-3, -3), c + QPoint(3, 3));
    p.drawLine(c + QPoint(-3, 3), c + QPoint(3, -3));
}

QString Caption(int index, QChar separator) {
    const CalculatorButtonInfo& info = kCalculatorButtons[index];
    // The separator's caption comes from the view, so the button follows the current decimal
    // separator and not the table's empty caption.
    if (info.button == CalcButton::Separator) return QString(separator);
    // The accelerator marker is stripped, so "&OK" shows as "OK".
    return QString::fromLatin1(info.caption).remove(u'&');
}

void PaintButton(QPainter& p, int index, const QRect& r, const CalculatorView& view) {
    const bool pressed = index == view.pressedButton;
    // A pressed button takes the button face colour; every other button takes the calculator
    // colour.
    p.fillRect(r, gui::ToQColor(pressed ? gui::clBtnFace : kCalculatorColor));
    if (index == view.hotButton || pressed) {
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // Cancel shows only its cross, so it gets no caption and no pressed text offset.
    if (kCalculatorButtons[index].button == CalcButton::Cancel) return PaintCancelGlyph(p, r);
    p.setPen(Qt::black);
    // Pressed text moves one pixel right and down.
    QRect textRect = pressed ? r.translated(1, 1) : r;
    p.drawText(textRect, Qt::AlignCenter, Caption(index, view.separator));
    if (kCalculatorButtons[index].button == CalcButton::Ok) {  // the accelerator's underline
        QFontMetrics m(p.font());
        QString text = Caption(index, view.separator);
        // The underline starts at the left edge of the centred caption and is as wide as its first
        // letter, drawn a little below the vertical centre.
        int x = textRect.center().x() - m.horizontalAdvance(text) / 2;
        int y = textRect.center().y() + m.ascent() / 2 + 2;
        p.drawLine(x, y, x + m.horizontalAdvance(text.left(1)) - 1, y);
    }
}

}  // namespace

void PaintCalculator(QPainter& p, const CalculatorLayout& layout, const CalculatorView& view,
                     const QFont& font) {
    p.setFont(font);
    PaintDisplay(p, layout.display.ToQRect(), view.display);
    PaintMemoryBox(p, layout.memoryBox.ToQRect(), view.memoryMarker);
    for (int i = 0; i < kCalculatorButtonCount; ++i) PaintButton(p, i, layout.buttons[i].ToQRect(), view);
}

}  // namespace gridcontrol
