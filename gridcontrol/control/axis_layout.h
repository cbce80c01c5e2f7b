#pragma once
// The layout of one axis of the grid (its columns, or its rows): the cell count, the leading fixed cells,
// the sizes, the line width, the first scrollable cell and the client extent go in; pixel positions, the
// cell at a pixel, the visible range and scroll limits come out. Positions come from prefix sums of the
// cells' advances (size plus line), kept in a cache that every change of an input invalidates from the
// first index it affects, so a query costs a lookup or a binary search instead of a walk over the cells.
// Plain C++: usable and testable without a window.
#include <cstdint>
#include <optional>
#include <vector>

// Layout of one axis for the current client size.
struct TAxisMetrics {
    int LineWidth = 0;
    int FixedEnd = 0;
    int GridEnd = 0;
    int Extent = 0;
    int LastFullVisible = 0;
    int FullVisibleEnd = 0;
    int FixedCount = 0;
    int FirstScrollable = 0;
    int CellCount = 0;
};

namespace gridcontrol {

class AxisLayout {
  public:
    AxisLayout(int count, int fixed, int defaultSize) : count_(count), fixed_(fixed), default_(defaultSize) {}

    // ---- the size list: absent until a size is set; an entry of -1 hides the cell ----
    int Count() const { return count_; }
    int Fixed() const { return fixed_; }
    int Default() const { return default_; }
    bool HasList() const { return list_.has_value(); }
    const std::optional<std::vector<int32_t>>& List() const { return list_; }
    // The size of cell i; the default for an index outside the list (negative ones included).
    int Get(int i) const;
    // Stores a size, creating the list first. An index outside 0..Count-1 raises the grid-index error.
    void Set(int i, int size);
    void SetCount(int count);  // grows or shrinks the list when it exists
    void SetFixed(int fixed);
    void SetDefault(int size);  // drops the list
    void Move(int from, int to);

    // ---- the other inputs ----
    int LineWidth() const { return lineWidth_; }
    void SetLineWidth(int width);
    int First() const { return first_; }  // the first scrollable cell shown (the top-left's index)
    void SetFirst(int first);
    int Extent() const { return extent_; }  // the client width or height
    void SetExtent(int extent);

    // ---- positions (left-to-right pixels; the caller mirrors) ----
    // Pixels cell i takes with its trailing line; a hidden cell takes none.
    int Advance(int i) const {
        int s = Get(i);
        return s < 0 ? 0 : s + lineWidth_;
    }
    // Sum of the advances of the cells before index i (0 <= i <= Count).
    int64_t Offset(int i) const;
    const TAxisMetrics& Metrics() const;
    // Pixel start of cell i: fixed cells from 0, scrollable ones from the end of the fixed cells; a cell in
    // the scrolled-away part starts where the first visible scrollable cell does.
    int Start(int i) const;
    // The cell whose span (line included) holds the coordinate, or -1.
    int IndexAt(int coord) const;
    // Pixel span of the cells lo..hi as the range rectangles clip it; false when nothing of it shows.
    bool Span(int lo, int hi, bool includeLine, int& start, int& stop) const;
    // Largest useful first cell: the first from which all remaining cells fit.
    int MaxFirst() const;
    // The first cell from which pos is the last fully visible one; zero-size cells are not made first.
    int FirstShowingAsLast(int pos) const;
    // Pixels of the cells between two first cells (0 when equal).
    int DistanceBetween(int fromFirst, int toFirst) const;
    int VisibleCount() const { return Metrics().LastFullVisible - first_ + 1; }

  private:
    void EnsureList();
    void Invalidate(int from);
    void ExtendOffsets(int upTo) const;
    // The smallest i in [lo, hi) with Offset(i + 1) - base > limit, or hi when none.
    int FirstBeyond(int lo, int hi, int64_t base, int64_t limit) const;
    // The smallest j in [lo, end) with Offset(end) - Offset(j) <= room, or end - 1 when none.
    int FirstFitting(int lo, int end, int64_t room) const;

    int count_;
    int fixed_;
    int default_;
    int lineWidth_ = 1;
    int first_ = 1;
    int extent_ = 0;
    std::optional<std::vector<int32_t>> list_;
    // offsets_[k] = Offset(k) for k < validOffsets_; only kept while a list exists (without one, every
    // cell has the default advance and offsets are a product).
    mutable std::vector<int64_t> offsets_;
    mutable int validOffsets_ = 0;
    mutable std::optional<TAxisMetrics> metrics_;
};

}  // namespace gridcontrol
