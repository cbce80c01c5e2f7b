#include "gridcontrol/popups/message_window.h"

#include <QPainter>
#include <QPainterPath>

#include "gridcontrol/popups/directive_text_draw.h"
#include "gridcontrol/popups/popup_placement.h"
#include "platform/gui/color.h"
#include "platform/gui/window_message.h"

namespace gridcontrol {

namespace {

constexpr gui::TColor kHintColor = 15728639;
const QSize kIconSize(16, 16);

QFont HintFont(const QFont& windowFont) {
    QFont f = windowFont;
    f.setPointSize(8);
    return f;
}

// The invalid-value icon: a red disc with a white exclamation mark.
void PaintInvalidValueIcon(QPainter& p, const QRect& r) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 0, 0));
    p.drawEllipse(r.adjusted(0, 0, -1, -1));
    p.fillRect(QRect(r.center().x() - 1, r.top() + 3, 2, 7), Qt::white);
    p.fillRect(QRect(r.center().x() - 1, r.top() + 11, 2, 2), Qt::white);
    p.setRenderHint(QPainter::Antialiasing, false);
}

QPainterPath Outline(const MessageWindowLayout& l, int shape) {
    QPainterPath path;
    if (shape == kShapeRectangle) {
        path.addRect(l.body.ToQRect());
        return path;
    }
    path.addRoundedRect(QRectF(l.body.ToQRect()), kHintCornerRadius, kHintCornerRadius);
    if (!l.tail.isEmpty()) {
        QPainterPath tail;
        tail.addPolygon(QPolygonF(l.tail));
        tail.closeSubpath();
        path = path.united(tail);
    }
    return path;
}

}  // namespace

TI_MessageWindow::TI_MessageWindow(QWidget* anchor) : TI_PopupWindow(anchor) {
    // Without buttons all mouse input falls through to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setWindowFlag(Qt::WindowTransparentForInput);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TI_MessageWindow::Expired);
    Relayout(0);
}

void TI_MessageWindow::SetKind(int kind) {
    kind_ = kind;
    Relayout(PlacementResult());
}

void TI_MessageWindow::SetShape(int shape) {
    shape_ = shape;
    Relayout(PlacementResult());
}

void TI_MessageWindow::SetText(const QString& text) {
    text_ = text;
    Relayout(PlacementResult());
}

void TI_MessageWindow::SetLayoutLocked(bool locked) {
    locked_ = locked;
    if (!locked) Relayout(PlacementResult());
}

void TI_MessageWindow::Relayout(int placementResult) {
    if (locked_) return;
    DirectiveTextStyle style;
    style.font = HintFont(font());
    const QSize textSize = DrawDirectiveText(nullptr, {}, text_, style);
    const QSize icon = kind_ == kHintInvalidValue ? kIconSize : QSize();
    layout_ = LayOutMessageWindow(textSize, shape_, icon, margins_, placementResult);
    resize(layout_.window);
    if (shape_ != kShapeRectangle) setMask(QRegion(Outline(layout_, shape_).toFillPolygon().toPolygon()));
    update();
}

// The balloon is laid out with its tail on the left first; moved left, its tail goes to the right; moved
// up above the anchor it has none and is shorter, so it is placed once more at its final size.
void TI_MessageWindow::ShowPopup() {
    Relayout(0);
    SetBounds(
        gui::Rect::FromSize(Bounds().left, Bounds().top, layout_.window.width(), layout_.window.height()));
    TI_PopupWindow::ShowPopup();
    if (shape_ == kShapeBalloon && PlacementResult() != 0) {
        Relayout(PlacementResult());  // the tail on the right, or none
        if (PlacementResult() & kFitMovedUp) TI_PopupWindow::ShowPopup();
    }
    if (timerOn_) timer_.start(displayTime_);
}

void TI_MessageWindow::HidePopup() {
    timer_.stop();
    TI_PopupWindow::HidePopup();
}

// The anchor frees the window on the hide request. The request is posted, never sent: the window must
// not be deleted while its own timer callback is still running.
void TI_MessageWindow::Expired() {
    timer_.stop();
    if (Anchor()) {
        gui::PostWindowMessage(Anchor(), kHintMessage, 0);
        return;
    }
    HidePopup();
}

void TI_MessageWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (shape_ == kShapeRectangle) {
        p.fillRect(rect(), gui::ToQColor(kHintColor));  // a thin sunken-raised edge
        const QRect r = rect();                         // right() and bottom() are the last pixels
        p.setPen(gui::ToQColor(gui::clBtnShadow));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(gui::ToQColor(gui::clBtnHighlight));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    } else {  // only the shape is painted: the window region cuts the rest away on screen
        const QPainterPath outline = Outline(layout_, shape_);
        p.fillPath(outline, gui::ToQColor(kHintColor));
        p.setPen(gui::ToQColor(gui::clBtnShadow));
        p.drawPath(outline.translated(0.5, 0.5));
    }
    if (!layout_.icon.IsEmpty()) PaintInvalidValueIcon(p, layout_.icon.ToQRect());
    DirectiveTextStyle style;
    style.font = HintFont(font());
    style.color = Qt::black;
    DrawDirectiveText(&p, layout_.text.ToQRect(), text_, style);
}

}  // namespace gridcontrol
