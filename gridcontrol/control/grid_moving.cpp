#include "gridcontrol/control/grid_moving.h"

namespace gridcontrol {

// Described for rows; a column move is the same with the axes exchanged. `along` is the pointer's
// coordinate on the moved axis, `across` on the other one.
MoveStep MoveTargetAt(const Geometry& geo, bool rows, int x, int y, int previous, int barExtent) {
    if (geo.RightToLeft()) x = geo.ClientWidth() - x - 1;
    const AxisLayout& moved = rows ? geo.Rows() : geo.Cols();
    const AxisLayout& other = rows ? geo.Cols() : geo.Rows();
    const int along = rows ? y : x, across = rows ? x : y;
    // Rows are picked up by the first two columns, columns by the title row only.
    const int lastAcross = rows ? 1 : 0;
    const TAxisMetrics& m = moved.Metrics();
    MoveStep step;
    if (across < -kMoveBand) return step;
    // Within the band before the control the pointer counts as over its first row (column).
    const int acrossIndex = across < 0 ? 0 : other.IndexAt(across), alongIndex = moved.IndexAt(along);
    if (acrossIndex >= 0 && acrossIndex <= lastAcross && alongIndex >= 0) step.Target = alongIndex;
    if (across < other.Metrics().FixedEnd) {
        if (along >= m.GridEnd - barExtent) {
            step.Target = m.LastFullVisible;
        } else if (along > 0 && along < m.FixedEnd) {
            const bool canScrollBack = m.FirstScrollable > m.FixedCount;
            if (previous >= m.FixedCount && canScrollBack) step.Scroll = -1;
            step.Target = m.FirstScrollable + step.Scroll;
        }
    }
    if (step.Target == m.LastFullVisible && along >= m.FullVisibleEnd && m.LastFullVisible < m.CellCount - 1)
        step.Scroll = 1;
    if (step.Target >= 0 && step.Target < m.FixedCount && step.Scroll == 0) step.Target = -1;
    return step;
}

}  // namespace gridcontrol
