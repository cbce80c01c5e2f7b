// The grid's mouse, wheel and focus handling: a press closes the editor, takes the focus and then sizes a
// line, starts a row or column move or moves the cursor; moves follow the pointer with a drag image and the
// red indicator; the wheel walks the cursor one row per notch.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <functional>

#include "gridcontrol/control/custom_grid.h"
#include "gridcontrol/control/grid_painting.h"
#include "platform/gui/guard.h"

namespace {

constexpr int kWheelNotch = 120;
constexpr int kRowDragImageWidth = 250;

// Hands the wheel turns of the grid's scroll bar to the grid, so that a turn over the bar walks the cursor
// as a turn over the cells does, and the bar never moves on its own.
class WheelToGrid : public QObject {
  public:
    WheelToGrid(std::function<void(int)> turn, QObject* parent) : QObject(parent), turn_(std::move(turn)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        turn_(static_cast<QWheelEvent*>(event)->angleDelta().y());
        event->accept();
        return true;
    }

  private:
    std::function<void(int)> turn_;
};

}  // namespace

void T_CustomGrid::SetUpMouse() {
    viewport()->setMouseTracking(true);  // the split cursors follow the pointer over the sizing lines
    verticalScrollBar()->installEventFilter(
        new WheelToGrid([this](int delta) { gui::Guarded([&] { TurnWheel(delta); }); }, this));
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
        gui::Guarded([&] { FocusMoved(from, to); });
    });
}

// ---- press ---------------------------------------------------------------------------------------

void T_CustomGrid::mousePressEvent(QMouseEvent* event) {
    gui::Guarded([&] {
        pressOnSecond_ = false;
        if (event->button() == Qt::LeftButton) PressLeft(event->position().toPoint(), false);
    });
    event->accept();
    if (pressOnSecond_) InvalidateGrid();
}

void T_CustomGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    gui::Guarded([&] {
        if (event->button() == Qt::LeftButton) PressLeft(event->position().toPoint(), true);
    });
    event->accept();
}

void T_CustomGrid::PressLeft(const QPoint& p, bool doubleClick) {
    mouseDownX_ = p.x();
    HideEditor();
    if (focusPolicy() != Qt::NoFocus || !parentWidget()) setFocus(Qt::MouseFocusReason);
    if (doubleClick) {
        if (OnDblClick) OnDblClick(this);
        return;
    }
    SyncClientArea();
    const gridcontrol::SizingHit hit = HitTestSizing(p.x(), p.y());
    if (hit.Mode != TGridMode::Normal) {
        BeginSizing(hit);
        return;
    }
    const gridcontrol::CellCoord cell = CellAtPoint(p.x(), p.y());
    const bool second = PressOnSecondLine(cell, p.y());
    SecondLineEdit = second;
    pressOnSecond_ = second;
    if (PressStartsMove(cell, p)) return;
    PressInBody(cell, second);
}

// A press below the first line of a data cell is a press on the row's second line: the row grows to hold
// two lines, and second-line editing returns to the pressed column when it ends.
bool T_CustomGrid::PressOnSecondLine(const gridcontrol::CellCoord& cell, int y) {
    if (!UseSecondLine() || cell.Row < FixedRows() || cell.Col < FixedCols()) return false;
    if (y <= CellBounds(cell.Col, cell.Row).top + DefaultRowHeight()) return false;
    if (GetRowHeight(cell.Row) < 2 * DefaultRowHeight()) SetRowHeight(cell.Row, 2 * DefaultRowHeight());
    SecondLineReturnCol = cell.Col;
    return true;
}

bool T_CustomGrid::PressStartsMove(const gridcontrol::CellCoord& cell, const QPoint& p) {
    if (cell.Col < 0) return false;
    int from = cell.Row, to = cell.Row;
    if (Options().Contains(goRowMoving) && cell.Col < FixedCols() && cell.Row >= FixedRows()) {
        StartRowDrag(from, to, p);
        return true;
    }
    from = to = cell.Col;
    if (Options().Contains(goColMoving) && cell.Row < FixedRows() && cell.Col >= FixedCols()) {
        StartColumnDrag(from, to, p);
        return true;
    }
    return false;
}

// Without goEditing the body is only looked at: the keyboard moves the cursor, the mouse does not.
void T_CustomGrid::PressInBody(const gridcontrol::CellCoord& cell, bool second) {
    if (!Options().Contains(goEditing) || cell.Col < FixedCols() || cell.Row < FixedRows()) return;
    if (TCellPos{cell.Col, cell.Row, second} == current_) return;
    MoveCursor(second, cell.Col, cell.Row, true, true);
    ShowEditor();
    if (OnClick) OnClick(this);
}

// ---- move and release ----------------------------------------------------------------------------

void T_CustomGrid::mouseMoveEvent(QMouseEvent* event) {
    gui::Guarded([&] {
        const QPoint p = event->position().toPoint();
        if (moving_.Active())
            TrackMove(p);
        else if (sizing_.Active())
            TrackSizing(p);
        else
            ShowSizingCursor(p);
    });
    event->accept();
}

void T_CustomGrid::mouseReleaseEvent(QMouseEvent* event) {
    const bool second = pressOnSecond_;
    gui::Guarded([&] {
        if (event->button() == Qt::LeftButton) ReleaseLeft(event->position().toPoint());
    });
    event->accept();
    sizing_.End();
    pressOnSecond_ = false;
    if (second) InvalidateGrid();
}

void T_CustomGrid::ReleaseLeft(const QPoint& p) {
    if (moving_.Active()) EndMove(true);
    if (sizing_.Active())
        EndSizing(p);
    else
        ShowEditor();
}

// ---- sizing --------------------------------------------------------------------------------------

// The coordinate along the sized (or moved) axis, in layout terms: x is mirrored for right-to-left.
int T_CustomGrid::AlongAxis(const QPoint& p, bool columns) const {
    if (!columns) return p.y();
    return isRightToLeft() ? Geo().ClientWidth() - p.x() - 1 : p.x();
}

QRect T_CustomGrid::SizingLineRect() const {
    if (!sizing_.Active()) return {};
    const bool columns = sizing_.Mode() == TGridMode::ColSizing;
    int pos = sizing_.Position();
    if (columns && isRightToLeft()) pos = Geo().ClientWidth() - pos - 1;
    const QSize size = viewport()->size();
    return columns ? QRect(pos - 1, 0, 3, size.height()) : QRect(0, pos - 1, size.width(), 3);
}

void T_CustomGrid::BeginSizing(const gridcontrol::SizingHit& hit) {
    sizing_.Begin(hit);
    viewport()->update(SizingLineRect());
}

void T_CustomGrid::TrackSizing(const QPoint& p) {
    viewport()->update(SizingLineRect());
    sizing_.Track(AlongAxis(p, sizing_.Mode() == TGridMode::ColSizing));
    viewport()->update(SizingLineRect());
}

// The new size is where the line was dropped, measured from the start of the sized cell. A column resize is
// followed by the fit, which makes the columns fill the client width again.
void T_CustomGrid::EndSizing(const QPoint& p) {
    viewport()->update(SizingLineRect());
    const bool columns = sizing_.Mode() == TGridMode::ColSizing;
    const int index = sizing_.Index(), size = sizing_.NewSize(geo_);
    sizing_.End();
    if (size <= 1) return;
    if (!columns) {
        SetRowHeight(index, size);
        return;
    }
    const bool movedRight = isRightToLeft() ? p.x() < mouseDownX_ : p.x() > mouseDownX_;
    if (!gridcontrol::ColumnResizeAccepted(geo_.Cols(), index, movedRight)) return;
    SetColWidth(index, size);
    FitColumns(index, true);
}

void T_CustomGrid::ShowSizingCursor(const QPoint& p) {
    SyncClientArea();
    switch (HitTestSizing(p.x(), p.y()).Mode) {
        case TGridMode::ColSizing:
            viewport()->setCursor(Qt::SplitHCursor);
            break;
        case TGridMode::RowSizing:
            viewport()->setCursor(Qt::SplitVCursor);
            break;
        case TGridMode::Normal:
            viewport()->unsetCursor();
            break;
    }
}

// ---- moving --------------------------------------------------------------------------------------

// The row's drag image is a strip of 250 pixels by one line, held at the pointer's offset from the pressed
// cell's left edge and at half its height.
bool T_CustomGrid::StartRowDrag(int& from, int&, const QPoint& point) {
    const gridcontrol::CellCoord cell = CellAtPoint(point.x(), point.y());
    dragImage_ = QImage(kRowDragImageWidth, DefaultRowHeight(), QImage::Format_ARGB32_Premultiplied);
    dragImage_.fill(Qt::transparent);
    QPainter painter(&dragImage_);
    DrawRowDragImage(painter, from, dragImage_.rect());
    painter.end();
    dragHotSpot_ = QPoint(point.x() - CellBounds(cell.Col, from).left, DefaultRowHeight() / 2);
    BeginMove(gridcontrol::MoveKind::Row, from, point);
    return false;
}

// The column's drag image is its title cell, held where the pointer took it.
bool T_CustomGrid::StartColumnDrag(int& from, int&, const QPoint& point) {
    const gui::Rect title = CellBounds(from, 0);
    dragImage_ = QImage(std::max(1, GetColWidth(from)), std::max(1, GetRowHeight(0)),
                        QImage::Format_ARGB32_Premultiplied);
    dragImage_.fill(Qt::transparent);
    QPainter painter(&dragImage_);
    DrawColumnDragImage(painter, from, dragImage_.rect());
    painter.end();
    dragHotSpot_ = QPoint(point.x() - title.left, point.y() - title.top);
    BeginMove(gridcontrol::MoveKind::Column, from, point);
    return false;
}

void T_CustomGrid::BeginMove(gridcontrol::MoveKind kind, int index, const QPoint& p) {
    moving_.Begin(kind, index);
    dragPoint_ = p;
    viewport()->update(MoveOverlayRect());
}

// Each step aims at the cell under the pointer; at the edges the grid scrolls one row (column) per step,
// so that holding the pointer there and moving it on brings further cells.
void T_CustomGrid::TrackMove(const QPoint& p) {
    viewport()->update(MoveOverlayRect());
    dragPoint_ = p;
    SyncClientArea();
    const bool rows = moving_.Kind() == gridcontrol::MoveKind::Row;
    gridcontrol::MoveStep step =
        gridcontrol::MoveTargetAt(Geo(), rows, p.x(), p.y(), moving_.Target(), ScrollBarWidth());
    if (step.Scroll != 0) {
        ScrollByCode(rows, step.Scroll < 0 ? TScrollCode::LineUp : TScrollCode::LineDown, 0);
        if (step.Scroll < 0) step.Target = rows ? TopRow() : LeftCol();
        InvalidateGrid();  // the scrolled pixels carried the old indicator along
    }
    moving_.SetTarget(step.Target);
    viewport()->update(MoveOverlayRect());
}

QRect T_CustomGrid::IndicatorCell(bool& atEnd) const {
    atEnd = false;
    if (!moving_.ShowsIndicator()) return {};
    const int target = moving_.Target();
    if (moving_.Indicator() == gridcontrol::MoveKind::Column) {
        atEnd = moving_.Origin() < target;
        return CellBounds(target, 0).ToQRect();
    }
    return RangeBounds(0, target, FixedCols() > 1 ? 1 : 0, target, false).ToQRect();
}

QRect T_CustomGrid::MoveOverlayRect() const {
    if (!moving_.Active()) return {};
    QRect r(dragPoint_ - dragHotSpot_, dragImage_.size());
    bool atEnd = false;
    const QRect cell = IndicatorCell(atEnd);
    if (!cell.isEmpty()) {
        const bool column = moving_.Indicator() == gridcontrol::MoveKind::Column;
        for (const QPolygon& arrow : gridcontrol::MoveIndicatorArrows(column, cell, atEnd))
            r |= arrow.boundingRect().adjusted(-1, -1, 1, 1);
    }
    return r;
}

void T_CustomGrid::PaintDragImage(QPainter& canvas) const {
    if (moving_.Active() && !dragImage_.isNull()) canvas.drawImage(dragPoint_ - dragHotSpot_, dragImage_);
}

void T_CustomGrid::EndMove(bool accept) {
    if (!moving_.Active()) return;
    const bool apply = accept && moving_.WouldMove();
    const bool rows = moving_.Kind() == gridcontrol::MoveKind::Row;
    const int origin = moving_.Origin(), target = moving_.Target();
    viewport()->update(MoveOverlayRect());
    moving_.End();
    dragImage_ = QImage();
    if (!apply) {
        // The moved row's (column's) fixed cell shows it back in its place.
        InvalidateCell(false, rows ? 0 : origin, rows ? origin : 0);
        return;
    }
    try {
        if (rows)
            MoveRow(origin, target);
        else
            MoveColumn(origin, target);
    } catch (...) {
        // A move that cannot be applied leaves the grid as it was.
    }
}

bool T_CustomGrid::CancelMove() {
    if (!moving_.Active()) return false;
    EndMove(false);
    return true;
}

void T_CustomGrid::CancelMode() {
    CancelMove();
    if (!sizing_.Active()) return;
    viewport()->update(SizingLineRect());
    sizing_.End();
}

// ---- wheel ---------------------------------------------------------------------------------------

void T_CustomGrid::wheelEvent(QWheelEvent* event) {
    gui::Guarded([&] { TurnWheel(event->angleDelta().y()); });
    event->accept();
}

// One notch walks the cursor one row, down when the wheel turns towards the user; finer turns add up.
void T_CustomGrid::TurnWheel(int delta) {
    wheelRest_ += delta;
    for (; wheelRest_ >= kWheelNotch; wheelRest_ -= kWheelNotch) WheelStep(false);
    for (; wheelRest_ <= -kWheelNotch; wheelRest_ += kWheelNotch) WheelStep(true);
}

void T_CustomGrid::WheelStep(bool down) {
    HideEditor();
    const int row = Row() + (down ? 1 : -1);
    if (row >= FixedRows() && row < RowCount()) SetRow(row);
    ShowEditor();
}

// ---- focus ---------------------------------------------------------------------------------------

void T_CustomGrid::RepaintSelection() {
    const gridcontrol::CellRange s = Selection();
    InvalidateRect(RangeBounds(s.Left, s.Top, s.Right, s.Bottom, true));
}

// Focus that comes back from the open editor (which hands it over when it closes) opens nothing.
void T_CustomGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    gui::Guarded([&] {
        if (editorClosing_) return;
        // An editor that opened while the grid had no focus (the cursor moved by a find bar, say) takes
        // the keyboard now: typing must reach it, not a grid that leaves characters to an open editor.
        if (editor_.Showing()) {
            if (QWidget* w = editor_.Active()->EditorWidget(); w && w->isVisible()) w->setFocus();
            return;
        }
        RepaintSelection();
        ShowEditor();
    });
}

void T_CustomGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    gui::Guarded([&] {
        CancelMove();
        RepaintSelection();
        QWidget* to = QApplication::focusWidget();
        QWidget* editor = editor_.Active() ? editor_.Active()->EditorWidget() : nullptr;
        if (!editor || !to || (to != editor && !editor->isAncestorOf(to))) HideEditor();
    });
}

// The focus going between the grid and its editor is neither entering nor leaving; nor is the window
// losing the activation (no control has the focus then) and getting it back.
void T_CustomGrid::FocusMoved(QWidget*, QWidget* to) {
    if (!to) return;
    const bool inside = to == this || isAncestorOf(to);
    if (inside == focusInside_) return;
    focusInside_ = inside;
    if (inside)
        FocusEntered();
    else
        FocusLeft();
}

void T_CustomGrid::FocusEntered() {
    if (OnEnter) OnEnter(this);
}

void T_CustomGrid::FocusLeft() {
    if (OnExit) OnExit(this);
    if (!Options().Contains(goAlwaysShowEditor)) HideEditor();
}
