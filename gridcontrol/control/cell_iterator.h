#pragma once
// The one walk over the grid's visible cells. Painting uses it to visit cells; hit tests
// (Geometry::CellAtPoint) and the editor's rectangle (Geometry::CellBounds) answer from the same axis
// positions, so what is painted, what is hit and where the editor sits always agree.
//
//     for (const gridcontrol::VisibleRow& row : gridcontrol::VisibleRows(geo, gridcontrol::GridArea::Body)) {
//         for (const gridcontrol::VisibleCell& cell : row.Cells()) paint(cell.Col, cell.Row, cell.Bounds);
//         paintAfterRow(row.Row);
//     }
//
// A grid has four areas: the fixed corner, the fixed rows above the scrolling columns (Header), the fixed
// columns beside the scrolling rows (Side) and the scrolling body. Rows and cells come in paint order,
// top to bottom and left to right (in layout terms; a right-to-left control gets mirrored rectangles).
// A cell's rectangle is the whole cell without its line, not cut at the client edge (the painter clips);
// cells of width 0 or hidden ones (-1) are skipped. The walk reads the geometry at every step, so a
// size changed while painting (a row grown for its second line) does not leave it on stale positions.
#include "gridcontrol/control/geometry.h"
#include "platform/gui/rect.h"

namespace gridcontrol {

enum class GridArea { Corner, Header, Side, Body };

struct VisibleCell {
    int Col = 0;
    int Row = 0;
    gui::Rect Bounds;
};

// The cells of one row of an area.
class RowCells {
  public:
    class Iterator {
      public:
        Iterator(const RowCells* cells, int col, int x);
        const VisibleCell& operator*() const { return cell_; }
        const VisibleCell* operator->() const { return &cell_; }
        Iterator& operator++();
        bool operator==(const Iterator& o) const { return col_ == o.col_; }

      private:
        void SkipEmpty();
        void Load();
        const RowCells* cells_;
        int col_;
        int x_;
        VisibleCell cell_;
    };

    RowCells(const Geometry& geo, int row, int top, int height, int firstCol, int colEnd, int x0, int x1)
        : geo_(&geo),
          row_(row),
          top_(top),
          height_(height),
          firstCol_(firstCol),
          colEnd_(colEnd),
          x0_(x0),
          x1_(x1) {}
    Iterator begin() const { return Iterator(this, firstCol_, x0_); }
    Iterator end() const { return Iterator(this, -1, 0); }

  private:
    friend class Iterator;
    const Geometry* geo_;
    int row_, top_, height_, firstCol_, colEnd_, x0_, x1_;
};

// One visible row of an area: its index and pixel span (line excluded).
struct VisibleRow {
    int Row = 0;
    int Top = 0;
    int Height = 0;
    RowCells Cells() const { return RowCells(*geo, Row, Top, Height, firstCol, colEnd, x0, x1); }

    const Geometry* geo = nullptr;
    int firstCol = 0, colEnd = 0, x0 = 0, x1 = 0;
};

// The rows of one area that start above its bottom edge.
class VisibleRows {
  public:
    class Iterator {
      public:
        Iterator(const VisibleRows* rows, int row, int y);
        const VisibleRow& operator*() const { return row_; }
        const VisibleRow* operator->() const { return &row_; }
        Iterator& operator++();
        bool operator==(const Iterator& o) const { return index_ == o.index_; }

      private:
        void Load();
        const VisibleRows* rows_;
        int index_;
        int y_;
        VisibleRow row_;
    };

    VisibleRows(const Geometry& geo, GridArea area);
    Iterator begin() const { return Iterator(this, firstRow_, y0_); }
    Iterator end() const { return Iterator(this, -1, 0); }

  private:
    friend class Iterator;
    const Geometry* geo_;
    int firstRow_, rowEnd_, y0_, y1_;
    int firstCol_, colEnd_, x0_, x1_;
};

}  // namespace gridcontrol
