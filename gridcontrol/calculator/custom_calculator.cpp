/*
 * Joins the engine, key map, layout and painter into one popup widget. Clicks, keys and
 * accelerators all end in Press, which sends OK and Cancel to OnResult and every other button to
 * the engine. After an engine button it repaints the display, and also the memory box when the
 * marker changed. The mouse code tracks a hot index under the pointer and a pressed index, and
 * clicks a button only when the release lands on the same button as the press. The layout is
 * computed once in the constructor from the font's metrics.
 */
#include "gridcontrol/calculator/custom_calculator.h"

#include <QMouseEvent>
#include <QPainter>

#include "gridcontrol/calculator/calculator_keys.h"
#include "gridcontrol/calculator/calculator_painter.h"
#include "gridcontrol/popups/popup_placement.h"
#include "platform/gui/color.h"
#include "platform/gui/text.h"

namespace gridcontrol {

namespace {

constexpr gui::TColor kCalculatorColor = 15728639;

QFont CalculatorFont() {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    return f;
}

}  // namespace

TI_CustomCalculator::TI_CustomCalculator(QWidget* owner, const numbers::NumberSettings& settings)
    : TI_ClipPopup(owner),
      engine_(settings),
      separator_(QChar::fromLatin1(settings.DecimalSeparator)),
      font_(CalculatorFont()) {
    SetFlags(kCaptionBar);
    SetBorderKind(2);
    SetPlacementKind(kPlaceBelowRight);
    setFont(font_);
    QFontMetrics m(font_);
    // The frame's border width and top margin feed the layout, so the flags and border kind must
    // be set first.
    layout_ = LayOutCalculator(m.horizontalAdvance(QStringLiteral("sqrt")), m.height(), Frame().BorderWidth(),
                               Frame().TopMargin());
    resize(layout_.width, layout_.height);
    setAutoFillBackground(false);
}

void TI_CustomCalculator::SetDisplayText(const std::string& text) {
    engine_.SetDisplay(text);
    update(layout_.display.ToQRect());
}

void TI_CustomCalculator::Press(CalcButton button) {
    if (button == CalcButton::Ok || button == CalcButton::Cancel) {
        // The result is never handed to the edit while the calculator is in error.
        bool accept = button == CalcButton::Ok && engine_.CanHandBack();
        // An OK that cannot hand back does nothing at all: no callback is made, and the popup
        // stays as it is.
        if (button == CalcButton::Ok && !accept) return;
        if (OnResult) OnResult(accept);
        return;
    }
    // The marker is read before the press so that the memory box is repainted only when it
    // changes.
    bool marker = engine_.MemoryMarker();
    engine_.Press(button);
    update(layout_.display.ToQRect());
    if (marker != engine_.MemoryMarker()) update(layout_.memoryBox.ToQRect());
}

void TI_CustomCalculator::KeyDown(gui::KeyInfo& key) {
    // A key the window system has no code for may still type a character ("%" and the like).
    const bool hadCode = key.key != 0;
    TI_ClipPopup::KeyDown(key);
    // A key whose code the base popup cleared is taken; a key that arrived with code 0 goes on, so
    // its typed character can still be looked up.
    if (hadCode && key.key == 0) return;
    if (key.shift & gui::ssAlt) {
        // Alt keys only go to the accelerators, with the key code taken as the character, so Alt+O
        // gives OK; the key is marked handled only when one matched.
        if (DialogChar(QChar(key.key))) key.key = 0;
        return;
    }
    if (auto button = CalculatorButtonForKey(key.key, key.shift, key.ch)) {
        // Clearing the code marks the key handled for the caller before the button is pressed.
        key.key = 0;
        Press(*button);
    }
}

bool TI_CustomCalculator::DialogChar(QChar ch) {
    auto button = CalculatorButtonForAccelerator(ch);
    if (!button) return false;
    Press(*button);
    return true;
}

void TI_CustomCalculator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), gui::ToQColor(kCalculatorColor));
    PaintFrame(p);
    CalculatorView view;
    view.display = gui::ToQString(engine_.Display());
    view.memoryMarker = engine_.MemoryMarker();
    view.separator = separator_;
    view.hotButton = hot_;
    view.pressedButton = pressed_;
    PaintCalculator(p, layout_, view, font_);
}

void TI_CustomCalculator::SetHot(int index) {
    if (index == hot_) return;
    // Both the old and the new hot button are repainted, since both frames change.
    if (hot_ >= 0) update(layout_.buttons[hot_].ToQRect());
    hot_ = index;
    if (hot_ >= 0) update(layout_.buttons[hot_].ToQRect());
}

void TI_CustomCalculator::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // Any press that is not a left click on a button, including one while dragging, goes to the
    // framed popup's handler.
    int index = e->button() == Qt::LeftButton && !Dragging() ? layout_.ButtonAt(at.x(), at.y()) : -1;
    if (index < 0) return TI_ClipPopup::mousePressEvent(e);
    pressed_ = index;
    update(layout_.buttons[index].ToQRect());
}

void TI_CustomCalculator::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (!Dragging()) SetHot(layout_.ButtonAt(at.x(), at.y()));
    TI_ClipPopup::mouseMoveEvent(e);
}

void TI_CustomCalculator::mouseReleaseEvent(QMouseEvent* e) {
    // A release with no press started on a button belongs to the framed popup.
    if (pressed_ < 0) return TI_ClipPopup::mouseReleaseEvent(e);
    const int index = pressed_;
    pressed_ = -1;
    update(layout_.buttons[index].ToQRect());
    const QPoint at = e->position().toPoint();
    // Releasing off the pressed button cancels the click; pressed_ is already cleared, so Press
    // sees no button held.
    if (layout_.ButtonAt(at.x(), at.y()) == index) Press(kCalculatorButtons[index].button);
}

void TI_CustomCalculator::leaveEvent(QEvent* e) {
    SetHot(-1);
    TI_ClipPopup::leaveEvent(e);
}

// Showing resets the buttons' states.
void TI_CustomCalculator::showEvent(QShowEvent* e) {
    // Both indexes are reset without repainting, since showing paints the whole window anyway.
    hot_ = pressed_ = -1;
    TI_ClipPopup::showEvent(e);
}

}  // namespace gridcontrol
