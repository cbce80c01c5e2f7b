/*
 * Sizes the pane next to a horizontal bar while it is dragged. A left press records the pointer's
 * global y. Each move passes the difference to DragBy, which clamps the new height through
 * SplitterNeighbourSize, and then advances lastY_ by what the pane actually changed. SetNeighbours
 * must come first; until then a drag does nothing.
 */
#include "ui/splitter/splitter_x.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/gui/canvas.h"
#include "platform/gui/guard.h"
#include "platform/gui/library_class.h"

namespace ui {

int SplitterNeighbourSize(int neighbourSize, int delta, int minSize, int farSideSpare) {
    // Only growth is capped by the spare, and a negative spare counts as zero; shrinking is
    // floored by minSize alone. With size 100, minSize 30 and spare 25, a delta of 40 gives 125
    // and a delta of -90 gives 30.
    const int grown = std::min(delta, std::max(0, farSideSpare));
    return std::max(minSize, neighbourSize + grown);
}

SplitterGrip SplitterGripSpan(int length) {
    // With length 200 the middle is 100 and the reach is 40, giving 60 to 140. From length 250
    // upward the reach stays at 50.
    const int middle = length / 2, reach = std::min(50, length / 5);
    return {middle - reach, middle + reach};
}

TSplitterX::TSplitterX(QWidget* parent, Side side) : QWidget(parent), side_(side) {
    gui::SetLibraryClass(this, "TSplitter");
    gui::SetLibraryClass(this, "TSplitterX");
    setFixedHeight(5);
    setCursor(Qt::SplitVCursor);
}

void TSplitterX::SetColor(gui::TColor c) {
    color_ = c;
    update();
}

void TSplitterX::SetNeighbours(QWidget* resized, QWidget* farSide) {
    resized_ = resized;
    farSide_ = farSide;
}

void TSplitterX::DragBy(int delta) {
    if (!resized_ || delta == 0) return;
    // Dragging a top bar down grows the pane above it; dragging a bottom bar down shrinks the pane below.
    const int grow = side_ == Side::Top ? delta : -delta;
    // With no far-side control the spare is 0, so a drag can shrink the pane but never grow it.
    const int spare = farSide_ ? farSide_->height() - farSide_->minimumHeight() : 0;
    resized_->setFixedHeight(SplitterNeighbourSize(resized_->height(), grow, minSize_, spare));
}

void TSplitterX::paintEvent(QPaintEvent*) {
    gui::Guarded([&] {
        QPainter painter(this);
        gui::Canvas canvas(painter);
        const gui::Rect r = gui::Rect::FromQRect(rect());
        canvas.FillRect(r, color_);
        canvas.SetPen(gui::RGB(248, 248, 248));
        canvas.LineTo(r.left, r.top, r.right, r.top);
        const SplitterGrip grip = SplitterGripSpan(r.Width());
        canvas.FrameRect({grip.from, r.top + 1, grip.to, r.bottom - 1}, gui::RGB(128, 128, 128));
    });
}

void TSplitterX::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    // Global coordinates are used so that the reference point does not shift when the bar moves
    // along with the resized pane.
    lastY_ = event->globalPosition().toPoint().y();
}

void TSplitterX::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    gui::Guarded([&] {
        const int y = event->globalPosition().toPoint().y();
        const int before = resized_ ? resized_->height() : 0;
        DragBy(y - lastY_);
        // Only the part of the movement the panes followed counts, so the bar stays under the pointer.
        const int moved = resized_ ? resized_->height() - before : 0;
        // A bottom bar grows its pane when the pointer moves up, so the pane's gain is subtracted
        // from lastY_.
        lastY_ += side_ == Side::Top ? moved : -moved;
    });
}

void TSplitterX::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}

}  // namespace ui
