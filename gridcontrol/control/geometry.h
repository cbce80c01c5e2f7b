#pragma once
// The grid's layout as a plain class: counts, size lists, top-left cell and client size in; metrics, cell
// rectangles, hit tests, scroll targets and the column fit out. The control asks it for everything it
// paints or hit-tests; tests use it without a window.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "gridcontrol/control/axis_layout.h"
#include "gridcontrol/control/grid_types.h"
#include "platform/gui/rect.h"

struct TGridMetrics {
    TAxisMetrics Horz;
    TAxisMetrics Vert;
};

namespace gridcontrol {

struct CellCoord {
    int Col = -1;
    int Row = -1;
    friend bool operator==(const CellCoord&, const CellCoord&) = default;
};

// A block of cells by index, both ends included (the selection).
struct CellRange {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Contains(int col, int row) const {
        return col >= Left && col <= Right && row >= Top && row <= Bottom;
    }
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

// Both axes together: the rectangles, hit tests and scroll targets of the grid in client coordinates,
// mirrored for a right-to-left control. The control feeds it the client size, the top-left cell and the
// line options when they change; every query is then answered from the axes' cached positions.
class Geometry {
  public:
    Geometry() = default;

    AxisLayout& Cols() { return cols_; }
    AxisLayout& Rows() { return rows_; }
    const AxisLayout& Cols() const { return cols_; }
    const AxisLayout& Rows() const { return rows_; }

    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int width);
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options);
    CellCoord TopLeft() const { return {cols_.First(), rows_.First()}; }
    void SetTopLeft(CellCoord topLeft);
    int ClientWidth() const { return cols_.Extent(); }
    int ClientHeight() const { return rows_.Extent(); }
    void SetClientSize(int width, int height);
    bool RightToLeft() const { return rightToLeft_; }
    void SetRightToLeft(bool on) { rightToLeft_ = on; }
    int LeftStartSecond = 0;
    int RightEndSecond = 0;

    int HorzLineWidth() const;
    int VertLineWidth() const;

    TGridMetrics ComputeMetrics() const { return {cols_.Metrics(), rows_.Metrics()}; }
    gui::Rect RangeBounds(int left, int top, int right, int bottom, bool includeLine) const;
    gui::Rect CellBounds(int col, int row) const { return RangeBounds(col, row, col, row, false); }
    CellCoord CellAtPoint(int x, int y) const;
    // Mirrors a left-to-right rectangle for a right-to-left control (and back).
    gui::Rect Mirrored(const gui::Rect& r) const;
    // Second-line text area of a row; scrollBarWidth is added on the right for the editor.
    gui::Rect SecondLineBounds(int row, bool forEditor, int scrollBarWidth) const;
    std::pair<gui::Rect, gui::Rect> SecondLineSideBounds(int row) const;

    // Largest useful top row (left column): the first cell from which all remaining cells fit.
    int MaxTopRow() const { return rows_.MaxFirst(); }
    int MaxLeftCol() const { return cols_.MaxFirst(); }
    // The vertical scroll bar: range 0..127 when rows can scroll, else none.
    bool VertScrollActive() const { return MaxTopRow() > rows_.Fixed(); }
    int VertScrollPos() const;
    // The top-left that shows pos with the least scrolling, or nullopt when pos is already visible.
    std::optional<CellCoord> ScrollIntoViewTarget(int col, int row) const;
    // The new first scrollable cell of one axis for a scroll-bar code.
    int ScrollTarget(bool vertical, TScrollCode code, int position) const;
    // A top-left cell held inside the grid: each axis between its fixed cells and its last cell.
    CellCoord ClampedTopLeft(CellCoord c) const;

    // Pixels of the cells the top-left passes when it moves between two first cells (0 when equal).
    int DistanceBetween(bool vertical, int fromFirst, int toFirst) const {
        return (vertical ? rows_ : cols_).DistanceBetween(fromFirst, toFirst);
    }

    int VisibleColCount() const { return cols_.VisibleCount(); }
    int VisibleRowCount() const { return rows_.VisibleCount(); }

  private:
    void UpdateLineWidths();

    AxisLayout cols_{5, 1, 64};
    AxisLayout rows_{5, 1, 24};
    int gridLineWidth_ = 1;
    TGridOptions options_ = kDefaultGridOptions;
    bool rightToLeft_ = false;
};

// The column fit: widths that make the visible columns fill the client width. index is the column whose
// resize triggered the fit, after whether the columns after it (or before it) are adjusted.
struct FitInput {
    std::vector<int> Widths;
    int FixedCols = 1;
    int Index = -1;
    bool After = true;
    int ClientWidth = 0;
    bool ScrollBarActive = false;
    int ScrollBarWidth = 0;
    int LineWidth = 1;
};
inline constexpr int kMinFitWidth = 15;
std::vector<int> FitColumnWidths(const FitInput& in);

// The narrowest the control may be made: the widths of columns 0..FixedCols, less one pixel for every
// later column (hidden or not); never below 0.
int MinimumControlWidth(const AxisLayout& cols);

// Integer multiply-divide, rounded half away from zero; 0 when the divisor is 0.
int MulDiv(int64_t a, int64_t b, int64_t c);

// New index of a position when one cell moves from `from` to `to`.
int MovedIndex(int pos, int from, int to);

}  // namespace gridcontrol
