/*
 * Draws a framed popup and lets the user move it by its caption bar or size it by its grip corner.
 * `frame_` decides the hit zone of a press. `BeginDrag` creates the `Drag` state, grabs the mouse
 * and sets the file-wide move flag. Mouse moves go to `UpdateDrag`, which only moves a rubber-band
 * outline and a live label. `EndDrag` applies the last outline on a left release and discards it
 * on a second press, on Escape or on destruction. While a drag runs, every key except Escape is
 * swallowed; otherwise Ctrl+arrows move a popup that has the caption flag.
 */
#include "gridcontrol/popups/clip_popup.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QRubberBand>

#include "platform/gui/color.h"

namespace gridcontrol {

namespace {

// Shared by all popups in the process: `BeginDrag` sets it, `EndDrag` clears it, and
// `PopupMoveInProgress` reads it.
bool moveInProgress = false;

// The label beside the outline: a small popup with the position or size.
class DragLabel : public TI_PopupWindow {
  public:
    // The label is drawn near the outline's corner; it lets mouse input pass through to what lies
    // beneath it.
    DragLabel() { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void SetText(const QString& text) {
        text_ = text;
        QFontMetrics m(font());
        // Adds 8 pixels to the text width and 4 to the text height. For example, an advance of 50
        // and a font height of 13 give a 58 x 17 label.
        resize(m.horizontalAdvance(text) + 8, m.height() + 4);
        update();
    }
    const QString& Text() const { return text_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), gui::ToQColor(15728639));
        p.setPen(Qt::black);
        // Shrinking by one pixel keeps the 1-pixel frame's right and bottom lines on the widget's
        // last pixels instead of one pixel outside.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

  private:
    QString text_;
};

}  // namespace

// Exists only between `BeginDrag` and `EndDrag`, so its presence is what `Dragging` reports.
// `start` is the global press point, `from` is the geometry at the press, and `now` is the last
// computed rectangle.
struct TI_ClipPopup::Drag {
    bool sizing = false;
    QPoint start;
    gui::Rect from;
    gui::Rect now;
    QRubberBand outline{QRubberBand::Rectangle};
    DragLabel label;
};

bool PopupMoveInProgress() {
    return moveInProgress;
}

TI_ClipPopup::TI_ClipPopup(QWidget* anchor) : TI_PopupWindow(anchor) {
    setMouseTracking(true);
}

TI_ClipPopup::~TI_ClipPopup() {
    // Releases the grab and clears the shared flag without moving the popup.
    if (drag_) EndDrag(false);
}

void TI_ClipPopup::SetFlags(int flags) {
    frame_.flags = flags;
    update();
}

void TI_ClipPopup::SetBorderKind(int kind) {
    frame_.borderKind = kind;
    update();
}

bool TI_ClipPopup::BeginDrag(QPoint windowPos, QPoint globalPos) {
    HitZone zone = frame_.ZoneAt(windowPos, width(), height());
    // A press in the client area, the border or the plain grip strip returns false, so
    // `mousePressEvent` hands it to the base class.
    if (zone != HitZone::Move && zone != HitZone::Size) return false;
    drag_ = std::make_unique<Drag>();
    drag_->sizing = zone == HitZone::Size;
    drag_->start = globalPos;
    // Both rectangles start at the current geometry, so a drag with no mouse offset gives back the
    // same bounds.
    drag_->from = drag_->now = gui::Rect::FromQRect(geometry());
    moveInProgress = true;
    // With the grab, moves and the release reach this popup even when the cursor leaves it.
    grabMouse();
    drag_->outline.setGeometry(drag_->now.ToQRect());
    drag_->outline.show();
    // Called with the start point, so the offset is zero and the label shows the initial position
    // or size at once.
    UpdateDrag(globalPos);
    return true;
}

QString TI_ClipPopup::DragLabelText() const {
    return drag_ ? drag_->label.Text() : QString();
}

void TI_ClipPopup::UpdateDrag(QPoint globalPos) {
    // For example, from (100,50)-(300,150), start (120,60) and now (130,40) give an offset of
    // (10,-20). Moving gives (110,30)-(310,130) and the label "110, 30". Sizing keeps left and top
    // and gives right 310 and bottom 130.
    drag_->now = DraggedRect(drag_->from, drag_->start, globalPos, drag_->sizing);
    const gui::Rect& r = drag_->now;
    drag_->outline.setGeometry(r.ToQRect());
    drag_->label.SetText(drag_->sizing ? QString::asprintf("%d x %d", r.Width(), r.Height())
                                       : QString::asprintf("%d, %d", r.left, r.top));
    // Places the label 4 pixels inside the outline's top-left corner.
    drag_->label.move(r.left + 4, r.top + 4);
    drag_->label.show();
}

// Accepting keeps the popup where it was put: its placement kind becomes 0.
void TI_ClipPopup::EndDrag(bool accept) {
    // Taking ownership first makes `Dragging` false at once but keeps `drag->now` readable. The
    // outline and label are destroyed when this function returns, on both paths.
    std::unique_ptr<Drag> drag = std::move(drag_);
    releaseMouse();
    moveInProgress = false;
    // The popup itself never moved during the drag, so refusing leaves its geometry as it was.
    if (!accept) return;
    SetPlacementKind(0);
    // Applies the rectangle from the last move event; the release position is not processed again.
    SetBounds(drag->now);
}

void TI_ClipPopup::KeyDown(gui::KeyInfo& key) {
    // Tests the caption flag, not `TopMargin`, so Ctrl+arrows also move a popup whose border kind
    // gives its caption no room.
    if (!(frame_.flags & kCaptionBar) || !(key.shift & gui::ssCtrl)) return;
    QPoint step;
    switch (key.key) {
        case gui::VK_LEFT:
            step = {-10, 0};
            break;
        case gui::VK_RIGHT:
            step = {10, 0};
            break;
        case gui::VK_UP:
            step = {0, -10};
            break;
        case gui::VK_DOWN:
            step = {0, 10};
            break;
        default:
            return;
    }
    move(pos() + step);
    // A zeroed key tells `keyPressEvent` that the key was taken, so it is not passed to the base
    // class.
    key.key = 0;
}

void TI_ClipPopup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintFrame(p);
}

// A black line, or a sunken-raised edge; the caption bar as a small active caption with a gradient; the
// size grip strip in button face.
void TI_ClipPopup::PaintFrame(QPainter& p) const {
    const QRect all = rect();
    if (frame_.borderKind == 1) {
        p.setPen(Qt::black);
        p.drawRect(all.adjusted(0, 0, -1, -1));
    } else if (frame_.borderKind == 2) {
        const QColor light = gui::ToQColor(gui::clBtnHighlight), shadow = gui::ToQColor(gui::clBtnShadow);
        const QColor face = gui::ToQColor(gui::clBtnFace);
        auto edge = [&p](QRect r, QColor topLeft, QColor bottomRight) {
            p.setPen(topLeft);
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(bottomRight);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
        };
        // The outer ring is face and black and the inner ring is highlight and shadow, which makes
        // the two-pixel edge that `BorderWidth` reserves for kind 2.
        edge(all, face, Qt::black);
        edge(all.adjusted(1, 1, -1, -1), light, shadow);
    }
    // `TopMargin` is nonzero only with the caption flag and border kind 2.
    if (frame_.TopMargin() > 0) {
        QRect caption = frame_.CaptionRect(width()).ToQRect();
        QLinearGradient g(caption.topLeft(), caption.topRight());
        g.setColorAt(0, QColor(10, 36, 106));
        g.setColorAt(1, QColor(166, 202, 240));
        p.fillRect(caption, g);
        p.setPen(Qt::white);
        p.drawText(caption.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, windowTitle());
    }
    if (frame_.BottomMargin() > 0) {
        const int b = frame_.BorderWidth();
        // Uses the same 13-pixel strip that `ZoneAt` tests. For example, width 200, height 100 and
        // b 2 give x 2..197 and y 85..97.
        p.fillRect(QRect(b, height() - b - 13, width() - 2 * b, 13), gui::ToQColor(gui::clBtnFace));
    }
}

void TI_ClipPopup::mousePressEvent(QMouseEvent* e) {
    if (drag_) return EndDrag(false);  // a second press ends the drag without accepting
    // Only the left button can start a drag; a press outside the caption or grip corner falls
    // through to the base class.
    if (e->button() == Qt::LeftButton && BeginDrag(e->position().toPoint(), e->globalPosition().toPoint()))
        return;
    TI_PopupWindow::mousePressEvent(e);
}

void TI_ClipPopup::mouseMoveEvent(QMouseEvent* e) {
    if (drag_) return UpdateDrag(e->globalPosition().toPoint());
    HitZone zone = frame_.ZoneAt(e->position().toPoint(), width(), height());
    // The diagonal cursor appears only over the 14-pixel grip corner.
    setCursor(zone == HitZone::Size ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
    TI_PopupWindow::mouseMoveEvent(e);
}

void TI_ClipPopup::mouseReleaseEvent(QMouseEvent* e) {
    // Releases of other buttons go to the base class even during a drag.
    if (drag_ && e->button() == Qt::LeftButton) return EndDrag(true);
    TI_PopupWindow::mouseReleaseEvent(e);
}

void TI_ClipPopup::keyPressEvent(QKeyEvent* e) {
    gui::KeyInfo key = gui::TranslateKey(*e);
    if (drag_) {
        if (key.key == gui::VK_ESCAPE) EndDrag(false);
        return;  // other keys are swallowed while dragging
    }
    const bool hadCode = key.key != 0;
    KeyDown(key);
    // A key with no translated code passes on. A key with a code passes on only if `KeyDown` left
    // it nonzero.
    if (!hadCode || key.key != 0) TI_PopupWindow::keyPressEvent(e);
}

void TI_ClipPopup::keyReleaseEvent(QKeyEvent* e) {
    if (drag_) {
        // Checks the raw Qt key, not the translated one. Whichever of press or release comes first
        // ends the drag; the other then finds no drag and reaches the base class.
        if (e->key() == Qt::Key_Escape) EndDrag(false);
        return;
    }
    TI_PopupWindow::keyReleaseEvent(e);
}

}  // namespace gridcontrol
