#pragma once
// The flat hint: how a window shows the hints of its controls. A window that has a hint style shows a
// control's hint text in a small frameless box beside the mouse: a coloured strip on the left with a
// white arrow pointing at the text, a one-pixel border in the strip's colour, the text word-wrapped to
// the style's maximum width. Layout and painting work without a window; `FlatHintWindow` shows the box
// and `InstallFlatHint` makes a window use it instead of the platform's plain tool tips.
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include "platform/gui/color.h"

class QPainter;

namespace ui {

struct FlatHintStyle {
    gui::TColor border = 16744576;  // border and the arrow strip's background
    gui::TColor arrow = gui::clWhite;
    gui::TColor background = 0xE1FFFF;  // the platform's hint background, RGB(255, 255, 225)
    int maxWidth = 600;                 // of the whole box
    QFont font;
};

// The window style the frame gives its hints: Tahoma of height 11 pixels.
FlatHintStyle WindowHintStyle();

struct FlatHintLayout {
    QSize size;   // of the whole box
    QRect arrow;  // the strip on the left
    QRect text;   // where the wrapped text goes
};

FlatHintLayout LayOutFlatHint(const QString& text, const FlatHintStyle& style);
// Where a box of the given size goes for the mouse at `pointer`: just below it, kept inside the screen's
// free area `screen`; above the pointer where there is no room below it.
QPoint FlatHintPosition(const QPoint& pointer, const QSize& box, const QRect& screen);
void PaintFlatHint(QPainter& painter, const FlatHintLayout& layout, const QString& text,
                   const FlatHintStyle& style);

class FlatHintWindow : public QWidget {
  public:
    explicit FlatHintWindow(FlatHintStyle style);
    // Shows the text for the mouse at the given screen point (see FlatHintPosition).
    void ShowFor(const QPoint& pointer, const QString& text);
    const QString& Text() const { return text_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    FlatHintStyle style_;
    FlatHintLayout layout_;
    QString text_;
};

// From now on the window's controls (and the window) show their tool-tip texts as flat hints in the
// given style. The hint hides when the mouse leaves the control, a key or button is pressed, or after
// a few seconds. The hint window goes when the window does.
void InstallFlatHint(QWidget* window, const FlatHintStyle& style);
// The hint window of a window that has one (for tests and screenshots); null otherwise.
FlatHintWindow* FlatHintOf(QWidget* window);

}  // namespace ui
