/*
 * Holds one AxisLayout per axis and answers every layout question from them. The setters push the
 * client size, the top-left cell and the line width into both axes. The queries (bounds, hit
 * tests, scroll positions and targets) read the axes' cached metrics and mirror x for a
 * right-to-left control. Options and line width both feed the axes' line widths, so each setter
 * recomputes them. Free helpers add rounding multiply-divide, index shifting for moves, and the
 * column fit, which scales the adjustable columns proportionally and gives any remainder to the
 * triggering column.
 */
#include "gridcontrol/control/geometry.h"

#include <algorithm>

#include "gridcontrol/storage/grid_errors.h"

namespace gridcontrol {

// ---- Geometry --------------------------------------------------------------------------------------

int Geometry::HorzLineWidth() const {
    // Columns are separated by vertical lines, so the column axis takes its line width from the
    // vertical-line options (and the row axis below from the horizontal ones); with neither option
    // set, lines take no space.
    return options_.Contains(goFixedVertLine) || options_.Contains(goVertLine) ? gridLineWidth_ : 0;
}

int Geometry::VertLineWidth() const {
    return options_.Contains(goFixedHorzLine) || options_.Contains(goHorzLine) ? gridLineWidth_ : 0;
}

// Both SetGridLineWidth and SetOptions end here; without it the axes would keep line widths from
// the old settings and every position would be off.
void Geometry::UpdateLineWidths() {
    cols_.SetLineWidth(HorzLineWidth());
    rows_.SetLineWidth(VertLineWidth());
}

void Geometry::SetGridLineWidth(int width) {
    gridLineWidth_ = width;
    UpdateLineWidths();
}

void Geometry::SetOptions(TGridOptions options) {
    options_ = options;
    UpdateLineWidths();
}

void Geometry::SetTopLeft(CellCoord topLeft) {
    cols_.SetFirst(topLeft.Col);
    rows_.SetFirst(topLeft.Row);
}

void Geometry::SetClientSize(int width, int height) {
    cols_.SetExtent(width);
    rows_.SetExtent(height);
}

// Reflects across the client width, so applying it twice gives the rectangle back; with extent
// 200, left 10 and right 50 become left 150 and right 190.
gui::Rect Geometry::Mirrored(const gui::Rect& r) const {
    if (!rightToLeft_) return r;
    const int extent = cols_.Extent();
    return {extent - r.right, r.top, extent - r.left, r.bottom};
}

gui::Rect Geometry::RangeBounds(int left, int top, int right, int bottom, bool includeLine) const {
    if (right < left || bottom < top) return {};
    // A range may start at most one cell past the last fully visible one (a partly visible cell);
    // anything further right or down has no rectangle.
    if (left > cols_.Metrics().LastFullVisible + 1 || top > rows_.Metrics().LastFullVisible + 1) return {};
    gui::Rect r;
    if (!cols_.Span(left, right, includeLine, r.left, r.right)) return {};
    if (!rows_.Span(top, bottom, includeLine, r.top, r.bottom)) return {};
    // Spans are computed left to right and only the finished rectangle is mirrored.
    return Mirrored(r);
}

CellCoord Geometry::CellAtPoint(int x, int y) const {
    // The point is mirrored into left-to-right space first (extent 200: x 0 becomes 199), so the
    // axes never see right-to-left coordinates.
    if (rightToLeft_) x = cols_.Extent() - x - 1;
    CellCoord c{cols_.IndexAt(x), rows_.IndexAt(y)};
    // A miss on either axis gives the default coordinate (-1, -1), never a half-valid one.
    if (c.Col < 0 || c.Row < 0) return {};
    return c;
}

gui::Rect Geometry::SecondLineBounds(int row, bool forEditor, int scrollBarWidth) const {
    gui::Rect a = CellBounds(LeftStartSecond, row);
    gui::Rect b = CellBounds(RightEndSecond, row);
    // The first line of the row takes the default row height, so the second line starts one pixel
    // below it and reaches one pixel past the spanned cells on each side; an invisible start cell
    // gives an empty rectangle.
    if (a.IsEmpty()) return {};
    return {a.left - 1, a.top + rows_.Default() + 1, b.right + 1 + (forEditor ? scrollBarWidth : 0),
            a.bottom};
}

std::pair<gui::Rect, gui::Rect> Geometry::SecondLineSideBounds(int row) const {
    gui::Rect a = CellBounds(LeftStartSecond, row);
    gui::Rect b = CellBounds(RightEndSecond, row);
    gui::Rect first = CellBounds(1, row);
    gui::Rect last = CellBounds(cols_.Count() - 1, row);
    // The strips beside the second-line area: from column 1 to the start cell's right edge, and
    // from the end cell's right edge to the last column, both below the first line.
    int top = a.top + rows_.Default();
    return {gui::Rect{first.left, top, a.right, a.bottom}, gui::Rect{b.right, top, last.right, a.bottom}};
}

int Geometry::VertScrollPos() const {
    int fixed = rows_.Fixed();
    int span = MaxTopRow() - fixed;
    if (span <= 0) return 0;
    // Maps the first row onto 0..127; fixed 1 and MaxTopRow 51 give span 50, so first row 26 gives
    // MulDiv(25, 127, 50) = 64.
    return std::clamp(MulDiv(rows_.First() - fixed, 127, span), 0, 127);
}

std::optional<CellCoord> Geometry::ScrollIntoViewTarget(int col, int row) const {
    auto axis = [](const AxisLayout& a, int pos) {
        const TAxisMetrics& m = a.Metrics();
        if (pos < m.FirstScrollable) return std::max(pos, m.FixedCount);
        if (pos > m.LastFullVisible) return a.FirstShowingAsLast(pos);
        return m.FirstScrollable;
    };
    CellCoord t{axis(cols_, col), axis(rows_, row)};
    if (t == TopLeft()) return std::nullopt;
    return t;
}

int Geometry::ScrollTarget(bool vertical, TScrollCode code, int position) const {
    const AxisLayout& s = vertical ? rows_ : cols_;
    const TAxisMetrics& m = s.Metrics();
    int old = m.FirstScrollable, fixed = s.Fixed(), max = s.MaxFirst();
    // One page is the fully visible scrollable cells; first 3, last fully visible 10 and visible
    // cells past the fixed ones give 8. At least 1, so paging always moves.
    int page = std::max(1, m.LastFullVisible - m.FirstScrollable + (m.FullVisibleEnd > m.FixedEnd ? 1 : 0));
    int target = old;
    switch (code) {
        case TScrollCode::LineUp:
            target = old - 1;
            break;
        case TScrollCode::LineDown:
            target = old + 1;
            break;
        case TScrollCode::PageUp:
            target = old - page;
            break;
        case TScrollCode::PageDown:
            target = old + page;
            break;
        case TScrollCode::ThumbTrack:
            // Without thumb tracking, dragging the thumb leaves the axis where it is until the
            // thumb is released.
            if (!options_.Contains(goThumbTracking)) return old;
            [[fallthrough]];
        case TScrollCode::ThumbPosition:
            // The inverse of VertScrollPos: fixed 1, max 51 and position 64 give 1 + MulDiv(64,
            // 50, 127) = 26.
            target = fixed + MulDiv(position, max - fixed, 127);
            break;
        case TScrollCode::Top:
            target = fixed;
            break;
        case TScrollCode::Bottom:
            target = max;
            break;
        case TScrollCode::EndScroll:
            return old;
    }
    // Cells of size 0 or less are stepped over in the direction of travel, so a line step does not
    // land on a hidden cell and appear to do nothing.
    int step = target >= old ? 1 : -1;
    while (target >= fixed && target < s.Count() && target != old && s.Get(target) <= 0) target += step;
    // The upper bound is raised to fixed when max is smaller, keeping std::clamp's lo <= hi
    // requirement.
    return std::clamp(target, fixed, std::max(fixed, max));
}

CellCoord Geometry::ClampedTopLeft(CellCoord c) const {
    // Unlike ScrollTarget this holds each axis only to its last cell, not to the largest useful
    // first cell; std::max keeps hi >= lo when there are no scrollable cells.
    return {std::clamp(c.Col, cols_.Fixed(), std::max(cols_.Fixed(), cols_.Count() - 1)),
            std::clamp(c.Row, rows_.Fixed(), std::max(rows_.Fixed(), rows_.Count() - 1))};
}

int MinimumControlWidth(const AxisLayout& cols) {
    const int last = std::min(cols.Fixed(), cols.Count() - 1);
    int width = 0;
    for (int i = 0; i <= last; ++i) width += cols.Get(i);
    // Fixed 1, two columns of 64 and five columns in all give 128 less 3 = 125.
    return std::max(0, width - (cols.Count() - 1 - last));
}

// ---- helpers ---------------------------------------------------------------------------------------

int MulDiv(int64_t a, int64_t b, int64_t c) {
    // The product is formed in 64 bits, so 32-bit operands cannot overflow before the division.
    if (c == 0) return 0;
    int64_t n = a * b;
    bool negative = (n < 0) != (c < 0);
    int64_t an = n < 0 ? -n : n, ac = c < 0 ? -c : c;
    // Rounds the magnitude and then restores the sign: 5/2 gives 3 and -5/2 gives -3.
    int64_t q = (an + ac / 2) / ac;
    return static_cast<int>(negative ? -q : q);
}

// Moving 2 to 5 shifts 3..5 down by one; moving 5 to 2 shifts 2..4 up by one; other positions
// stay.
int MovedIndex(int pos, int from, int to) {
    if (pos == from) return to;
    if (from < to && pos > from && pos <= to) return pos - 1;
    if (to < from && pos >= to && pos < from) return pos + 1;
    return pos;
}

// ---- column fit ------------------------------------------------------------------------------------

namespace {

// Working state of one fit. work starts as a copy of the input widths; adjustable marks the
// columns still being scaled; changed marks every column the fit has touched. A width of -1 never
// becomes adjustable.
struct FitState {
    const FitInput& in;
    std::vector<int> work;
    std::vector<bool> adjustable;
    std::vector<bool> changed;

    // A negative width takes no space at all, not even its line.
    int Advance(int w) const { return w < 0 ? 0 : w + in.LineWidth; }
    // When the scroll bar is not active, its width is taken off the base.
    int Base() const { return in.ClientWidth - (in.ScrollBarActive ? 0 : in.ScrollBarWidth); }

    // Room left for the adjustable columns: the base less every other column and every line.
    int Target() const {
        int t = Base();
        for (size_t j = 0; j < work.size(); ++j) t -= adjustable[j] ? in.LineWidth : Advance(work[j]);
        return t;
    }
    int AdjustableSum() const {
        int s = 0;
        for (size_t j = 0; j < work.size(); ++j)
            if (adjustable[j]) s += work[j];
        return s;
    }

    // The non-adjustable columns alone are too wide: every adjustable column gets the minimum and the
    // triggering column what is left, never less than the minimum (the rest is cut off at the edge).
    void SqueezeIntoIndex() {
        int t = Base();
        for (size_t j = 0; j < work.size(); ++j) {
            if (static_cast<int>(j) == in.Index) {
                // The triggering column's line is counted but not its width: it receives whatever
                // is left.
                t -= in.LineWidth;
            } else if (adjustable[j]) {
                work[j] = kMinFitWidth;
                changed[j] = true;
                t -= kMinFitWidth + in.LineWidth;
            } else {
                t -= Advance(work[j]);
            }
        }
        work[in.Index] = std::max(t, kMinFitWidth);
        changed[in.Index] = true;
    }

    // One proportional pass; false when a column fell below the minimum and the pass must restart.
    bool ScalePass(int target, int sum) {
        // The remaining room r and remaining sum q shrink as columns are done, so rounding lands
        // on later columns and the pass ends exactly on target. Target 332 and two columns of 100
        // give 166, then MulDiv(100, 166, 100) = 166.
        int r = target, q = sum;
        for (size_t j = 0; j < work.size(); ++j) {
            if (!adjustable[j]) continue;
            int old = work[j];
            int w = MulDiv(old, r, q);
            if (w < kMinFitWidth) {
                // A column below the minimum is pinned there and leaves the adjustable set.
                // Target() then counts its full width, so the caller recomputes and restarts.
                work[j] = kMinFitWidth;
                adjustable[j] = false;
                changed[j] = true;
                return false;
            }
            work[j] = w;
            r -= w;
            q -= old;
        }
        return true;
    }
};

}  // namespace

std::vector<int> FitColumnWidths(const FitInput& in) {
    const int n = static_cast<int>(in.Widths.size());
    FitState st{in, in.Widths, std::vector<bool>(n), std::vector<bool>(n)};
    for (int j = 0; j < n; ++j)
        st.adjustable[j] = (in.After ? j > in.Index : j < in.Index) && j > in.FixedCols && in.Widths[j] != -1;
    bool indexUsable = in.Index >= 0 && in.Index < n && in.Widths[in.Index] >= 0;
    // Each round either ends with the sum matching the target or drops one column from the
    // adjustable set, so the loop ends.
    for (;;) {
        int t = st.Target();
        if (t < 0 && indexUsable) {
            st.SqueezeIntoIndex();
            return st.work;
        }
        int s = st.AdjustableSum();
        if (s == 0 || s == t) break;
        st.ScalePass(t, s);
    }
    // Whatever the adjustable columns could not take goes to the triggering column, which never becomes
    // hiding or negative from it.
    int rest = st.Target() - st.AdjustableSum();
    // Happens when no adjustable column is left to scale. The clamp keeps the result from going
    // below the minimum: old 100 with rest -120 gives 15, while old 10 with rest -20 stays 10.
    if (rest != 0 && indexUsable) {
        int old = st.work[in.Index];
        st.work[in.Index] = std::max(old + rest, std::min(old, kMinFitWidth));
    }
    return st.work;
}

}  // namespace gridcontrol
