/*
 * A flat push button built on QAbstractButton. It paints through PaintFlatButton from Look() and
 * PaintState(), and hands Qt's mouse, key and focus events to system-style handlers such as
 * OnClick, OnMouseDown and OnSelectNext. Hover lives in hovered_ and is coordinated across buttons
 * by HoverTracker, whose timer drops hover when the pointer left unseen. Grouped buttons are
 * checkable: Qt's click goes through nextCheckState into SetDown, which applies the group's rules
 * and raises the siblings. Event dispatch and Click run inside gui::Guarded.
 */
#include "ui/buttons/flat_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTimer>

#include "platform/gui/guard.h"
#include "platform/gui/keys.h"
#include "platform/gui/library_class.h"
#include "platform/gui/registry.h"
#include "platform/gui/shell.h"
#include "ui/buttons/flat_button_group.h"

namespace ui {

// One hover timer for all buttons: created with the first button, destroyed with the last. It corrects
// the hover of the tracked button when the pointer left it without a move event reaching it.
class HoverTracker {
  public:
    static HoverTracker& Get() {
        static HoverTracker tracker;
        return tracker;
    }
    void AddButton() {
        // count_ counts live buttons. The first creates the timer and the last one's RemoveButton
        // deletes it, so Track, which uses the timer, works only while a button exists.
        if (count_++ == 0) {
            timer_ = new QTimer();
            timer_->setInterval(100);
            QObject::connect(timer_, &QTimer::timeout, [this] { Tick(); });
        }
    }
    void RemoveButton(TFlatButton* b) {
        // A button being destroyed stops being tracked. tracked_ is also a QPointer, so Tick does
        // not reach a deleted button.
        if (tracked_ == b) tracked_ = nullptr;
        if (--count_ == 0) {
            delete timer_;
            timer_ = nullptr;
        }
    }
    TFlatButton* Tracked() const { return tracked_; }
    void Track(TFlatButton* b) {
        timer_->stop();
        tracked_ = b;
        timer_->start();
    }
    void Untrack(TFlatButton* b) {
        if (tracked_ != b) return;
        if (timer_) timer_->stop();
        tracked_ = nullptr;
    }

  private:
    void Tick() {
        if (!tracked_) return;
        QWidget* under = QApplication::widgetAt(gui::PointerPosition());
        // If the widget under the pointer is not the tracked button, that button loses hover. This
        // covers a leave event that never arrived.
        if (under != tracked_) tracked_->LoseHover();
    }
    int count_ = 0;
    QTimer* timer_ = nullptr;
    QPointer<TFlatButton> tracked_;
};

TFlatButton* HoverTrackedButton() {
    return HoverTracker::Get().Tracked();
}

namespace {

unsigned ShiftOf(Qt::KeyboardModifiers m) {
    unsigned shift = 0;
    if (m & Qt::ShiftModifier) shift |= gui::ssShift;
    if (m & Qt::AltModifier) shift |= gui::ssAlt;
    if (m & Qt::ControlModifier) shift |= gui::ssCtrl;
    return shift;
}

// The font a widget shows, in the system's terms (its pixel size kept exactly).
gui::Font FontOf(const QFont& q, gui::TColor colour) {
    gui::Font f;
    f.name = q.family();
    if (q.pixelSize() > 0)
        f.height = q.pixelSize();
    else
        f.size = std::max(1, qRound(q.pointSizeF()));
    f.style = (q.bold() ? gui::fsBold : 0u) | (q.italic() ? gui::fsItalic : 0u) |
              (q.underline() ? gui::fsUnderline : 0u) | (q.strikeOut() ? gui::fsStrikeOut : 0u);
    f.color = colour;
    return f;
}

}  // namespace

TFlatButton::TFlatButton(QWidget* parent) : QAbstractButton(parent) {
    gui::SetLibraryClass(this, "TFlatButton");
    HoverTracker::Get().AddButton();
    resize(25, 25);
    // Move events without a held button are needed to start hover. clicked runs Click, so Qt's
    // click paths, a release inside or a Space release, reach the handlers.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the face covers the button (see SetTransparentMode)
    SetTabStop(false);
    connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

TFlatButton::~TFlatButton() {
    HoverTracker::Get().RemoveButton(this);
}

void TFlatButton::Click() {
    // A disabled or hidden button does nothing. OnBeforeClick can veto by clearing its flag, and
    // then no modal result, OnClick or menu follows.
    if (!isEnabled() || !isVisible()) return;
    // The click's handlers are the system's code: what they raise stays here.
    gui::Guarded([this] {
        if (OnBeforeClick) {
            bool clicked = true;
            OnBeforeClick(this, clicked);
            if (!clicked) return;
        }
        // The modal result is set on the top-level window only when the button sits inside one,
        // not when it is a window itself.
        if (parentWidget() && window() != this)
            gui::SetPublishedProperty(window(), "ModalResult", modalResult_);
        if (OnClick) OnClick(this);
        if (popupMenu_) popupMenu_->popup(mapToGlobal(QPoint(0, height())));
    });
}

FlatButtonLook TFlatButton::Look() const {
    FlatButtonLook look = look_;
    // The font is resolved on each call, so a button without its own font shows a change of the
    // widget's font at the next paint.
    look.font = GetFont();
    return look;
}

FlatButtonPaintState TFlatButton::PaintState() const {
    // Disabled wins over checked, and checked over pressed. Hover is passed beside the state, so a
    // button can paint as both pressed and hovered.
    ButtonState state = ButtonState::Up;
    if (!isEnabled())
        state = ButtonState::Disabled;
    else if (isChecked())
        state = ButtonState::Exclusive;
    else if (isDown())
        state = ButtonState::Pressed;
    return {state, hovered_};
}

void TFlatButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    gui::Canvas canvas(p);
    PaintFlatButton(canvas, gui::Rect::FromQRect(rect()), Look(), PaintState());
}

bool TFlatButton::hitButton(const QPoint& pos) const {
    // The last row and column belong to the neighbour: a release one pixel below does not click. A
    // rounded button is hit inside its rounded region only.
    return look_.round > 0 ? mask().contains(pos) : rect().contains(pos);
}

// Qt calls this when a checkable button is clicked. Going through SetDown keeps the group rules,
// so with all-up off a down button stays down.
void TFlatButton::nextCheckState() {
    SetDown(!Down());
}

void TFlatButton::StartHover() {
    HoverTracker& tracker = HoverTracker::Get();
    // Only one button is tracked: the previous one loses hover first. Without an active window no
    // hover starts, though the previous button has already lost it.
    if (TFlatButton* previous = tracker.Tracked(); previous && previous != this) previous->LoseHover();
    if (!QApplication::activeWindow()) return;
    tracker.Track(this);
    if (isEnabled() && !hovered_) {
        hovered_ = true;
        update();
        if (OnMouseEnter) OnMouseEnter(this);
    }
}

void TFlatButton::LoseHover() {
    // A pressed button keeps its hover until release. A focused one keeps hovered_ set, since
    // focus paints as hover, but it is still untracked and reports the leave.
    if (!isEnabled() || !hovered_ || mousePressed_) return;
    if (!hasFocus()) hovered_ = false;
    HoverTracker::Get().Untrack(this);
    update();
    if (OnMouseLeave) OnMouseLeave(this);
}

void TFlatButton::SetHoverFromPointer() {
    bool over = isVisible() && rect().contains(mapFromGlobal(gui::PointerPosition()));
    if (over != hovered_) {
        hovered_ = over;
        update();
    }
}

void TFlatButton::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // OnMouseDown hears every button, even on a disabled button. Only a left press on an enabled
    // button goes on to Qt's handling.
    if (OnMouseDown) OnMouseDown(this, e->button(), ShiftOf(e->modifiers()), p.x(), p.y());
    if (e->button() != Qt::LeftButton || !isEnabled()) {
        e->ignore();
        return;
    }
    QAbstractButton::mousePressEvent(e);
    mousePressed_ = isDown();
    if (mousePressed_ && TakesFocusOnClick()) setFocus(Qt::MouseFocusReason);
}

void TFlatButton::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (OnMouseMove) OnMouseMove(this, ShiftOf(e->modifiers()), p.x(), p.y());
    // Hover also starts from a move, for when the pointer came in without an enter event.
    if (rect().contains(p) && HoverTrackedButton() != this) StartHover();
    QAbstractButton::mouseMoveEvent(e);  // while pressed, down follows the pointer in and out
}

void TFlatButton::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (OnMouseUp) OnMouseUp(this, e->button(), ShiftOf(e->modifiers()), p.x(), p.y());
    // A release without this button's own left press is passed on.
    if (e->button() != Qt::LeftButton || !mousePressed_) {
        e->ignore();
        return;
    }
    // mousePressed_ is cleared before LoseHover, which keeps hover while pressed. inside is taken
    // before Qt's release handler runs the click.
    mousePressed_ = false;
    const bool inside = hitButton(p);
    // An ungrouped button drops hover before the click and takes it back from the pointer
    // afterwards.
    if (GroupIndex() == 0) hovered_ = false;
    QAbstractButton::mouseReleaseEvent(e);  // inside: the click, which toggles a grouped button first
    if (!inside) LoseHover();
    SetHoverFromPointer();
}

void TFlatButton::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends a double click in place of the second press. OnDblClick fires only for a down
    // button, and only grouped buttons can be down. The event is then handled as a press so the
    // second click still clicks.
    if (Down() && OnDblClick) OnDblClick(this);
    mousePressEvent(e);
}

void TFlatButton::enterEvent(QEnterEvent* e) {
    QAbstractButton::enterEvent(e);
    if (HoverTrackedButton() != this) StartHover();
}

void TFlatButton::leaveEvent(QEvent* e) {
    QAbstractButton::leaveEvent(e);
    LoseHover();
}

bool TFlatButton::PreviewKey(QKeyEvent* e) {
    gui::KeyInfo k = gui::TranslateKey(*e);
    // Left and Right are always consumed, with or without a handler.
    if (k.key == gui::VK_LEFT || k.key == gui::VK_RIGHT) {
        if (OnLeftRightKeyPressed) OnLeftRightKeyPressed(this, k.key == gui::VK_RIGHT);
        return true;
    }
    if (k.key == gui::VK_UP || k.key == gui::VK_DOWN) {
        auto& handler = k.key == gui::VK_UP ? OnUp : OnDown;
        // Up and Down are consumed only when their handler clears accept. Without a handler they
        // go on.
        if (!handler) return false;
        bool accept = true;
        handler(this, accept);
        return !accept;
    }
    // Keys from '0' to 'Z' are reported to OnAlpha but not consumed.
    if (k.key >= 48 && k.key <= 90 && OnAlpha) OnAlpha(this, k.key);
    return false;
}

bool TFlatButton::event(QEvent* e) {
    bool handled = false;
    // If the guarded code raises, handled stays false.
    gui::Guarded([&] { handled = DispatchEvent(e); });
    return handled;
}

bool TFlatButton::DispatchEvent(QEvent* e) {
    switch (e->type()) {
        case QEvent::KeyPress:
            if (PreviewKey(static_cast<QKeyEvent*>(e))) {
                e->accept();
                return true;
            }
            break;
        case QEvent::Shortcut:
            // The caption's accelerator (Alt + the letter after "&").
            if (focusPolicy() != Qt::NoFocus && isEnabled() && isVisible()) {
                if (groupIndex_ != 0) SetDown(true);
                Click();
            }
            return true;
        default:
            break;
    }
    return QAbstractButton::event(e);
}

void TFlatButton::keyPressEvent(QKeyEvent* e) {
    gui::KeyInfo k = gui::TranslateKey(*e);
    switch (k.key) {
        case gui::VK_RETURN:
            // Return moves focus forward and Shift+Return back. Escape goes on to the parents.
            // Backspace moves focus back and is then reported and passed on like other keys.
            SelectNext(!(k.shift & gui::ssShift), k.key);
            e->accept();
            return;
        case gui::VK_ESCAPE:
            e->ignore();
            return;
        case gui::VK_BACK:
            SelectNext(false, k.key);
            break;
        case gui::VK_SPACE:
            QAbstractButton::keyPressEvent(e);  // down until Space is released, which clicks
            ReportKey(k.key);
            e->accept();
            return;
        default:
            break;
    }
    ReportKey(k.key);
    e->ignore();
}

void TFlatButton::ReportKey(int key) {
    // The handler gets no source or destination and may name one. Focus moves there when it
    // accepts and the widget takes focus.
    if (!OnSelectNext) return;
    QWidget* source = nullptr;
    QWidget* dest = nullptr;
    bool accept = true;
    OnSelectNext(source, dest, key, accept);
    if (accept && dest && dest->focusPolicy() != Qt::NoFocus) dest->setFocus(Qt::OtherFocusReason);
}

void TFlatButton::keyReleaseEvent(QKeyEvent* e) {
    QAbstractButton::keyReleaseEvent(e);
}

void TFlatButton::SelectNext(bool forward, int charCode) {
    QWidget* owner = window();
    if (!owner || owner == this) return;
    std::vector<QWidget*> order;
    // The candidates are this window's enabled, visible widgets with Tab focus, in focus-chain
    // order.
    for (QWidget* w = owner->nextInFocusChain(); w && w != owner; w = w->nextInFocusChain()) {
        if (owner->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible())
            order.push_back(w);
    }
    if (order.empty()) return;
    const int n = static_cast<int>(order.size());
    auto it = std::find(order.begin(), order.end(), this);
    // When the button is not a candidate, forward picks the first stop and backward the last. With
    // three stops, going back from index 0 gives ((0 - 1) % 3 + 3) % 3, which is 2.
    const int start = it != order.end() ? static_cast<int>(it - order.begin()) : (forward ? n - 1 : 0);
    // Wrapping around, the button itself is the destination when it is the only tab stop.
    QWidget* dest = order[((start + (forward ? 1 : -1)) % n + n) % n];
    if (!dest) return;
    QWidget* source = this;
    bool accept = true;
    // OnSelectNext may change the destination or refuse the move.
    if (OnSelectNext) OnSelectNext(source, dest, charCode, accept);
    if (accept && dest) dest->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void TFlatButton::focusInEvent(QFocusEvent* e) {
    QAbstractButton::focusInEvent(e);
    // Focus paints as hover on an enabled button.
    if (isEnabled()) {
        focused_ = true;
        hovered_ = true;
        update();
    }
}

void TFlatButton::focusOutEvent(QFocusEvent* e) {
    QAbstractButton::focusOutEvent(e);
    focused_ = false;
    // LoseHover clears hovered_ only when hasFocus() is false.
    LoseHover();
}

void TFlatButton::changeEvent(QEvent* e) {
    QAbstractButton::changeEvent(e);
    // Disabling drops hover, the press and tracking, then sets hover from the pointer's real
    // position.
    if (e->type() == QEvent::EnabledChange && !isEnabled()) {
        hovered_ = false;
        mousePressed_ = false;
        HoverTracker::Get().Untrack(this);
        SetHoverFromPointer();
        update();
    } else if (e->type() == QEvent::PaletteChange && useAdvColors_) {
        RecalcAdvColors();
    } else if (e->type() == QEvent::FontChange && !ownFont_) {
        update();
    }
}

void TFlatButton::resizeEvent(QResizeEvent* e) {
    QAbstractButton::resizeEvent(e);
    // The rounded mask depends on the size. A transparent button repaints after a resize or a move
    // because what shows through it changes.
    UpdateRegion();
    if (look_.transparentMode != tmNone) update();
}

void TFlatButton::moveEvent(QMoveEvent* e) {
    QAbstractButton::moveEvent(e);
    if (look_.transparentMode != tmNone) update();
}

void TFlatButton::UpdateRegion() {
    if (look_.round <= 0) {
        clearMask();
        return;
    }
    QPainterPath path;
    // round is a diameter, so 10 gives corners of radius 5.
    path.addRoundedRect(QRectF(0, 0, width(), height()), look_.round / 2.0, look_.round / 2.0);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TFlatButton::RecalcAdvColors() {
    // The focused, down and border colours are derived from the base colour by the three steps,
    // and the current values go in too.
    DerivedColors now = DeriveColors(look_.color, advFocused_, advDown_, advBorder_,
                                     {look_.colorFocused, look_.colorDown, look_.colorBorder});
    look_.colorFocused = now.focused;
    look_.colorDown = now.down;
    look_.colorBorder = now.border;
    update();
}

void TFlatButton::SetCaption(const QString& caption) {
    look_.caption = caption;
    setText(caption);  // registers the accelerator
    update();
}

void TFlatButton::SetGlyph(const QImage& strip) {
    look_.glyph = strip;
    look_.numGlyphs = NumGlyphsForStrip(strip.size(), look_.numGlyphs);
    update();
}

void TFlatButton::SetNumGlyphs(int n) {
    // Out-of-range values here and in SetLayout and SetMargin are clamped: 1 to 4 glyphs, layouts
    // 0 to 3, margin -1 and up.
    look_.numGlyphs = std::clamp(n, 1, 4);
    update();
}

void TFlatButton::SetLayout(int layout) {
    look_.layout = static_cast<TButtonLayout>(std::clamp(layout, 0, 3));
    update();
}

void TFlatButton::SetMargin(int margin) {
    look_.margin = std::max(-1, margin);
    update();
}

void TFlatButton::SetSpacing(int spacing) {
    look_.spacing = spacing;
    update();
}

void TFlatButton::SetColor(gui::TColor c) {
    look_.color = c;
    if (useAdvColors_) RecalcAdvColors();
    update();
}

void TFlatButton::SetColorFocused(gui::TColor c) {
    look_.colorFocused = c;
    update();
}
void TFlatButton::SetColorDown(gui::TColor c) {
    look_.colorDown = c;
    update();
}
void TFlatButton::SetColorBorder(gui::TColor c) {
    look_.colorBorder = c;
    update();
}
void TFlatButton::SetColorHighLight(gui::TColor c) {
    look_.colorHighLight = c;
    update();
}
void TFlatButton::SetColorShadow(gui::TColor c) {
    look_.colorShadow = c;
    update();
}

void TFlatButton::SetUseAdvColors(bool on) {
    useAdvColors_ = on;
    // Turning advanced colours off leaves the derived colours as they were.
    parentColor_ = on;
    if (on) RecalcAdvColors();
}

void TFlatButton::SetAdvColorFocused(int step) {
    // Steps are clamped to 0..100 and take effect only while advanced colours are on.
    advFocused_ = std::clamp(step, 0, 100);
    if (useAdvColors_) RecalcAdvColors();
}
void TFlatButton::SetAdvColorDown(int step) {
    advDown_ = std::clamp(step, 0, 100);
    if (useAdvColors_) RecalcAdvColors();
}
void TFlatButton::SetAdvColorBorder(int step) {
    advBorder_ = std::clamp(step, 0, 100);
    if (useAdvColors_) RecalcAdvColors();
}

void TFlatButton::SetTransparentMode(int mode) {
    look_.transparentMode = static_cast<TTransparentMode>(std::clamp(mode, 0, 2));
    // Where the face is left out, the parent's picture shows through the button.
    setAttribute(Qt::WA_OpaquePaintEvent, look_.transparentMode == tmNone);
    update();
}

void TFlatButton::SetGroupIndex(int index) {
    groupIndex_ = index;
    setCheckable(index != 0);  // raises the button when the group index goes
    update();
}

void TFlatButton::SetDown(bool value) {
    if (groupIndex_ == 0) value = false;
    // A down button of a group without all-up cannot be raised, only replaced.
    if (value == Down() || (Down() && !allowAllUp_)) return;
    setChecked(value);
    // Only putting a button down raises its siblings.
    if (value) RaiseGroupSiblings(*this);
    update();
}

void TFlatButton::SetDefault(bool on) {
    look_.isDefault = on;
    update();
}

void TFlatButton::SetVKKey(const QString& key) {
    look_.vkKey = key;
    update();
}

void TFlatButton::SetRound(int diameter) {
    look_.round = std::max(0, diameter);
    UpdateRegion();
    update();
}

void TFlatButton::SetTabStop(bool on) {
    tabStop_ = on;
    // A button that takes focus on click gets StrongFocus as a tab stop and ClickFocus otherwise;
    // SelectNext skips the ClickFocus ones. Any other button takes no focus.
    if (TakesFocusOnClick())
        setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
    else
        setFocusPolicy(Qt::NoFocus);
}

void TFlatButton::SetFont(const gui::Font& font) {
    look_.font = font;
    ownFont_ = true;
    update();
}

gui::Font TFlatButton::GetFont() const {
    // Without an own font, the widget's font is used and only the colour comes from look_.
    return ownFont_ ? look_.font : FontOf(font(), look_.font.color);
}

void TFlatButton::SetParentFont(bool on) {
    ownFont_ = !on;
    update();
}

}  // namespace ui
