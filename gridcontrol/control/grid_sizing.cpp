/*
 * Finds the row or column line under the pointer for sizing and turns a dragged line into a cell
 * size. HitTestSizingLines picks the axis from where the pointer lies against the fixed cells and
 * hands it to HitOnAxis. A Sizing keeps the SizingHit through Begin, Track and End, and NewSize
 * measures the line against its cell's start.
 */
#include "gridcontrol/control/grid_sizing.h"

#include <algorithm>

namespace gridcontrol {

namespace {

// The line ending cell i sits LineWidth before the next cell starts, or at the client edge when the
// cell is cut there; the search stops at the first cut cell.
SizingHit HitOnAxis(const AxisLayout& axis, int coord, TGridMode mode) {
    const TAxisMetrics& m = axis.Metrics();
    // Example: LineWidth 1 gives zone 7 and back 3, so a line whose pixel is 100 is hit for coord
    // 97 to 103. LineWidth 9 gives zone 9 and back 0, covering exactly the line's own pixels.
    const int zone = std::max(m.LineWidth, 7);
    const int back = m.LineWidth < 7 ? (7 - m.LineWidth) / 2 : 0;
    for (int i = m.FirstScrollable; i < m.CellCount; ++i) {
        const int line = axis.Start(i) + axis.Advance(i);
        const bool cut = line > m.Extent;
        const int pos = cut ? m.Extent : line - m.LineWidth;
        // Cells with a negative size are hidden and offer no line.
        if (axis.Get(i) >= 0 && coord >= pos - back && coord < pos - back + zone)
            return {mode, i, pos, pos - coord};
        if (cut) break;
    }
    return {};
}

}  // namespace

SizingHit HitTestSizingLines(const Geometry& geo, int x, int y) {
    const TGridOptions o = geo.Options();
    if (!o.Contains(goRowSizing) && !o.Contains(goColSizing)) return {};
    const TAxisMetrics& h = geo.Cols().Metrics();
    const TAxisMetrics& v = geo.Rows().Metrics();
    // Mirrored so that x is in layout terms, like the metrics it is compared with.
    if (geo.RightToLeft()) x = h.Extent - x - 1;
    if (x > h.FixedEnd && y < v.FixedEnd && o.Contains(goColSizing))
        return HitOnAxis(geo.Cols(), x, TGridMode::ColSizing);
    if (y > v.FixedEnd && x < h.FixedEnd && o.Contains(goRowSizing))
        return HitOnAxis(geo.Rows(), y, TGridMode::RowSizing);
    return {};
}

bool ColumnResizeAccepted(const AxisLayout& cols, int index, bool movedRight) {
    const int after = cols.Count() - 1 - index;
    if (!movedRight || after <= 0) return true;
    int64_t sum = 0;
    for (int i = index + 1; i < cols.Count(); ++i) sum += cols.Get(i);
    return MulDiv(sum, 1, after) >= kMinFitWidth;
}

int Sizing::NewSize(const Geometry& geo) const {
    const AxisLayout& axis = hit_.Mode == TGridMode::ColSizing ? geo.Cols() : geo.Rows();
    return std::max(0, hit_.Position - axis.Start(hit_.Index));
}

}  // namespace gridcontrol
