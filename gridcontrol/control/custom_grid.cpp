/*
 * Implements a Qt grid control on QAbstractScrollArea: cell counts, fixed rows and columns, sizes,
 * the cursor and selection, vertical scrolling, repaint requests, moving and deleting columns and
 * rows, and painting. The layout lives in geo_, whose two axes every setter changes before it asks
 * for a repaint and, where extents may change, rebuilds the scroll range. The selection is the
 * rectangle between current_ and anchor_, and the in-place editor in editor_ is hidden, shown or
 * placed again as those change. The horizontal bar is always off; the vertical bar works on a
 * fixed 0..127 scale that Geometry maps to and from rows. Virtual hooks with do-nothing defaults
 * let a derived grid supply text, editors and refusals, and every Qt handler runs inside Guarded.
 */
#include "gridcontrol/control/custom_grid.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "gridcontrol/control/grid_painting.h"
#include "gridcontrol/storage/grid_errors.h"
#include "platform/core/scope_exit.h"
#include "platform/gui/guard.h"

namespace {

QRect ToQRect(const gui::Rect& r) {
    return r.ToQRect();
}

// Upper bound for SetRowHeight and for the heights SetSecondLine writes.
constexpr int kMaxRowHeight = 300;
// The vertical bar's maximum while scrolling is active; Geometry turns the top row into a value on
// this scale and a bar position back into a row.
constexpr int kScrollRangeMax = 127;

// Qt event handlers must not let an exception escape into the event loop.
using gui::Guarded;

}  // namespace

// The vertical bar starts with an empty range, which SyncClientArea reads as a hidden bar, so the
// first layout gives the whole contents width to the cells.
T_CustomGrid::T_CustomGrid(QWidget* parent, PartOfDerived) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setPageStep(16);
    // Bar actions and the thumb release are forwarded through Guarded so an exception from the
    // scroll code stays out of the event loop.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { Guarded([&] { OnVerticalAction(action); }); });
    connect(verticalScrollBar(), &QAbstractSlider::sliderReleased, this,
            [this] { Guarded([&] { OnVerticalReleased(); }); });
    // Paint fills the whole dirty area itself (background first), so Qt need not clear the
    // viewport before each paint.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    // The Window role takes the Base colour, so any area the frame or viewport shows outside the
    // cells matches the body.
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);
    secondFont_ = font();
    ApplyBorderStyle();
    ResetPositions();
    // The initial size is the counts times the default column width and row height.
    resize(ColCount() * DefaultColWidth(), RowCount() * DefaultRowHeight());
    SetUpMouse();
}

T_CustomGrid::~T_CustomGrid() {
    // Set first, so that cell writes the editor may report while it detaches reach no handler
    // (AfterCellWrite returns early).
    destroying_ = true;
    disconnect(focusWatch_);
    editor_.Detach();
}

// The client area is derived from the frame and the scroll bar rather than read from the viewport, whose
// geometry is only laid out once the control is shown: a hidden grid (the preview's) still lays out right.
void T_CustomGrid::SyncClientArea() {
    QRect client = contentsRect();
    QScrollBar* bar = verticalScrollBar();
    // A bar counts as shown exactly when its range is non-empty, which is how UpdateScrollRange
    // shows and hides it; its width is then taken out of the client width.
    bool barShown = bar->maximum() > bar->minimum();
    geo_.SetClientSize(std::max(0, client.width() - (barShown ? bar->sizeHint().width() : 0)),
                       std::max(0, client.height()));
    geo_.SetRightToLeft(isRightToLeft());
}

int T_CustomGrid::ScrollBarWidth() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void T_CustomGrid::FireUserHeigth() {
    // The handler fires only once the control is fully constructed.
    if (constructed_ && OnUserHeigth) OnUserHeigth(this);
}

// ---- counts ----------------------------------------------------------------------------------------

void T_CustomGrid::SetColCount(int value) {
    // A grid keeps at least two columns. When the new count would leave no scrolling column, the
    // fixed count drops to one less than it: with 3 fixed columns and a new count of 3, two stay
    // fixed.
    value = std::max(value, 2);
    if (value == ColCount()) return;
    if (value <= FixedCols()) geo_.Cols().SetFixed(value - 1);
    ResizeGrid(value, RowCount());
    // With row selection the anchor sits in the last column, so the selection rectangle covers the
    // whole row.
    if (Options().Contains(goRowSelect)) {
        anchor_.Col = ColCount() - 1;
        InvalidateGrid();
    }
}

void T_CustomGrid::SetRowCount(int value) {
    value = std::max(value, 2);
    if (value == RowCount()) return;
    if (value <= FixedRows()) geo_.Rows().SetFixed(value - 1);
    ResizeGrid(ColCount(), value);
    FireUserHeigth();
}

void T_CustomGrid::ResetPositions() {
    // Cursor and anchor go to the first scrollable cell, not on the second line, and the top-left
    // goes there too.
    current_ = anchor_ = TCellPos{FixedCols(), FixedRows(), false};
    if (Options().Contains(goRowSelect)) anchor_.Col = ColCount() - 1;
    geo_.SetTopLeft({FixedCols(), FixedRows()});
}

void T_CustomGrid::SetFixedCols(int value) {
    // The fixed count must leave at least one scrolling column; either bad value raises before
    // anything changes.
    if (value < 0) gridcontrol::RaiseGridError(gridcontrol::kIndexOutOfRange);
    if (value >= ColCount()) gridcontrol::RaiseGridError(gridcontrol::kFixedColsTooLarge);
    geo_.Cols().SetFixed(value);
    // Only the columns affect the minimum width, so SetFixedRows has no such step.
    UpdateMinimumWidth();
    ResetPositions();
    UpdateScrollRange();
    InvalidateGrid();
}

void T_CustomGrid::SetFixedRows(int value) {
    if (value < 0) gridcontrol::RaiseGridError(gridcontrol::kIndexOutOfRange);
    if (value >= RowCount()) gridcontrol::RaiseGridError(gridcontrol::kFixedRowsTooLarge);
    geo_.Rows().SetFixed(value);
    ResetPositions();
    UpdateScrollRange();
    InvalidateGrid();
}

void T_CustomGrid::ApplyResize(int cols, int rows) {
    geo_.Cols().SetCount(cols);
    geo_.Rows().SetCount(rows);
    // The fixed counts are cut after the new counts are set, and the top-left is clamped so it
    // stays within them.
    if (FixedCols() >= cols) geo_.Cols().SetFixed(cols - 1);
    if (FixedRows() >= rows) geo_.Rows().SetFixed(rows - 1);
    geo_.SetTopLeft(geo_.ClampedTopLeft(geo_.TopLeft()));
    // A cursor left outside the new counts moves to the nearest last row or column, with its
    // anchor and without scrolling.
    if (current_.Col >= cols || current_.Row >= rows)
        MoveCursor(current_.Second, std::min(current_.Col, cols - 1), std::min(current_.Row, rows - 1), true,
                   false);
    anchor_.Col = std::min(anchor_.Col, cols - 1);
    anchor_.Row = std::min(anchor_.Row, rows - 1);
}

void T_CustomGrid::ResizeGrid(int cols, int rows) {
    const int oldCols = ColCount(), oldRows = RowCount();
    const gridcontrol::CellCoord oldTopLeft = geo_.TopLeft();
    // The last fully visible cells are taken before the change so that only the part from the
    // earlier of the old and new ones needs repainting.
    const int oldLastCol = ComputeMetrics().Horz.LastFullVisible;
    const int oldLastRow = ComputeMetrics().Vert.LastFullVisible;
    // MoveCursor inside ApplyResize can raise the index error or run the row-change handlers; on
    // any exception the old counts are applied again and the whole grid repainted before the
    // exception goes on.
    try {
        ApplyResize(cols, rows);
    } catch (...) {
        ApplyResize(oldCols, oldRows);
        InvalidateGrid();
        throw;
    }
    // A moved top-left shifts every cell, so everything repaints. Otherwise, with old last column
    // 8 and new last column 5, the repaint runs from the left of column 5 to the right edge, and
    // likewise from the top of the earlier last row down.
    if (geo_.TopLeft() != oldTopLeft) {
        InvalidateGrid();
    } else {
        TGridMetrics m = ComputeMetrics();
        // Only the area from the earlier of the old and new last visible cells to the edge changes.
        gui::Rect r = CellBounds(std::min(oldLastCol, m.Horz.LastFullVisible), FixedRows());
        viewport()->update(QRect(r.left, 0, width(), height()));
        r = CellBounds(FixedCols(), std::min(oldLastRow, m.Vert.LastFullVisible));
        viewport()->update(QRect(0, r.top, width(), height()));
        // An empty rectangle means the cell is not shown, so the bounded repaint cannot be placed
        // and the whole grid repaints.
        if (r.IsEmpty()) InvalidateGrid();
    }
    UpdateScrollRange();
    if (cols != oldCols) UpdateMinimumWidth();
    CountChanged(oldCols, oldRows);
}

// ---- sizes -----------------------------------------------------------------------------------------

// Resizing holds the control at least as wide as its fixed columns and the first scrolling one.
void T_CustomGrid::UpdateMinimumWidth() {
    setMinimumWidth(gridcontrol::MinimumControlWidth(geo_.Cols()));
}

void T_CustomGrid::SetDefaultColWidth(int value) {
    geo_.Cols().SetDefault(value);
    UpdateMinimumWidth();
    ColWidthsChanged();
    InvalidateGrid();
}

void T_CustomGrid::SetDefaultRowHeight(int value) {
    geo_.Rows().SetDefault(value);
    RowHeightsChanged();
    InvalidateGrid();
}

void T_CustomGrid::SetColWidth(int i, int width) {
    if (i < 0 || i >= ColCount()) gridcontrol::RaiseGridError(gridcontrol::kIndexOutOfRange);
    // The comparison is made before Set because Set stores the width even when it is unchanged
    // (creating the size list); only a real change repaints and notifies.
    bool changed = geo_.Cols().Get(i) != width;
    geo_.Cols().Set(i, width);
    if (!changed) return;
    // The minimum width depends on the fixed columns and the first scrolling one, whose index is
    // FixedCols, hence <= rather than <.
    if (i <= FixedCols()) UpdateMinimumWidth();
    InvalidateGrid();
    ColWidthsChanged();
}

void T_CustomGrid::SetRowHeight(int i, int height) {
    // The height is clamped to DefaultRowHeight..kMaxRowHeight before the index check: with a
    // default of 18, asking for 10 stores 18 and asking for 500 stores 300.
    height = std::min(std::max(height, DefaultRowHeight()), kMaxRowHeight);
    if (i < 0 || i >= RowCount()) gridcontrol::RaiseGridError(gridcontrol::kIndexOutOfRange);
    bool changed = geo_.Rows().Get(i) != height;
    geo_.Rows().Set(i, height);
    if (!changed) return;
    InvalidateGrid();
    RowHeightsChanged();
}

void T_CustomGrid::SetGridLineWidth(int value) {
    geo_.SetGridLineWidth(value);
    UpdateScrollRange();
    InvalidateGrid();
}

void T_CustomGrid::SetFixedColor(gui::TColor value) {
    fixedColor_ = value;
    InvalidateGrid();
}

void T_CustomGrid::SetBorderStyle(TBorderStyle value) {
    if (value == borderStyle_) return;
    borderStyle_ = value;
    ApplyBorderStyle();
}

void T_CustomGrid::ApplyBorderStyle() {
    setFrameStyle(borderStyle_ == bsSingle ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
    SyncClientArea();
}

void T_CustomGrid::SetDefaultDrawing(bool value) {
    defaultDrawing_ = value;
    InvalidateGrid();
}

void T_CustomGrid::SetOptions(TGridOptions value) {
    if (value.Contains(goRowSelect)) value.Exclude(goAlwaysShowEditor);
    geo_.SetOptions(value);
    if (!editor_.Showing()) {
        if (value.Contains(goAlwaysShowEditor))
            ShowEditor();
        else
            HideEditor();
    }
    if (value.Contains(goRowSelect)) MoveCursor(false, current_.Col, current_.Row, true, false);
    UpdateScrollRange();
    InvalidateGrid();
}

void T_CustomGrid::SetReadOnlyMode(bool on) {
    readOnlyMode_ = on;
    TGridOptions o = Options();
    if (on) {
        HideEditor();
        o.Exclude(goColMoving).Exclude(goRowMoving).Exclude(goColSizing).Exclude(goRowSizing);
    } else {
        o.Include(goRowMoving);
        if (allowLayoutChanges_) o.Include(goColMoving).Include(goColSizing).Include(goRowSizing);
    }
    SetOptions(o);
}

// ---- second line -----------------------------------------------------------------------------------

void T_CustomGrid::SetSecondLine(bool value) {
    if (value == secondLine_) return;
    secondLine_ = value;
    // Every data row gets one or two line heights; stored in one pass with one notification, as a
    // grid may hold very many rows.
    int h = std::min((value ? 2 : 1) * DefaultRowHeight(), kMaxRowHeight);
    // Row 0 keeps its height; rows from 1 on get the new one, e.g. 36 for a default of 18 with the
    // second line on, or 300 for a default of 200.
    for (int i = 1; i < RowCount(); ++i) geo_.Rows().Set(i, h);
    InvalidateGrid();
    RowHeightsChanged();
}

void T_CustomGrid::SetUseSecondLine(bool value) {
    useSecondLine_ = value;
    InvalidateGrid();
}

void T_CustomGrid::SetLeftStartSecond(int value) {
    geo_.LeftStartSecond = value;
    InvalidateGrid();
}

void T_CustomGrid::SetRightEndSecond(int value) {
    geo_.RightEndSecond = value;
    InvalidateGrid();
}

// ---- cursor ----------------------------------------------------------------------------------------

gridcontrol::CellRange T_CustomGrid::Selection() const {
    // The rectangle between cursor and anchor in either direction: cursor (3,5) with anchor (1,7)
    // gives columns 1..3 and rows 5..7.
    return {std::min(current_.Col, anchor_.Col), std::min(current_.Row, anchor_.Row),
            std::max(current_.Col, anchor_.Col), std::max(current_.Row, anchor_.Row)};
}

bool T_CustomGrid::IsSelected(int col, int row) const {
    return Selection().Contains(col, row);
}

void T_CustomGrid::InvalidateSelectionChange(const gridcontrol::CellRange& before,
                                             const gridcontrol::CellRange& after) {
    // Both the old and the new rectangle repaint, which covers cells that left the selection and
    // cells that joined it.
    if (before == after) return;
    InvalidateRect(RangeBounds(before.Left, before.Top, before.Right, before.Bottom, true));
    InvalidateRect(RangeBounds(after.Left, after.Top, after.Right, after.Bottom, true));
}

void T_CustomGrid::MoveCursor(bool second, int col, int row, bool moveAnchor, bool scrollIntoView) {
    const int oldRow = current_.Row;
    // The before handler runs ahead of the index check and of SelectCell, so it also sees moves
    // that then raise or are refused.
    if (OnBeforeRowChange) OnBeforeRowChange(this, oldRow, row);
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        gridcontrol::RaiseGridError(gridcontrol::kIndexOutOfRange);
    // SelectCell lets a derived grid refuse the move; when it does, cursor, anchor and editor stay
    // as they were, but the after handler still fires, with the old row.
    if (SelectCell(second, col, row)) {
        const gridcontrol::CellRange oldSel = Selection();
        const TCellPos oldCur = current_;
        current_ = TCellPos{col, row, second};
        HideEditor();
        if (moveAnchor) {
            anchor_ = current_;
            if (Options().Contains(goRowSelect)) anchor_.Col = ColCount() - 1;
        }
        // With row selection the cursor column is pinned to the first scrolling column while the
        // anchor holds the last, so the selection is always whole rows.
        if (Options().Contains(goRowSelect)) current_.Col = FixedCols();
        if (scrollIntoView) ScrollIntoView(current_);
        InvalidateSelectionChange(oldSel, Selection());
        InvalidateCell(oldCur.Second, oldCur.Col, oldCur.Row);
        InvalidateCell(current_.Second, current_.Col, current_.Row);
        // CursorMoved is emitted only when the cell index changes; a switch between a cell and its
        // second line alone does not emit it.
        if (oldCur.Col != current_.Col || oldCur.Row != current_.Row) emit CursorMoved();
    }
    if (OnAfterRowChange) OnAfterRowChange(this, oldRow, current_.Row);
}

void T_CustomGrid::GoToCell(bool second, int col, int row, bool moveAnchor) {
    // GoToCell always scrolls the cell into view, then shows the editor again (MoveCursor hid it)
    // and reports a click.
    MoveCursor(second, col, row, moveAnchor, true);
    ShowEditor();
    if (OnClick) OnClick(this);
}

void T_CustomGrid::SetCol(int value) {
    if (value != Col()) GoToCell(false, value, Row(), true);
}

void T_CustomGrid::SetRow(int value) {
    if (value != Row()) GoToCell(false, Col(), value, true);
}

// ---- scrolling -------------------------------------------------------------------------------------

void T_CustomGrid::ScrollIntoView(const TCellPos& pos) {
    SyncClientArea();
    // The target is present only when the cell needs scrolling to become visible.
    if (auto target = Geo().ScrollIntoViewTarget(pos.Col, pos.Row)) ScrollTo(target->Col, target->Row);
}

void T_CustomGrid::ScrollTo(int col, int row) {
    SyncClientArea();
    const gridcontrol::CellCoord old = geo_.TopLeft();
    // A top-left beyond the grid would leave nothing to show and positions outside the counts.
    const gridcontrol::CellCoord to = geo_.ClampedTopLeft({col, row});
    col = to.Col;
    row = to.Row;
    if (old.Col == col && old.Row == row) return;
    const TGridMetrics m = ComputeMetrics();
    // DistanceBetween gives a pixel count between the two first cells; the sign follows the
    // direction, so a move down by two 20-pixel rows gives dy = 40.
    const int dx = Geo().DistanceBetween(false, old.Col, col) * (col > old.Col ? 1 : -1);
    const int dy = Geo().DistanceBetween(true, old.Row, row) * (row > old.Row ? 1 : -1);
    geo_.SetTopLeft({col, row});
    UpdateScrollRange();
    const int bodyW = m.Horz.Extent - m.Horz.FixedEnd, bodyH = m.Vert.Extent - m.Vert.FixedEnd;
    // A shift as large as the body, or one on both axes, repaints everything; with a body 200
    // pixels high and dy of 240 nothing of the old picture can be reused. A shift on one axis
    // moves the existing pixels instead.
    if (std::abs(dx) >= bodyW || std::abs(dy) >= bodyH || (dx && dy)) {
        InvalidateGrid();
    } else if (dy) {
        // The body moves with the strip of fixed columns beside it.
        viewport()->scroll(0, -dy, QRect(0, m.Vert.FixedEnd, m.Horz.Extent, bodyH));
    } else if (dx) {
        // In right-to-left layout the fixed columns are on the right, so the body occupies x
        // 0..bodyW and its contents move the other way.
        viewport()->scroll(isRightToLeft() ? dx : -dx, 0,
                           isRightToLeft() ? QRect(0, 0, bodyW, m.Vert.Extent)
                                           : QRect(m.Horz.FixedEnd, 0, bodyW, m.Vert.Extent));
    }
    // With row selection the selection rectangle is repainted in full after the pixels have been
    // moved.
    if (Options().Contains(goRowSelect)) {
        gridcontrol::CellRange s = Selection();
        InvalidateRect(RangeBounds(s.Left, s.Top, s.Right, s.Bottom, true));
    }
    // Lets the editor follow the cell it sits on.
    TopLeftChanged();
}

void T_CustomGrid::ScrollByCode(bool vertical, TScrollCode code, int position) {
    // Scrolling by code takes the focus when the control is visible, enabled and accepts tab
    // focus.
    if (isVisible() && (focusPolicy() & Qt::TabFocus) && isEnabled()) setFocus();
    SyncClientArea();
    const gridcontrol::Geometry& g = Geo();
    int target = g.ScrollTarget(vertical, code, position);
    if (vertical)
        ScrollTo(LeftCol(), target);
    else
        ScrollTo(target, TopRow());
}

void T_CustomGrid::UpdateScrollRange() {
    // While the flag is set OnVerticalAction ignores anything the bar reports, so setting range
    // and value here does not scroll again.
    settingScroll_ = true;
    QScrollBar* bar = verticalScrollBar();
    SyncClientArea();
    // The client area is synced again after setRange because showing or hiding the bar changes the
    // client width, which the scroll position then read depends on.
    if (Geo().VertScrollActive()) {
        bar->setRange(0, kScrollRangeMax);
        SyncClientArea();
        bar->setValue(Geo().VertScrollPos());
    } else {
        bar->setRange(0, 0);
        SyncClientArea();
    }
    settingScroll_ = false;
}

void T_CustomGrid::OnVerticalAction(int action) {
    if (settingScroll_) return;
    QScrollBar* bar = verticalScrollBar();
    TScrollCode code;
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            code = TScrollCode::LineDown;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            code = TScrollCode::LineUp;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = TScrollCode::PageDown;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = TScrollCode::PageUp;
            break;
        case QAbstractSlider::SliderToMinimum:
            code = TScrollCode::Top;
            break;
        case QAbstractSlider::SliderToMaximum:
            code = TScrollCode::Bottom;
            break;
        case QAbstractSlider::SliderMove:
            // A dragged thumb is followed only with goThumbTracking, else applied when it is released; any
            // other move of the bar (its keys) is applied at once, so that bar and rows stay in step.
            if (!bar->isSliderDown()) {
                code = TScrollCode::ThumbPosition;
                break;
            }
            if (!Options().Contains(goThumbTracking)) return;
            code = TScrollCode::ThumbTrack;
            break;
        default:
            return;
    }
    // The editor hides before any scroll. Afterwards the slider is put at the position the grid
    // actually reached, so it snaps to rows rather than staying where it was dropped.
    HideEditor();
    ScrollByCode(true, code, bar->sliderPosition());
    bar->setSliderPosition(Geo().VertScrollPos());
}

void T_CustomGrid::OnVerticalReleased() {
    QScrollBar* bar = verticalScrollBar();
    HideEditor();
    ScrollByCode(true, TScrollCode::ThumbPosition, bar->sliderPosition());
    // After a release the range and value are rebuilt from the new top row.
    UpdateScrollRange();
}

// The scroll bar's range is the grid's own 0..127 scale; the grid scrolls in OnVerticalAction.
void T_CustomGrid::scrollContentsBy(int, int) {}

// ---- repaint requests ------------------------------------------------------------------------------

void T_CustomGrid::InvalidateRect(const gui::Rect& r) {
    // Empty rectangles are dropped rather than passed to update.
    if (!r.IsEmpty()) viewport()->update(ToQRect(r));
}

void T_CustomGrid::InvalidateGrid() {
    viewport()->update();
}

void T_CustomGrid::InvalidateCell(bool second, int col, int row) {
    if (!isVisible()) return;  // a hidden grid is painted whole when it is shown
    if (!second) {
        InvalidateRect(RangeBounds(col, row, col, row, true));
        return;
    }
    // A cell on the second line repaints its band and the two side parts to its left and right.
    InvalidateRect(SecondLineBounds(row, true));
    auto [left, right] = SecondLineSideBounds(row);
    InvalidateRect(left);
    InvalidateRect(right);
}

// ---- structure -------------------------------------------------------------------------------------

void T_CustomGrid::FitColumns(int index, bool after) {
    // FitColumns is not re-entered while it runs; the flag also makes CanShowEditor refuse, and
    // the ScopeExit clears it even when a step throws.
    if (fitting_) return;
    HideEditor();
    SyncClientArea();
    {
        fitting_ = true;
        const core::ScopeExit done([this] { fitting_ = false; });
        gridcontrol::FitInput in;
        // The fit works on the current width of every column and the client width without the bar,
        // with the bar's presence tested as in SyncClientArea.
        for (int i = 0; i < ColCount(); ++i) in.Widths.push_back(GetColWidth(i));
        in.FixedCols = FixedCols();
        in.Index = index;
        in.After = after;
        in.ClientWidth = Geo().ClientWidth();
        in.ScrollBarActive = verticalScrollBar()->maximum() > verticalScrollBar()->minimum();
        in.ScrollBarWidth = ScrollBarWidth();
        in.LineWidth = Geo().HorzLineWidth();
        std::vector<int> widths = gridcontrol::FitColumnWidths(in);
        for (int i = 0; i < ColCount(); ++i)
            if (widths[i] != in.Widths[i]) SetColWidth(i, widths[i]);
    }
    ColWidthsChanged();
}

void T_CustomGrid::MoveColumn(int from, int to) {
    if (from == to) return;
    if (from < 0 || to < 0 || from >= ColCount() || to >= ColCount())
        gridcontrol::RaiseGridError(gridcontrol::kIndexOutOfRange);
    geo_.Cols().Move(from, to);
    // The minimum width changes only when the move involves a fixed column or the first scrolling
    // one.
    if (std::min(from, to) <= FixedCols()) UpdateMinimumWidth();
    // Cursor, anchor and editor are remapped so they stay on the same cells after the move.
    current_.Col = gridcontrol::MovedIndex(current_.Col, from, to);
    anchor_.Col = gridcontrol::MovedIndex(anchor_.Col, from, to);
    editor_.ColumnMoved(from, to);
    // The band from the lower to the higher moved column is repainted over the full client height.
    gui::Rect band = RangeBounds(std::min(from, to), 0, std::max(from, to), RowCount() - 1, true);
    InvalidateRect({band.left, 0, band.right, Geo().ClientHeight()});
    ColumnMoved(from, to);
    // Without a size list every column has the default width, so a move changes no widths and
    // nothing is reported.
    if (geo_.Cols().HasList()) ColWidthsChanged();
    ShowEditor();
}

void T_CustomGrid::MoveRow(int from, int to) {
    if (from == to) return;
    if (from < 0 || to < 0 || from >= RowCount() || to >= RowCount())
        gridcontrol::RaiseGridError(gridcontrol::kIndexOutOfRange);
    geo_.Rows().Move(from, to);
    current_.Row = gridcontrol::MovedIndex(current_.Row, from, to);
    anchor_.Row = gridcontrol::MovedIndex(anchor_.Row, from, to);
    editor_.RowMoved(from, to);
    RowMoved(from, to);
    if (geo_.Rows().HasList()) RowHeightsChanged();
    // The cursor is set again on its remapped cell, moving the anchor with it and scrolling it
    // into view.
    MoveCursor(SecondLineEdit, current_.Col, current_.Row, true, true);
    ShowEditor();
    if (isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus) setFocus();
}

void T_CustomGrid::DeleteColumn(int i) {
    // Deleting moves the column to the end and then drops the last one. SetColCount never goes
    // below two, so with two columns the column is only moved.
    MoveColumn(i, ColCount() - 1);
    SetColCount(ColCount() - 1);
}

void T_CustomGrid::DeleteRow(int i) {
    MoveRow(i, RowCount() - 1);
    SetRowCount(RowCount() - 1);
}

// ---- base hooks ------------------------------------------------------------------------------------

void T_CustomGrid::DrawColumnDragImage(QPainter&, int, const QRect&) {}
void T_CustomGrid::DrawRowDragImage(QPainter&, int, const QRect&) {}
std::string T_CustomGrid::GetEditFormat() {
    return {};
}
void T_CustomGrid::BeforeCellWrite(int, int, std::string&) {}

// By default there is no editor and ok is false.
void T_CustomGrid::GetCellEditor(bool&, gridcontrol::CellEditor*& editor, bool& ok) {
    editor = nullptr;
    ok = false;
}

void T_CustomGrid::AfterCellEdit(int col, int row, bool unchanged, const std::string& fieldName) {
    if (OnAfterCellEdit) OnAfterCellEdit(this, col, row, fieldName, unchanged);
}

void T_CustomGrid::AfterCellWrite(int col, int row, const std::string& fieldName) {
    // Nothing is reported while the control is being destroyed or while cell writes are muted.
    if (destroying_ || cellWritesMuted_) return;
    if (OnAfterCellWrite) OnAfterCellWrite(this, col, row, fieldName);
}

gridcontrol::SizingHit T_CustomGrid::HitTestSizing(int x, int y) {
    return gridcontrol::HitTestSizingLines(geo_, x, y);
}

bool T_CustomGrid::CanShowEditor() {
    // No editor is shown before construction ends or while columns are being fitted.
    return constructed_ && !fitting_;
}

bool T_CustomGrid::SelectCell(bool, int, int) {
    return true;
}
bool T_CustomGrid::GridAcceptsKey(int, unsigned) {
    return true;
}
bool T_CustomGrid::CanModifyCell() {
    return canModify_;
}
QString T_CustomGrid::ShownText(int, int) {
    return {};
}
std::string T_CustomGrid::GetEditText(bool, int, int) {
    return {};
}
bool T_CustomGrid::SetEditText(bool, int, int, const std::string&) {
    return false;
}
void T_CustomGrid::RowMoved(int, int) {}
void T_CustomGrid::CountChanged(int, int) {}
void T_CustomGrid::ColumnMoved(int, int) {}

void T_CustomGrid::TopLeftChanged() {
    // Only a showing editor is placed again, at the cursor cell's new bounds.
    if (editor_.Showing() && editor_.Active())
        PlaceEditor(editor_.Active(), editor_.OnSecond(), false, CellBounds(Col(), Row()));
}

void T_CustomGrid::ColWidthsChanged() {
    // New widths change the extent, so the scroll range is rebuilt and the editor shown again at
    // the new size.
    UpdateScrollRange();
    ShowEditor();
}

void T_CustomGrid::RowHeightsChanged() {
    FireUserHeigth();
    UpdateScrollRange();
    if (editor_.Showing() && editor_.Active())
        PlaceEditor(editor_.Active(), editor_.OnSecond(), true, CellBounds(Col(), Row()));
}

void T_CustomGrid::SetMode(TGridMode mode, int index, int position, int offset) {
    // The whole viewport repaints so the sizing line can be drawn as an overlay.
    sizing_.Begin({mode, index, position, offset});
    viewport()->update();
}

void T_CustomGrid::SetMove(gridcontrol::MoveKind kind, int origin, int target,
                           gridcontrol::MoveKind indicator) {
    // The whole viewport repaints so the drag image and move indicator can be drawn as overlays.
    moving_.Set(kind, origin, target, indicator);
    viewport()->update();
}

// ---- painting --------------------------------------------------------------------------------------

void T_CustomGrid::PaintCells(QPainter& canvas, const QRect& dirty, gridcontrol::GridArea area,
                              const QColor& color, TGridDrawState areaState) {
    // Second lines belong only to the scrolling rows (Side and Body) and only to data rows below
    // the fixed ones.
    const bool scrollingRows = area == gridcontrol::GridArea::Side || area == gridcontrol::GridArea::Body;
    for (const gridcontrol::VisibleRow& row : gridcontrol::VisibleRows(geo_, area)) {
        for (const gridcontrol::VisibleCell& c : row.Cells()) {
            const QRect cell = c.Bounds.ToQRect();
            // Cells outside the dirty rectangle are skipped, but the walk still reads every row of
            // the area.
            if (!cell.intersects(dirty)) continue;
            // The cell's state is the area's state plus gdSelected when the cell lies in the
            // selection rectangle.
            TGridDrawState state = areaState | (IsSelected(c.Col, c.Row) ? gdSelected : 0);
            if (defaultDrawing_) gridcontrol::PaintCellBackground(canvas, cell, state, color, palette());
            DrawCell(canvas, c.Col, c.Row, cell, state);
        }
        if (useSecondLine_ && scrollingRows && row.Row >= FixedRows()) {
            // Also for a row without room for it yet: painting the second line is what grows the row.
            gui::Rect s = SecondLineBounds(row.Row, false);
            // DrawCell receives column -2 for a row's second line, with no state flags.
            if (s.Width() > 0) DrawCell(canvas, -2, row.Row, ToQRect(s), 0);
        }
    }
}

void T_CustomGrid::Paint(QPainter& canvas, const QRect& dirty) {
    // The background is painted first, then the fixed areas, then the body, and last the overlays
    // over all of them.
    const TGridMetrics m = ComputeMetrics();
    const QColor fixed = gui::ToQColor(fixedColor_);
    const QColor body = palette().color(QPalette::Base);
    gridcontrol::PaintGridBackground(canvas, dirty, QRect(0, 0, m.Horz.GridEnd, m.Vert.GridEnd), body,
                                     palette().color(QPalette::Mid));
    PaintCells(canvas, dirty, gridcontrol::GridArea::Corner, fixed, gdFixed);
    PaintCells(canvas, dirty, gridcontrol::GridArea::Header, fixed, gdFixed);
    PaintCells(canvas, dirty, gridcontrol::GridArea::Side, fixed, gdFixed);
    PaintCells(canvas, dirty, gridcontrol::GridArea::Body, body, 0);
    PaintOverlays(canvas, m);
}

void T_CustomGrid::PaintOverlays(QPainter& canvas, const TGridMetrics& m) {
    const bool columns = sizing_.Mode() == TGridMode::ColSizing;
    if (sizing_.Active()) {
        const int pos = sizing_.Position();
        // In right-to-left layout a column sizing position is mirrored: with an extent of 400,
        // position 100 is drawn at x 299.
        gridcontrol::PaintSizingLine(canvas, columns,
                                     columns && isRightToLeft() ? m.Horz.Extent - pos - 1 : pos,
                                     columns ? m.Vert.Extent : m.Horz.Extent);
    }
    // The indicator goes over the drag image: a row's image is held at the pointer, which stands on the
    // target row, and would hide the arrows.
    PaintDragImage(canvas);
    bool atEnd = false;
    // IndicatorCell also reports in atEnd whether the indicator belongs after the last cell.
    const QRect cell = IndicatorCell(atEnd);
    gridcontrol::PaintMoveIndicator(canvas, moving_.Indicator() == gridcontrol::MoveKind::Column, cell,
                                    atEnd);
}

void T_CustomGrid::paintEvent(QPaintEvent* event) {
    Guarded([&] {
        QPainter painter(viewport());
        // canvas_ points at the painter only while Paint runs; the ScopeExit clears it even when
        // painting throws.
        canvas_ = &painter;
        const core::ScopeExit release([this] { canvas_ = nullptr; });
        Paint(painter, event->rect());
    });
}

void T_CustomGrid::resizeEvent(QResizeEvent* event) {
    Guarded([&] {
        QAbstractScrollArea::resizeEvent(event);
        SyncClientArea();
        UpdateScrollRange();
        // In right-to-left layout positions are measured from the right edge, so any width change
        // moves every cell.
        if (isRightToLeft()) InvalidateGrid();
    });
}

void T_CustomGrid::showEvent(QShowEvent* event) {
    Guarded([&] {
        QAbstractScrollArea::showEvent(event);
        // The scroll range is rebuilt on show, when the control's size and style are final.
        UpdateScrollRange();
    });
}

void T_CustomGrid::changeEvent(QEvent* event) {
    Guarded([&] {
        QAbstractScrollArea::changeEvent(event);
        // Losing the active window is a cancel-mode request: whatever the mouse was doing ends without
        // effect.
        if (event->type() == QEvent::ActivationChange && !isActiveWindow()) CancelMode();
        // Direction changes the mirroring and style changes the bar width, so the client area is
        // derived again and the whole grid repaints.
        if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::StyleChange) {
            SyncClientArea();
            InvalidateGrid();
        }
    });
}
