/*
 * Walks the visible rows of one grid area and the cells of each row, turning axis positions into
 * rectangles. VisibleRows takes the area's first and end index and its pixel limits on both axes
 * from the axes' metrics when it is built. Each row step adds the row's advance to y and reloads,
 * and a row's Cells() hands the column limits to a RowCells. The cell iterator passes over columns
 * without width and ends at the last column or the right limit. An ended iterator holds index -1,
 * which is all that equality compares.
 */
#include "gridcontrol/control/cell_iterator.h"

namespace gridcontrol {

// ---- cells of a row --------------------------------------------------------------------------------

RowCells::Iterator::Iterator(const RowCells* cells, int col, int x) : cells_(cells), col_(col), x_(x) {
    if (col_ >= 0) SkipEmpty();
}

// Moves past cells without width; ends the walk at the area's last column or its right edge.
void RowCells::Iterator::SkipEmpty() {
    const AxisLayout& cols = cells_->geo_->Cols();
    // Get <= 0 covers both a zero width and a hidden column (-1); x still moves by Advance, which
    // is the line width for a zero-width column and nothing for a hidden one.
    while (col_ < cells_->colEnd_ && x_ < cells_->x1_ && cols.Get(col_) <= 0) {
        x_ += cols.Advance(col_);
        ++col_;
    }
    // The walk ends, by setting the column to -1 so it equals end(), when it runs out of columns
    // or when the next cell would start at or beyond the area's right limit; a cell that starts
    // inside the limit but runs past it is still yielded.
    if (col_ >= cells_->colEnd_ || x_ >= cells_->x1_) {
        col_ = -1;
        return;
    }
    Load();
}

void RowCells::Iterator::Load() {
    const int w = cells_->geo_->Cols().Get(col_);
    cell_.Col = col_;
    cell_.Row = cells_->row_;
    // The rectangle is built in left-to-right layout pixels with the cell's width, so it excludes
    // the trailing line, and Mirrored converts it for a right-to-left control.
    cell_.Bounds = cells_->geo_->Mirrored(gui::Rect::FromSize(x_, cells_->top_, w, cells_->height_));
}

RowCells::Iterator& RowCells::Iterator::operator++() {
    x_ += cells_->geo_->Cols().Advance(col_);
    ++col_;
    SkipEmpty();
    return *this;
}

// ---- rows of an area -------------------------------------------------------------------------------

VisibleRows::VisibleRows(const Geometry& geo, GridArea area) : geo_(&geo) {
    const TAxisMetrics& h = geo.Cols().Metrics();
    const TAxisMetrics& v = geo.Rows().Metrics();
    const bool fixedRows = area == GridArea::Corner || area == GridArea::Header;
    const bool fixedCols = area == GridArea::Corner || area == GridArea::Side;
    // The Corner and Header areas take the fixed rows 0..FixedCount-1 inside 0..FixedEnd; Side and
    // Body take the rows from FirstScrollable up to CellCount inside FixedEnd..GridEnd. The
    // columns are split the same way.
    firstRow_ = fixedRows ? 0 : v.FirstScrollable;
    rowEnd_ = fixedRows ? v.FixedCount : v.CellCount;
    y0_ = fixedRows ? 0 : v.FixedEnd;
    y1_ = fixedRows ? v.FixedEnd : v.GridEnd;
    firstCol_ = fixedCols ? 0 : h.FirstScrollable;
    colEnd_ = fixedCols ? h.FixedCount : h.CellCount;
    x0_ = fixedCols ? 0 : h.FixedEnd;
    x1_ = fixedCols ? h.FixedEnd : h.GridEnd;
}

VisibleRows::Iterator::Iterator(const VisibleRows* rows, int row, int y) : rows_(rows), index_(row), y_(y) {
    if (index_ >= 0) Load();
}

void VisibleRows::Iterator::Load() {
    // A row that starts at or below the area's bottom limit ends the walk; a row that starts above
    // it is yielded even when it is only partly shown.
    if (index_ >= rows_->rowEnd_ || y_ >= rows_->y1_) {
        index_ = -1;
        return;
    }
    row_.Row = index_;
    row_.Top = y_;
    row_.Height = rows_->geo_->Rows().Get(index_);
    row_.geo = rows_->geo_;
    row_.firstCol = rows_->firstCol_;
    row_.colEnd = rows_->colEnd_;
    row_.x0 = rows_->x0_;
    row_.x1 = rows_->x1_;
}

VisibleRows::Iterator& VisibleRows::Iterator::operator++() {
    // The advance is read from the axis at each step, so a height changed while the previous row
    // was painted moves every later row.
    y_ += rows_->geo_->Rows().Advance(index_);
    ++index_;
    Load();
    return *this;
}

}  // namespace gridcontrol
