#include "gridcontrol/control/axis_layout.h"

#include <gtest/gtest.h>

#include <random>

#include "gridcontrol/control/cell_iterator.h"
#include "gridcontrol/control/editor_host.h"
#include "gridcontrol/control/grid_sizing.h"

namespace {

// The positions as a walk over the cells computes them, to hold the cached ones against.
struct Walk {
    const gridcontrol::AxisLayout& a;
    int Start(int i) const {
        int pos = 0;
        if (i < a.Fixed()) {
            for (int k = 0; k < i; ++k) pos += a.Advance(k);
            return pos;
        }
        for (int k = 0; k < a.Fixed(); ++k) pos += a.Advance(k);
        for (int k = a.First(); k < i; ++k) pos += a.Advance(k);
        return pos;
    }
    int LastFullVisible() const {
        int end = Start(a.First()), last = a.First();
        for (int i = a.First(); i < a.Count(); ++i) {
            end += a.Advance(i);
            if (end > a.Extent() + a.LineWidth()) break;
            last = i;
        }
        return last;
    }
    int IndexAt(int coord) const {
        for (int i = 0; i < a.Count(); ++i) {
            if (i >= a.Fixed() && i < a.First()) continue;
            int s = Start(i);
            if (coord >= s && coord < s + a.Advance(i) && (i < a.Fixed()) == (coord < Start(a.Fixed())))
                return i;
        }
        return -1;
    }
};

void ExpectMatchesWalk(const gridcontrol::AxisLayout& a, const std::string& step) {
    Walk w{a};
    EXPECT_EQ(a.Metrics().LastFullVisible, w.LastFullVisible()) << step;
    for (int i = 0; i < a.Count(); ++i) EXPECT_EQ(a.Start(i), w.Start(i)) << step << " cell " << i;
    for (int x = -1; x < a.Extent(); x += 3) EXPECT_EQ(a.IndexAt(x), w.IndexAt(x)) << step << " at " << x;
}

}  // namespace

// Every kind of change must invalidate the cached positions from the right place on: after each step
// of a random sequence the cache agrees with a fresh walk.
TEST(AxisLayout, CachedPositionsFollowEveryChange) {
    gridcontrol::AxisLayout a(40, 2, 20);
    a.SetExtent(300);
    a.SetFirst(2);
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 300; ++step) {
        switch (pick(7)) {
            case 0:
                a.Set(pick(a.Count()), pick(4) == 0 ? -1 : pick(40));
                break;
            case 1:
                a.SetCount(std::max(a.Fixed() + 1, a.Count() + pick(11) - 5));
                break;
            case 2:
                a.Move(pick(a.Count()), pick(a.Count()));
                break;
            case 3:
                a.SetFirst(a.Fixed() + pick(a.Count() - a.Fixed()));
                break;
            case 4:
                a.SetExtent(50 + pick(400));
                break;
            case 5:
                a.SetLineWidth(pick(3));
                break;
            case 6:
                if (pick(10) == 0) a.SetDefault(10 + pick(20));
                break;
        }
        if (a.First() >= a.Count()) a.SetFirst(a.Count() - 1);
        ExpectMatchesWalk(a, "step " + std::to_string(step));
        if (HasFailure()) return;
    }
}

TEST(AxisLayout, WithoutAListOffsetsAreAProduct) {
    gridcontrol::AxisLayout a(1000000, 1, 17);
    a.SetExtent(300);
    EXPECT_EQ(a.Offset(1000000), 18000000);
    EXPECT_EQ(a.MaxFirst(), 1000000 - 15);  // 15 rows of 18 pixels fit into the 283 below the fixed row
    a.Set(999999, 20);
    EXPECT_EQ(a.Offset(1000000), 18000000 + 3);
}

namespace {

gridcontrol::Geometry SmallGrid() {
    gridcontrol::Geometry g;
    g.SetClientSize(300, 200);
    g.Cols().SetCount(6);
    g.Cols().Set(2, -1);  // hidden
    g.Cols().Set(3, 0);   // no width
    return g;
}

std::vector<std::pair<int, int>> CellsOf(const gridcontrol::Geometry& g, gridcontrol::GridArea area) {
    std::vector<std::pair<int, int>> out;
    for (const gridcontrol::VisibleRow& row : gridcontrol::VisibleRows(g, area))
        for (const gridcontrol::VisibleCell& c : row.Cells()) out.emplace_back(c.Col, c.Row);
    return out;
}

}  // namespace

TEST(CellIterator, AreasHoldTheirCellsInPaintOrderWithoutEmptyColumns) {
    gridcontrol::Geometry g = SmallGrid();
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(CellsOf(g, gridcontrol::GridArea::Corner), (P{{0, 0}}));
    EXPECT_EQ(CellsOf(g, gridcontrol::GridArea::Header), (P{{1, 0}, {4, 0}, {5, 0}}));
    EXPECT_EQ(CellsOf(g, gridcontrol::GridArea::Side), (P{{0, 1}, {0, 2}, {0, 3}, {0, 4}}));
    g.SetTopLeft({4, 2});
    EXPECT_EQ(CellsOf(g, gridcontrol::GridArea::Body), (P{{4, 2}, {5, 2}, {4, 3}, {5, 3}, {4, 4}, {5, 4}}));
}

// What is painted is what is hit and where the editor goes: every walked cell's rectangle is the cell's
// bounds (uncut), and its pixels hit that cell; a right-to-left grid gets the same cells mirrored.
TEST(CellIterator, RectanglesAgreeWithBoundsAndHitTests) {
    for (bool rtl : {false, true}) {
        gridcontrol::Geometry g = SmallGrid();
        g.SetRightToLeft(rtl);
        for (auto area : {gridcontrol::GridArea::Corner, gridcontrol::GridArea::Header,
                          gridcontrol::GridArea::Side, gridcontrol::GridArea::Body})
            for (const gridcontrol::VisibleRow& row : gridcontrol::VisibleRows(g, area))
                for (const gridcontrol::VisibleCell& c : row.Cells()) {
                    gui::Rect bounds = g.CellBounds(c.Col, c.Row);
                    gui::Rect cut = c.Bounds.Intersected({0, 0, 300, 200});
                    EXPECT_EQ(cut, bounds) << rtl << " " << c.Col << "," << c.Row;
                    EXPECT_EQ(g.CellAtPoint(cut.left, cut.top), (gridcontrol::CellCoord{c.Col, c.Row}));
                    EXPECT_EQ(g.CellAtPoint(cut.right - 1, cut.bottom - 1),
                              (gridcontrol::CellCoord{c.Col, c.Row}));
                }
    }
}

TEST(EditorPlacement, FirstLineOrSecondLineWithRoomForButtons) {
    struct Case {
        gui::Rect cell;
        bool second;
        int buttons;
        gui::Rect window, text;
    };
    const gui::Rect secondLine{64, 50, 212, 73};
    const Case cases[] = {
        {{65, 25, 129, 49}, false, 0, {65, 25, 129, 49}, {2, 2, 62, 24}},
        {{65, 25, 129, 73}, false, 0, {65, 25, 129, 49}, {2, 2, 62, 24}},  // a tall row: the first line only
        {{65, 25, 129, 49}, false, 16, {65, 25, 129, 49}, {2, 2, 46, 24}},
        {{65, 25, 129, 73}, true, 0, secondLine, {2, 2, 126, 23}},       // 20 pixels for the memo's bar
        {{65, 25, 70, 49}, false, 16, {65, 25, 70, 49}, {2, 2, 2, 24}},  // never a negative width
    };
    for (const Case& c : cases) {
        gridcontrol::EditorPlacement p =
            gridcontrol::PlaceEditorRects(c.cell, c.second, secondLine, 24, c.buttons);
        EXPECT_EQ(p.Window, c.window);
        EXPECT_EQ(p.Text, c.text);
    }
}

TEST(EditorHostState, EditCellFollowsMovesAndParking) {
    gridcontrol::EditorHost h;
    h.Open(nullptr, {3, 4}, true, "");
    h.ColumnMoved(3, 1);
    h.RowMoved(1, 4);
    EXPECT_EQ(h.EditCell(), (gridcontrol::CellCoord{1, 3}));
    h.Park();
    EXPECT_FALSE(h.HasEditCell());
    EXPECT_FALSE(h.OnSecond());
    h.ColumnMoved(0, 2);  // a parked editor has no cell to move
    EXPECT_EQ(h.EditCell(), (gridcontrol::CellCoord{-1, -1}));
}

// An editor counts as changed once its text differed from what it showed, and stays so: text typed back
// to what was shown must still reach the cell, which took the text in between.
TEST(EditorHostState, ChangedOnceTheTextDifferedFromWhatWasShown) {
    gridcontrol::EditorHost h;
    h.Open(nullptr, {1, 1}, false, "12,35");
    EXPECT_FALSE(h.Changed("12,35"));
    EXPECT_TRUE(h.Changed("12,3"));
    EXPECT_TRUE(h.Changed("12,35"));
    h.Open(nullptr, {2, 1}, false, "a");
    EXPECT_FALSE(h.Changed("a"));
}

TEST(SizingState, LineFollowsThePointerAndGivesTheNewSize) {
    gridcontrol::Geometry g;
    g.SetClientSize(300, 200);
    g.SetOptions(TGridOptions{goVertLine, goHorzLine, goColSizing});
    gridcontrol::SizingHit hit = gridcontrol::HitTestSizingLines(g, 129, 10);  // the line after column 1
    EXPECT_EQ(hit.Mode, TGridMode::ColSizing);
    EXPECT_EQ(hit.Index, 1);
    gridcontrol::Sizing s;
    s.Begin(hit);
    s.Track(150);
    EXPECT_EQ(s.NewSize(g), 150 + hit.Offset - 65);
    s.Track(10);
    EXPECT_EQ(s.NewSize(g), 0);
    s.End();
    EXPECT_FALSE(s.Active());
}
