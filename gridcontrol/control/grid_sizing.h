#pragma once
// Sizing of rows and columns by dragging their lines in the fixed cells: the hit test that finds a line
// under the pointer, and the state of a drag in progress. Plain C++ over the geometry, used by the grid
// control and testable without a window.
#include "gridcontrol/control/geometry.h"
#include "gridcontrol/control/grid_types.h"

namespace gridcontrol {

// Result of the sizing hit test: which line the pointer is on.
struct SizingHit {
    TGridMode Mode = TGridMode::Normal;
    int Index = -1;    // the cell the line ends
    int Position = 0;  // the line's pixel (layout terms, not mirrored)
    int Offset = 0;    // line minus pointer, kept while dragging
};

// A column line in the fixed rows (with goColSizing) or a row line in the fixed columns (with
// goRowSizing) lies within a zone of at least 7 pixels around it; x is in client coordinates.
SizingHit HitTestSizingLines(const Geometry& geo, int x, int y);

// Whether a column resize by the user is applied. A line dragged to the right is refused when the columns
// after the sized one are narrow already (their mean width, rounded, hidden ones counted as -1, below 15):
// the fit that follows could only squeeze them further. With no column after the sized one (the last
// column, or the one cut by the client edge) there is nothing to squeeze, so the resize is applied and the
// fit takes up the difference.
bool ColumnResizeAccepted(const AxisLayout& cols, int index, bool movedRight);

class Sizing {
  public:
    TGridMode Mode() const { return hit_.Mode; }
    int Index() const { return hit_.Index; }
    int Position() const { return hit_.Position; }
    int Offset() const { return hit_.Offset; }
    bool Active() const { return hit_.Mode != TGridMode::Normal; }

    void Begin(const SizingHit& hit) { hit_ = hit; }
    // The line follows the pointer's coordinate along the sized axis (layout terms).
    void Track(int coord) { hit_.Position = coord + hit_.Offset; }
    // The size the cell gets when the line is dropped where it is now; never below 0.
    int NewSize(const Geometry& geo) const;
    void End() { hit_ = {}; }

  private:
    SizingHit hit_;
};

}  // namespace gridcontrol
