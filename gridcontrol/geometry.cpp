/*
 * Turns the counts and sizes of both axes, the top-left cell and the client size into pixel
 * layout, recomputed on every call and never cached. Axis walks one axis's cells and yields
 * TAxisMetrics, which LinePos, AxisRange and CellOnAxis then read to place cell ranges and
 * hit-test points, with right-to-left mirroring applied at the end. MaxFirst, FirstShowingAsLast
 * and ScrollTarget walk cell sizes to choose scroll positions, skipping hidden and zero-size
 * cells. FitColumnWidths scales the adjustable columns proportionally until they fill the client
 * width, and gives any leftover to the column whose resize started the fit.
 */
#include "gridcontrol/geometry.h"

#include <algorithm>

#include "gridcontrol/grid_errors.h"

namespace gridcontrol {

// ---- AxisSizes -------------------------------------------------------------------------------------

int AxisSizes::Get(int i) const {
    if (list_ && i >= 0 && i < static_cast<int>(list_->size())) return (*list_)[i];
    return default_;
}

// A new list holds count_ copies of the default, so the sizes reported before it existed stay the
// same.
void AxisSizes::EnsureList() {
    if (!list_) list_.emplace(static_cast<size_t>(count_), default_);
}

void AxisSizes::Set(int i, int size) {
    // The index is checked before the list is made, so a failing Set leaves an absent list absent.
    if (i < 0 || i >= count_) RaiseGridError(kIndexOutOfRange);
    EnsureList();
    (*list_)[i] = size;
}

void AxisSizes::SetCount(int count) {
    if (count < 0) RaiseGridError(kTooManyDeleted);
    if (count > kMaxListSize) RaiseGridError(kGridTooLarge);
    count_ = count;
    // Existing entries are kept; new entries take the current default.
    if (list_) list_->resize(static_cast<size_t>(count), default_);
}

void AxisSizes::SetDefault(int size) {
    default_ = size;
    // Every per-cell size is dropped, so each cell reverts to the new default.
    list_.reset();
}

void AxisSizes::Move(int from, int to) {
    // Without a list all sizes are equal, so there is nothing to reorder.
    if (!list_ || from == to) return;
    if (from < 0 || to < 0 || from >= count_ || to >= count_) RaiseGridError(kIndexOutOfRange);
    auto& v = *list_;
    // Rotating moves the moved entry to `to` and shifts the ones between by one, as MovedIndex
    // does: from 1 to 3 turns [a,b,c,d] into [a,c,d,b].
    if (from < to)
        std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
    else
        std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
}

// ---- Geometry --------------------------------------------------------------------------------------

int Geometry::HorzLineWidth() const {
    // The horizontal axis advances across vertical lines, so its width depends on the
    // vertical-line options (and VertLineWidth on the horizontal ones).
    return Options.Contains(goFixedVertLine) || Options.Contains(goVertLine) ? GridLineWidth : 0;
}

int Geometry::VertLineWidth() const {
    return Options.Contains(goFixedHorzLine) || Options.Contains(goHorzLine) ? GridLineWidth : 0;
}

TAxisMetrics Geometry::Axis(bool vertical) const {
    const AxisSizes& s = vertical ? rows_ : cols_;
    TAxisMetrics m;
    m.LineWidth = vertical ? VertLineWidth() : HorzLineWidth();
    m.Extent = vertical ? ClientHeight : ClientWidth;
    m.FixedCount = s.Fixed();
    m.CellCount = s.Count();
    m.FirstScrollable = vertical ? TopLeft.Row : TopLeft.Col;
    // FixedEnd is the pixel sum of the fixed cells, each with its trailing line.
    for (int i = 0; i < m.FixedCount; ++i) m.FixedEnd += s.Advance(i, m.LineWidth);
    m.LastFullVisible = m.FirstScrollable;
    m.GridEnd = m.FullVisibleEnd = m.FixedEnd;
    for (int i = m.FirstScrollable; i < m.CellCount; ++i) {
        m.GridEnd += s.Advance(i, m.LineWidth);
        if (m.GridEnd > m.Extent + m.LineWidth) {
            m.GridEnd = m.Extent;
            break;
        }
        m.LastFullVisible = i;
        m.FullVisibleEnd = m.GridEnd;
    }
    return m;
}

TGridMetrics Geometry::ComputeMetrics() const {
    return {Axis(false), Axis(true)};
}

// Pixel start of cell i: fixed cells from 0, scrollable ones from the end of the fixed cells. A cell in
// the scrolled-away part starts where the first visible scrollable cell does.
int Geometry::LinePos(const TAxisMetrics& m, bool vertical, int i) const {
    const AxisSizes& s = vertical ? rows_ : cols_;
    int pos = 0;
    if (i < m.FixedCount) {
        for (int k = 0; k < i; ++k) pos += s.Advance(k, m.LineWidth);
        return pos;
    }
    pos = m.FixedEnd;
    for (int k = m.FirstScrollable; k < i; ++k) pos += s.Advance(k, m.LineWidth);
    return pos;
}

bool Geometry::AxisRange(const TAxisMetrics& m, bool vertical, int lo, int hi, bool includeLine, int& start,
                         int& stop) const {
    const AxisSizes& s = vertical ? rows_ : cols_;
    if (lo < 0 || lo >= m.CellCount) return false;
    // The start lies in the scrolled-away part. If the end does too, nothing is shown; otherwise
    // the range starts at the first visible scrollable cell.
    if (lo >= m.FixedCount && lo < m.FirstScrollable) {
        if (hi < m.FirstScrollable) return false;
        lo = m.FirstScrollable;
    }
    // An end in the scrolled-away part is cut back to the last fixed cell.
    if (hi >= m.FixedCount && hi < m.FirstScrollable) hi = m.FixedCount - 1;
    // LastFullVisible + 1 keeps the partly visible cell, whose stop is then cut at Extent.
    hi = std::min({hi, m.LastFullVisible + 1, m.CellCount - 1});
    if (hi < lo) return false;
    start = LinePos(m, vertical, lo);
    // A hidden cell adds no width.
    stop = LinePos(m, vertical, hi) + std::max(s.Get(hi), 0);
    if (includeLine) stop += m.LineWidth;
    stop = std::min(stop, m.Extent);
    return start < stop;
}

Rect Geometry::RangeBounds(int left, int top, int right, int bottom, bool includeLine) const {
    if (right < left || bottom < top) return {};
    TGridMetrics m = ComputeMetrics();
    // A range starting past the partly visible cell has no on-screen part.
    if (left > m.Horz.LastFullVisible + 1 || top > m.Vert.LastFullVisible + 1) return {};
    Rect r;
    if (!AxisRange(m.Horz, false, left, right, includeLine, r.Left, r.Right)) return {};
    if (!AxisRange(m.Vert, true, top, bottom, includeLine, r.Top, r.Bottom)) return {};
    if (RightToLeft) {
        // Mirrors around Extent: with Extent 200, Left 10 and Right 50 become 150 and 190.
        int l = m.Horz.Extent - r.Right;
        r.Right = m.Horz.Extent - r.Left;
        r.Left = l;
    }
    return r;
}

int Geometry::CellOnAxis(const TAxisMetrics& m, bool vertical, int coord) const {
    if (coord < 0) return -1;
    const AxisSizes& s = vertical ? rows_ : cols_;
    int first = 0, end = m.FixedCount, pos = 0;
    // Fixed cells are searched from pixel 0, scrollable ones from FixedEnd. Since Advance includes
    // the trailing line, a line pixel belongs to the cell before it. A coordinate past the last
    // cell gives -1.
    if (coord >= m.FixedEnd) {
        first = m.FirstScrollable;
        end = m.CellCount;
        pos = m.FixedEnd;
    }
    for (int i = first; i < end; ++i) {
        pos += s.Advance(i, m.LineWidth);
        if (pos > coord) return i;
    }
    return -1;
}

CellCoord Geometry::CellAtPoint(int x, int y) const {
    TGridMetrics m = ComputeMetrics();
    // The -1 mirrors the pixel itself: with Extent 200, x 0 becomes 199.
    if (RightToLeft) x = m.Horz.Extent - x - 1;
    CellCoord c{CellOnAxis(m.Horz, false, x), CellOnAxis(m.Vert, true, y)};
    // A miss on either axis yields the default (-1, -1).
    if (c.Col < 0 || c.Row < 0) return {};
    return c;
}

Rect Geometry::SecondLineBounds(int row, bool forEditor, int scrollBarWidth) const {
    Rect a = CellBounds(LeftStartSecond, row);
    Rect b = CellBounds(RightEndSecond, row);
    if (a.IsEmpty()) return {};
    // The area lies below a first line of text that is one default row high, spans from
    // LeftStartSecond to RightEndSecond, and is widened by a pixel on each side. With a.Top 50 and
    // default 24, it starts at 75.
    return {a.Left - 1, a.Top + rows_.Default() + 1, b.Right + 1 + (forEditor ? scrollBarWidth : 0),
            a.Bottom};
}

std::pair<Rect, Rect> Geometry::SecondLineSideBounds(int row) const {
    Rect a = CellBounds(LeftStartSecond, row);
    Rect b = CellBounds(RightEndSecond, row);
    Rect first = CellBounds(1, row);
    Rect last = CellBounds(cols_.Count() - 1, row);
    int top = a.Top + rows_.Default();
    Rect left{first.Left, top, a.Right, a.Bottom};
    Rect right{b.Right, top, last.Right, a.Bottom};
    return {left, right};
}

int Geometry::MaxFirst(bool vertical) const {
    const AxisSizes& s = vertical ? rows_ : cols_;
    TAxisMetrics m = Axis(vertical);
    // Room includes one LineWidth because the last trailing line may fall off the edge. With
    // Extent 100, FixedEnd 25 and advances of 25, room is 76, so the last three cells fit
    // together.
    int room = m.Extent - m.FixedEnd + m.LineWidth;
    int i = s.Count() - 1;
    int used = s.Advance(i, m.LineWidth);
    while (i - 1 >= s.Fixed() && used + s.Advance(i - 1, m.LineWidth) <= room) {
        used += s.Advance(i - 1, m.LineWidth);
        --i;
    }
    // With no scrollable cell, the walk ends below Fixed, so Fixed is returned.
    return std::max(i, s.Fixed());
}

int Geometry::MaxTopRow() const {
    return MaxFirst(true);
}
int Geometry::MaxLeftCol() const {
    return MaxFirst(false);
}

int Geometry::VertScrollPos() const {
    int fixed = rows_.Fixed();
    int span = MaxTopRow() - fixed;
    if (span <= 0) return 0;
    // Maps the top row from fixed..MaxTopRow onto 0..127, rounded. With fixed 1, MaxTopRow 11 and
    // top row 6: MulDiv(5,127,10) is 64.
    return std::clamp(MulDiv(TopLeft.Row - fixed, 127, span), 0, 127);
}

// The first cell from which pos is the last fully visible one; zero-size cells are not made first.
int Geometry::FirstShowingAsLast(bool vertical, int pos) const {
    const AxisSizes& s = vertical ? rows_ : cols_;
    TAxisMetrics m = Axis(vertical);
    int room = m.Extent - m.FixedEnd + m.LineWidth;
    int i = pos;
    int used = s.Advance(pos, m.LineWidth);
    while (i - 1 >= s.Fixed() && used + s.Advance(i - 1, m.LineWidth) <= room) {
        used += s.Advance(i - 1, m.LineWidth);
        --i;
    }
    while (i < pos && s.Get(i) <= 0) ++i;
    return i;
}

std::optional<CellCoord> Geometry::ScrollIntoViewTarget(int col, int row) const {
    TGridMetrics m = ComputeMetrics();
    auto axis = [&](const TAxisMetrics& a, bool vertical, int pos) {
        // A cell before the first scrollable one becomes first (no lower than FixedCount). One
        // past the last fully visible cell becomes last; otherwise the axis keeps its position.
        if (pos < a.FirstScrollable) return std::max(pos, a.FixedCount);
        if (pos > a.LastFullVisible) return FirstShowingAsLast(vertical, pos);
        return a.FirstScrollable;
    };
    CellCoord t{axis(m.Horz, false, col), axis(m.Vert, true, row)};
    // nullopt only when both axes keep their current first cell.
    if (t == TopLeft) return std::nullopt;
    return t;
}

int Geometry::ScrollTarget(bool vertical, TScrollCode code, int position) const {
    const AxisSizes& s = vertical ? rows_ : cols_;
    TAxisMetrics m = Axis(vertical);
    int old = m.FirstScrollable, fixed = s.Fixed(), max = MaxFirst(vertical);
    // The page is the number of fully visible scrollable cells, at least 1. First 1 and last 3
    // give 2 + 1 = 3; when none fits, FullVisibleEnd equals FixedEnd and the page is 1.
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
            // Tracking moves are ignored unless goThumbTracking is set; with it they act as a
            // thumb position.
            if (!Options.Contains(goThumbTracking)) return old;
            [[fallthrough]];
        case TScrollCode::ThumbPosition:
            // Maps 0..127 back onto fixed..max. With fixed 1, max 11 and position 64: 1 +
            // MulDiv(64,10,127) = 6.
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
    int step = target >= old ? 1 : -1;
    while (target >= fixed && target < s.Count() && target != old && s.Get(target) <= 0) target += step;
    return std::clamp(target, fixed, std::max(fixed, max));
}

int Geometry::DistanceBetween(bool vertical, int fromFirst, int toFirst) const {
    const AxisSizes& s = vertical ? rows_ : cols_;
    int lw = vertical ? VertLineWidth() : HorzLineWidth();
    int lo = std::min(fromFirst, toFirst), hi = std::max(fromFirst, toFirst), sum = 0;
    int limit = (vertical ? ClientHeight : ClientWidth) + 1;
    // The sum stops growing once it passes client extent + 1, so a long jump costs at most one
    // screen of work. Beyond that limit the value only tells that it exceeds the limit.
    for (int i = lo; i < hi && sum <= limit; ++i) sum += s.Advance(i, lw);
    return sum;
}

int Geometry::VisibleColCount() const {
    TAxisMetrics m = Axis(false);
    // Both ends count, so fully visible cells 1..3 give 3.
    return m.LastFullVisible - m.FirstScrollable + 1;
}

int Geometry::VisibleRowCount() const {
    TAxisMetrics m = Axis(true);
    return m.LastFullVisible - m.FirstScrollable + 1;
}

// ---- helpers ---------------------------------------------------------------------------------------

int MulDiv(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return 0;
    // The 64-bit product keeps int inputs from overflowing. Adding half the divisor's magnitude
    // rounds half away from zero: MulDiv(5,127,10) = 640/10 = 64, and MulDiv(-5,127,10) = -64.
    int64_t n = a * b;
    bool negative = (n < 0) != (c < 0);
    int64_t an = n < 0 ? -n : n, ac = c < 0 ? -c : c;
    int64_t q = (an + ac / 2) / ac;
    return static_cast<int>(negative ? -q : q);
}

int MovedIndex(int pos, int from, int to) {
    // Moving from 1 to 3 maps 1 to 3, 2 to 1 and 3 to 2, and leaves 0 and 4 as they are.
    if (pos == from) return to;
    if (from < to && pos > from && pos <= to) return pos - 1;
    if (to < from && pos >= to && pos < from) return pos + 1;
    return pos;
}

// ---- column fit ------------------------------------------------------------------------------------

namespace {

// work holds the widths being fitted. adjustable marks the columns still scaled, and a column
// leaves that set once clamped to the minimum.
struct FitState {
    const FitInput& in;
    std::vector<int> work;
    std::vector<bool> adjustable;
    std::vector<bool> changed;

    int Advance(int w) const { return w < 0 ? 0 : w + in.LineWidth; }
    // ScrollBarWidth is taken off only when ScrollBarActive is false.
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
        // Each column gets its share of the remaining target over the remaining sum, so rounding
        // goes to later columns and the last one takes exactly the remainder. Target 200 with
        // widths 100 and 50 gives 133, then 67.
        int r = target, q = sum;
        for (size_t j = 0; j < work.size(); ++j) {
            if (!adjustable[j]) continue;
            int old = work[j];
            int w = MulDiv(old, r, q);
            if (w < kMinFitWidth) {
                work[j] = kMinFitWidth;
                adjustable[j] = false;
                changed[j] = true;
                // Columns already scaled in this pass keep their new widths; the caller recomputes
                // target and sum before the next pass.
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
    for (;;) {
        int t = st.Target();
        // The other columns alone exceed the base, so scaling cannot help.
        if (t < 0 && indexUsable) {
            st.SqueezeIntoIndex();
            return st.work;
        }
        int s = st.AdjustableSum();
        // The loop ends because each failed pass removes one adjustable column. A full pass makes
        // the sum equal the target, so the next check stops it.
        if (s == 0 || s == t) break;
        st.ScalePass(t, s);
    }
    // Whatever the adjustable columns could not take goes to the triggering column, which never becomes
    // hiding or negative from it.
    int rest = st.Target() - st.AdjustableSum();
    if (rest != 0 && indexUsable) {
        int old = st.work[in.Index];
        // The triggering column takes the rest but never drops below min(old, 15): with old 100
        // and rest -120 it becomes 15, and a column already under 15 does not shrink.
        st.work[in.Index] = std::max(old + rest, std::min(old, kMinFitWidth));
    }
    return st.work;
}

}  // namespace gridcontrol
