/*
 * Keeps the sizes of the cells along one axis of the grid and answers position questions about
 * them. Sizes sit in an optional list that exists only once a single cell is set; without it every
 * cell has the default size and offsets come from a multiplication. With the list, offsets are
 * prefix sums cached lazily, where the first validOffsets_ entries are valid, and each change
 * calls Invalidate with the first index whose offset moved. The visible metrics are cached
 * separately and dropped on every change. The queries binary-search the offsets, which assumes
 * they do not decrease.
 */
#include "gridcontrol/control/axis_layout.h"

#include <algorithm>
#include <climits>

#include "gridcontrol/storage/grid_errors.h"

namespace gridcontrol {

// ---- the size list ---------------------------------------------------------------------------------

int AxisLayout::Get(int i) const {
    // With no list, or for an index outside the list, the default size is returned, so queries
    // past the count do not fail.
    if (list_ && i >= 0 && i < static_cast<int>(list_->size())) return (*list_)[i];
    return default_;
}

void AxisLayout::EnsureList() {
    if (list_) return;
    // The new list holds count_ copies of the default, and offsets must now be built from it, so
    // all of them are stale.
    list_.emplace(static_cast<size_t>(count_), default_);
    Invalidate(0);
}

void AxisLayout::Set(int i, int size) {
    if (i < 0 || i >= count_) RaiseGridError(kIndexOutOfRange);
    EnsureList();
    if ((*list_)[i] == size) return;
    (*list_)[i] = size;
    // Offsets 0..i do not depend on cell i, so only those from i + 1 on move; Set(3, …) keeps
    // offsets_[0..3].
    Invalidate(i + 1);
}

void AxisLayout::SetCount(int count) {
    if (count < 0) RaiseGridError(kTooManyDeleted);
    if (count > kMaxListSize) RaiseGridError(kGridTooLarge);
    const int old = count_;
    count_ = count;
    // Added cells get the default size.
    if (list_) list_->resize(static_cast<size_t>(count), default_);
    // Offsets up to the smaller count stay valid: shrinking from 10 to 6 keeps offsets 0..6.
    Invalidate(std::min(old, count) + 1);
}

void AxisLayout::SetFixed(int fixed) {
    fixed_ = fixed;
    // INT_MAX leaves the valid offsets alone, since the offsets do not depend on the fixed count;
    // only the metrics are dropped.
    Invalidate(INT_MAX);
}

void AxisLayout::SetDefault(int size) {
    default_ = size;
    // A new default discards every per-cell size.
    list_.reset();
    Invalidate(0);
}

void AxisLayout::Move(int from, int to) {
    if (!list_ || from == to) return;
    if (from < 0 || to < 0 || from >= count_ || to >= count_) RaiseGridError(kIndexOutOfRange);
    auto& v = *list_;
    // The rotation moves one entry from `from` to `to` and shifts the entries in between by one;
    // moving 2 to 5 pulls entries 3..5 down one place.
    if (from < to)
        std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
    else
        std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
    // Offsets up to the smaller of the two indexes are unchanged.
    Invalidate(std::min(from, to) + 1);
}

// ---- inputs and caches -----------------------------------------------------------------------------

void AxisLayout::SetLineWidth(int width) {
    if (width == lineWidth_) return;
    lineWidth_ = width;
    // The line width enters the offsets, so all of them are stale from index 0.
    Invalidate(0);
}

void AxisLayout::SetFirst(int first) {
    if (first == first_) return;
    first_ = first;
    Invalidate(INT_MAX);
}

void AxisLayout::SetExtent(int extent) {
    if (extent == extent_) return;
    extent_ = extent;
    Invalidate(INT_MAX);
}

// Offsets from index `from` on are stale; the metrics always are.
void AxisLayout::Invalidate(int from) {
    metrics_.reset();
    // validOffsets_ only ever shrinks here, so several changes in a row keep the earliest stale
    // index.
    validOffsets_ = std::min(validOffsets_, std::max(from, 0));
}

void AxisLayout::ExtendOffsets(int upTo) const {
    // The cache holds count_ + 1 entries: the start of each cell, plus the end of the last one.
    if (offsets_.size() != static_cast<size_t>(count_) + 1) {
        offsets_.resize(static_cast<size_t>(count_) + 1);
        validOffsets_ = std::min(validOffsets_, count_ + 1);
    }
    if (validOffsets_ == 0) {
        offsets_[0] = 0;
        validOffsets_ = 1;
    }
    // Each offset is the previous offset plus the previous cell's advance.
    for (int k = validOffsets_; k <= upTo; ++k) offsets_[k] = offsets_[k - 1] + Advance(k - 1);
    validOffsets_ = std::max(validOffsets_, upTo + 1);
}

int64_t AxisLayout::Offset(int i) const {
    i = std::clamp(i, 0, count_);
    if (!list_) {
        // Without a list the cache is freed, since a multiplication gives every offset.
        if (!offsets_.empty()) std::vector<int64_t>().swap(offsets_);
        return static_cast<int64_t>(i) * (default_ < 0 ? 0 : default_ + lineWidth_);
    }
    if (i >= validOffsets_) ExtendOffsets(i);
    return offsets_[i];
}

// ---- queries ---------------------------------------------------------------------------------------

int AxisLayout::FirstBeyond(int lo, int hi, int64_t base, int64_t limit) const {
    // Returns the first index in [lo, hi) whose end, measured from base, lies past limit, or hi if
    // none does; with ends 10, 20, 30 and limit 25 it gives the third index.
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (Offset(mid + 1) - base > limit)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Returns the lowest index in [lo, end) from which the cells up to end fit in room; if even the
// last cell alone does not fit, it returns end - 1.
int AxisLayout::FirstFitting(int lo, int end, int64_t room) const {
    const int64_t total = Offset(end);
    int hi = end - 1;
    if (total - Offset(hi) > room) return hi;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (total - Offset(mid) <= room)
            hi = mid;
        else
            lo = mid + 1;
    }
    return hi;
}

// Walking the scrollable cells from the first one, a cell is fully visible while its end stays within
// the extent plus one line; the first cell past that is cut by the client edge.
const TAxisMetrics& AxisLayout::Metrics() const {
    if (metrics_) return *metrics_;
    TAxisMetrics m;
    m.LineWidth = lineWidth_;
    m.Extent = extent_;
    m.FixedCount = fixed_;
    m.CellCount = count_;
    m.FirstScrollable = first_;
    m.FixedEnd = static_cast<int>(Offset(std::min(fixed_, count_)));
    m.LastFullVisible = first_;
    m.GridEnd = m.FullVisibleEnd = m.FixedEnd;
    if (first_ >= 0 && first_ < count_) {
        // base shifts the scrollable offsets so that cell first_ starts right at FixedEnd.
        const int64_t base = Offset(first_) - m.FixedEnd;
        // The limit is the extent plus one line, so a cell whose trailing line alone falls past
        // the edge still counts as fully visible.
        const int cut = FirstBeyond(first_, count_, base, static_cast<int64_t>(extent_) + lineWidth_);
        if (cut > first_) {
            m.LastFullVisible = cut - 1;
            m.FullVisibleEnd = static_cast<int>(Offset(cut) - base);
        }
        // A cut cell makes the grid reach the client edge; otherwise the grid ends after the last
        // cell.
        m.GridEnd = cut < count_ ? extent_ : m.FullVisibleEnd;
    }
    metrics_ = m;
    return *metrics_;
}

int AxisLayout::Start(int i) const {
    if (i < fixed_) return static_cast<int>(Offset(i));
    // Scrolled-away cells between the fixed ones and first_ collapse to FixedEnd.
    if (i <= first_) return Metrics().FixedEnd;
    // With FixedEnd 30, first_ 10 and Offset(10) 200, a cell at offset 250 starts at 80.
    return static_cast<int>(Metrics().FixedEnd + Offset(i) - Offset(first_));
}

int AxisLayout::IndexAt(int coord) const {
    if (coord < 0) return -1;
    const TAxisMetrics& m = Metrics();
    int lo = 0, hi = fixed_;
    int64_t base = 0;
    // Coordinates past the fixed part are searched among the scrollable cells, measured from
    // first_.
    if (coord >= m.FixedEnd) {
        lo = std::max(first_, 0);
        hi = count_;
        base = Offset(lo) - m.FixedEnd;
    }
    if (lo >= hi) return -1;
    int i = FirstBeyond(lo, hi, base, coord);
    // A coordinate past the last cell gives -1.
    return i < hi ? i : -1;
}

bool AxisLayout::Span(int lo, int hi, bool includeLine, int& start, int& stop) const {
    const TAxisMetrics& m = Metrics();
    if (lo < 0 || lo >= count_) return false;
    // A range that starts among the scrolled-away cells is moved to start at first_, or is empty
    // if it also ends there.
    if (lo >= fixed_ && lo < first_) {
        if (hi < first_) return false;
        lo = first_;
    }
    // An end among the scrolled-away cells is pulled back to the last fixed cell.
    if (hi >= fixed_ && hi < first_) hi = fixed_ - 1;
    // The end is clipped to the cut cell, one past the last fully visible cell.
    hi = std::min({hi, m.LastFullVisible + 1, count_ - 1});
    if (hi < lo) return false;
    start = Start(lo);
    stop = Start(hi) + std::max(Get(hi), 0);
    if (includeLine) stop += lineWidth_;
    // The span never reaches past the client extent.
    stop = std::min(stop, extent_);
    return start < stop;
}

int AxisLayout::MaxFirst() const {
    // The room includes one line width, as in Metrics, so a last line falling past the edge does
    // not count against the fit.
    const int room = extent_ - Metrics().FixedEnd + lineWidth_;
    // MaxFirst is the lowest first cell from which the remaining cells all fit, but never below
    // the fixed count.
    return std::max(FirstFitting(fixed_, count_, room), fixed_);
}

int AxisLayout::FirstShowingAsLast(int pos) const {
    const int room = extent_ - Metrics().FixedEnd + lineWidth_;
    // Finds the lowest first cell that still shows pos as the last cell, then skips cells of zero
    // or negative size.
    int i = FirstFitting(std::min(fixed_, pos), pos + 1, room);
    while (i < pos && Get(i) <= 0) ++i;
    return i;
}

int AxisLayout::DistanceBetween(int fromFirst, int toFirst) const {
    int lo = std::clamp(std::min(fromFirst, toFirst), 0, count_);
    int hi = std::clamp(std::max(fromFirst, toFirst), 0, count_);
    // The distance is capped at INT_MAX, since the 64-bit offsets can exceed an int.
    return static_cast<int>(std::min<int64_t>(Offset(hi) - Offset(lo), INT_MAX));
}

}  // namespace gridcontrol
