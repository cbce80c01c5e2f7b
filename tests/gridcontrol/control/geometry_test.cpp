/*
 * Exercises Geometry, which keeps a size list per axis (AxisLayout), a client size, line widths,
 * options, a top-left cell and a right-to-left flag. From these it derives metrics, hit tests,
 * cell, range and second-line rectangles, scroll positions and scroll targets. FitColumnWidths,
 * which rescales a width list so the visible columns fill a client width, is tested alongside the
 * helpers MulDiv and MovedIndex. Each test builds its own Geometry from SmallGrid or TallGrid, so
 * settings changed in one test never reach another.
 */
#include "gridcontrol/control/geometry.h"

#include <gtest/gtest.h>

#include "gridcontrol/storage/grid_errors.h"

namespace {

// 5 x 5 cells of 64 x 24 pixels, one fixed row and column, 1-pixel lines, a 300 x 200 client.
gridcontrol::Geometry SmallGrid() {
    // Only the client size is set; cell sizes, counts, fixed parts and line width come from
    // Geometry's defaults, which the metrics test below confirms.
    gridcontrol::Geometry g;
    g.SetClientSize(300, 200);
    return g;
}

// A grid of 100 rows in the same client.
gridcontrol::Geometry TallGrid() {
    gridcontrol::Geometry g = SmallGrid();
    // Only the row count changes; the five columns and the default row height stay as they are.
    g.Rows().SetCount(100);
    return g;
}

// Pixels a width list takes along a row: a hidden (negative) width adds nothing and any other adds
// its width plus one line, so {10, -1, 20} at line width 1 gives 11 + 0 + 21 = 32.
int SumOfAdvances(const std::vector<int>& widths, int lineWidth) {
    int sum = 0;
    for (int w : widths) sum += w < 0 ? 0 : w + lineWidth;
    return sum;
}

// The widths of the order-line view's sixteen columns.
const std::vector<int> kViewWidths{10, 29, 34, 32, 41, 36, 39, 34, 30, 33, 20, -1, -1, -1, -1, 37};

}  // namespace

TEST(GridGeometry, MetricsWalkTheVisibleCells) {
    // Columns pitch 65 (64 plus the line), so the fixed column ends at 65 and columns 1 to 3 end
    // at 260. Rows pitch 25, so rows 1 to 4 end at 125, inside the 200-pixel height. GridEnd stops
    // at the client edge where a column is cut, and at the last row's end otherwise.
    TGridMetrics m = SmallGrid().ComputeMetrics();
    EXPECT_EQ(m.Horz.LineWidth, 1);
    EXPECT_EQ(m.Horz.FixedEnd, 65);
    EXPECT_EQ(m.Horz.LastFullVisible, 3);  // column 4 would end at 325, beyond the client
    EXPECT_EQ(m.Horz.FullVisibleEnd, 260);
    EXPECT_EQ(m.Horz.GridEnd, 300);
    EXPECT_EQ(m.Vert.FixedEnd, 25);
    EXPECT_EQ(m.Vert.LastFullVisible, 4);
    EXPECT_EQ(m.Vert.GridEnd, 125);
}

// goVertLine gives the horizontal axis its width and goFixedHorzLine the vertical one. Each
// SetOptions replaces the whole set, so the second call turns goVertLine off.
TEST(GridGeometry, LineWidthFollowsTheLineOptionsOfEachAxis) {
    gridcontrol::Geometry g = SmallGrid();
    g.SetGridLineWidth(3);
    g.SetOptions(TGridOptions{goVertLine});
    EXPECT_EQ(g.HorzLineWidth(), 3);
    EXPECT_EQ(g.VertLineWidth(), 0);
    g.SetOptions(TGridOptions{goFixedHorzLine});
    EXPECT_EQ(g.HorzLineWidth(), 0);
    EXPECT_EQ(g.VertLineWidth(), 3);
}

TEST(GridGeometry, CellAtPoint) {
    struct Case {
        int x, y, col, row;
    };
    // x 64 is still column 0's line and x 65 starts column 1; y 125 is just past row 4's end, so
    // it hits no cell.
    const Case cases[] = {
        {0, 0, 0, 0},       {63, 23, 0, 0},   {64, 24, 0, 0},  // the trailing line belongs to the cell
        {65, 25, 1, 1},     {299, 124, 4, 4},                  // the cut column is still hit
        {150, 125, -1, -1},                                    // below the last row: nothing, both -1
        {-1, 10, -1, -1},
    };
    gridcontrol::Geometry g = SmallGrid();
    for (const Case& c : cases) {
        gridcontrol::CellCoord at = g.CellAtPoint(c.x, c.y);
        EXPECT_EQ(at, (gridcontrol::CellCoord{c.col, c.row})) << c.x << "," << c.y;
    }
}

TEST(GridGeometry, HiddenColumnTakesNoRoomAtAnyLineWidth) {
    // Both line widths are tried because a hidden column must drop its trailing line as well as
    // its width: column 3 starts exactly one line after column 1 ends.
    for (int lineWidth : {1, 0}) {
        gridcontrol::Geometry g = SmallGrid();
        g.SetGridLineWidth(lineWidth);
        g.Cols().Set(2, -1);
        EXPECT_TRUE(g.CellBounds(2, 1).IsEmpty()) << lineWidth;
        gui::Rect c1 = g.CellBounds(1, 1), c3 = g.CellBounds(3, 1);
        EXPECT_EQ(c3.left, c1.right + lineWidth) << lineWidth;
        // Sweeps every x of the client at y 30, which lies inside row 1.
        for (int x = 0; x < g.ClientWidth(); ++x) EXPECT_NE(g.CellAtPoint(x, 30).Col, 2) << x;
    }
}

TEST(GridGeometry, CellBoundsOfFixedScrolledAndCutCells) {
    gridcontrol::Geometry g = SmallGrid();
    EXPECT_EQ(g.CellBounds(0, 0), (gui::Rect{0, 0, 64, 24}));
    // Column 1 starts at 65 and row 2 at 25 + 25 = 50; the rectangle ends at the cell's last
    // pixel, before its line.
    EXPECT_EQ(g.CellBounds(1, 2), (gui::Rect{65, 50, 129, 74}));
    EXPECT_EQ(g.CellBounds(4, 1), (gui::Rect{260, 25, 300, 49}));  // cut at the client edge
    // With the last flag true the range includes its trailing lines: the right edge is 195 rather
    // than 194 and the bottom 50 rather than 49.
    EXPECT_EQ(g.RangeBounds(1, 1, 2, 1, true), (gui::Rect{65, 25, 195, 50}));
    g.SetTopLeft({2, 1});
    EXPECT_TRUE(g.CellBounds(1, 1).IsEmpty());  // scrolled away
    // Scrolled to column 2, it is drawn right after the fixed column, at 65.
    EXPECT_EQ(g.CellBounds(2, 1), (gui::Rect{65, 25, 129, 49}));
    EXPECT_EQ(g.RangeBounds(1, 1, 2, 1, false), (gui::Rect{65, 25, 129, 49}));
    // A range whose first column, 3, lies beyond its last, 2, gives an empty rectangle.
    EXPECT_TRUE(g.RangeBounds(3, 1, 2, 1, false).IsEmpty());
}

TEST(GridGeometry, RightToLeftMirrorsRectanglesAndPoints) {
    gridcontrol::Geometry g = SmallGrid();
    g.SetRightToLeft(true);
    // Mirroring maps x to 300 - x, so column 0's 0..64 becomes 236..300 and x 299 lands back on
    // it.
    EXPECT_EQ(g.CellBounds(0, 0), (gui::Rect{236, 0, 300, 24}));
    EXPECT_EQ(g.CellAtPoint(299, 0), (gridcontrol::CellCoord{0, 0}));
}

TEST(GridGeometry, SecondLineBounds) {
    gridcontrol::Geometry g = SmallGrid();
    g.LeftStartSecond = 1;
    g.RightEndSecond = 2;
    g.Rows().Set(1, 48);
    // Row 1 starts at 25 and is 48 high, so its second line runs from 50 (after the 24-pixel first
    // line and its line) to 73. It spans columns 1 to 2 and ends at 195; with the flag true, the
    // right edge moves out by the third argument, reaching 212.
    EXPECT_EQ(g.SecondLineBounds(1, false, 17), (gui::Rect{64, 50, 195, 73}));
    EXPECT_EQ(g.SecondLineBounds(1, true, 17), (gui::Rect{64, 50, 212, 73}));
    // The side rectangles start one pixel higher, at 49: the left one covers column 1 (65..129),
    // the right one runs from 194 to the client edge.
    auto [left, right] = g.SecondLineSideBounds(1);
    EXPECT_EQ(left, (gui::Rect{65, 49, 129, 73}));
    EXPECT_EQ(right, (gui::Rect{194, 49, 300, 73}));
}

TEST(GridGeometry, SizeListsRefuseNegativeAndTooLargeIndexes) {
    gridcontrol::Geometry g = SmallGrid();
    // A read outside the list returns the axis default instead of throwing, while a write outside
    // 0..count-1 throws EInvalidGridOperation.
    EXPECT_EQ(g.Cols().Get(-1), 64);
    EXPECT_EQ(g.Rows().Get(99), 24);
    EXPECT_THROW(g.Cols().Set(-1, 10), EInvalidGridOperation);
    EXPECT_THROW(g.Cols().Set(5, 10), EInvalidGridOperation);
    // No list exists before the first successful Set, and a stored size at index 4 still leaves
    // the out-of-range read at the default.
    EXPECT_FALSE(g.Cols().HasList());
    g.Cols().Set(4, 10);
    EXPECT_EQ(g.Cols().Get(-1), 64);
    // Counts above kMaxListSize and below zero both throw; the negative one carries the
    // kTooManyDeleted message.
    EXPECT_THROW(g.Rows().SetCount(gridcontrol::kMaxListSize + 1), EInvalidGridOperation);
    try {
        g.Rows().SetCount(-1);
        FAIL();
    } catch (const EInvalidGridOperation& e) {
        EXPECT_STREQ(e.what(), gridcontrol::kTooManyDeleted);
    }
}

TEST(GridGeometry, ScrollRangeAndPosition) {
    gridcontrol::Geometry small = SmallGrid();
    EXPECT_FALSE(small.VertScrollActive());
    EXPECT_EQ(small.VertScrollPos(), 0);  // no rows to scroll: no division by zero

    gridcontrol::Geometry g = TallGrid();
    EXPECT_EQ(g.MaxTopRow(), 93);  // rows 93..99 take 175 of the 176 pixels below the title row
    EXPECT_TRUE(g.VertScrollActive());
    struct Case {
        int top, pos;
    };
    // Top rows 1..93 map linearly onto positions 0..127: row 47 gives 46 * 127 / 92 = 63.5, which
    // rounds to 64 as MulDiv does.
    for (Case c : {Case{1, 0}, Case{47, 64}, Case{93, 127}}) {
        g.SetTopLeft({g.TopLeft().Col, c.top});
        EXPECT_EQ(g.VertScrollPos(), c.pos) << c.top;
    }
}

TEST(GridGeometry, ScrollTargets) {
    gridcontrol::Geometry g = TallGrid();
    g.SetTopLeft({g.TopLeft().Col, 10});
    struct Case {
        TScrollCode code;
        int position, expected;
    };
    // From top row 10, a line moves one row and a page moves seven, the rows that fit below the
    // fixed row. Thumb positions map back from 0..127 onto rows 1..93, so 64 gives 47.
    const Case cases[] = {
        {TScrollCode::LineUp, 0, 9},
        {TScrollCode::LineDown, 0, 11},
        {TScrollCode::PageUp, 0, 3},
        {TScrollCode::PageDown, 0, 17},
        {TScrollCode::Top, 0, 1},
        {TScrollCode::Bottom, 0, 93},
        {TScrollCode::ThumbPosition, 127, 93},
        {TScrollCode::ThumbPosition, 64, 47},
        {TScrollCode::ThumbTrack, 64, 10},  // ignored without goThumbTracking
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.ScrollTarget(true, c.code, c.position), c.expected) << static_cast<int>(c.code);
    g.SetTopLeft({g.TopLeft().Col, 1});
    EXPECT_EQ(g.ScrollTarget(true, TScrollCode::PageUp, 0), 1);  // clamped to the fixed rows
    g.SetTopLeft({g.TopLeft().Col, 93});
    EXPECT_EQ(g.ScrollTarget(true, TScrollCode::LineDown, 0), 93);
}

// Column 2 is hidden and column 3 is zero wide. A horizontal line step (first argument false)
// skips both, going from column 1 to 4 and back.
TEST(GridGeometry, ScrollingStepsOverHiddenColumns) {
    gridcontrol::Geometry g = SmallGrid();
    g.Cols().SetCount(10);
    g.Cols().Set(2, -1);
    g.Cols().Set(3, 0);
    g.SetTopLeft({1, g.TopLeft().Row});
    EXPECT_EQ(g.ScrollTarget(false, TScrollCode::LineDown, 0), 4);
    g.SetTopLeft({4, g.TopLeft().Row});
    EXPECT_EQ(g.ScrollTarget(false, TScrollCode::LineUp, 0), 1);
}

TEST(GridGeometry, ScrollIntoViewTarget) {
    gridcontrol::Geometry g = TallGrid();
    // Row 3 is already in view, so there is no target. For row 50 the top becomes 44, which leaves
    // the seven rows 44 to 50 on the page.
    EXPECT_FALSE(g.ScrollIntoViewTarget(1, 3).has_value());
    EXPECT_EQ(g.ScrollIntoViewTarget(1, 50), (gridcontrol::CellCoord{1, 44}));  // row 50 becomes the last one
    g.SetTopLeft({g.TopLeft().Col, 44});
    // A row above the current top becomes the new top row.
    EXPECT_EQ(g.ScrollIntoViewTarget(1, 20), (gridcontrol::CellCoord{1, 20}));
    EXPECT_EQ(g.ScrollIntoViewTarget(1, 0),
              (gridcontrol::CellCoord{1, 1}));  // a fixed row scrolls to the top
}

TEST(FitColumnWidths, ViewColumnsFillTheClientWidth) {
    for (bool barActive : {false, true}) {
        // Columns 0 and 1 keep their widths and the four hidden columns stay -1. The rest are
        // stretched or shrunk, none below kMinFitWidth, until the total advance is 438, or 438 -
        // 17 when barActive is false.
        gridcontrol::FitInput in{kViewWidths, 1, 0, true, 438, barActive, 17, 1};
        std::vector<int> w = gridcontrol::FitColumnWidths(in);
        EXPECT_EQ(w[0], 10);
        EXPECT_EQ(w[1], 29);
        for (int j : {11, 12, 13, 14}) EXPECT_EQ(w[j], -1) << j;
        for (int j = 2; j < 16; ++j) {
            if (w[j] != -1) {
                EXPECT_GE(w[j], gridcontrol::kMinFitWidth) << j;
            }
        }
        EXPECT_EQ(SumOfAdvances(w, 1), 438 - (barActive ? 0 : 17)) << barActive;
    }
}

TEST(FitColumnWidths, NarrowColumnsStopAtTheMinimum) {
    gridcontrol::FitInput in{{10, 29, 200, 20, 20}, 1, 0, true, 150, true, 17, 1};
    // Column 3's proportional share falls below the minimum, so it is raised to 15 while the total
    // still comes to 150.
    std::vector<int> w = gridcontrol::FitColumnWidths(in);
    EXPECT_EQ(w[3], 15);  // 9 by proportion
    EXPECT_GE(w[4], 15);
    EXPECT_EQ(SumOfAdvances(w, 1), 150);
}

TEST(FitColumnWidths, TooWideFixedPartSqueezesIntoTheResizedColumn) {
    struct Case {
        std::vector<int> widths;
        int client;
        std::vector<int> expected;
    };
    // In the first case, columns 2 and 3 drop to 15 and column 1 takes the rest: 300 - 11 - 16 -
    // 16 = 257 of advance, a width of 256.
    const Case cases[] = {
        {{10, 400, 50, 50}, 300, {10, 256, 15, 15}},
        // the resized column would get a negative width: it keeps the minimum, the rest is cut off
        {{200, 400, 50}, 100, {200, 15, 15}},
    };
    for (const Case& c : cases) {
        gridcontrol::FitInput in{c.widths, 0, 1, true, c.client, true, 17, 1};
        EXPECT_EQ(gridcontrol::FitColumnWidths(in), c.expected);
    }
}

TEST(FitColumnWidths, TriggeringColumnAbsorbsWhatOthersCannotTake) {
    struct Case {
        std::vector<int> widths;
        int client;
        std::vector<int> expected;
    };
    // Both rows sum exactly. In the first, 11 + 109 = 120, since the hidden column takes nothing.
    // In the second, 11 + 43 + 16 = 70 once column 2 sits at 15.
    const Case cases[] = {
        {{10, 50, -1}, 120, {10, 108, -1}},  // nothing adjustable: column 1 fills the row
        {{10, 50, 300}, 70, {10, 42, 15}},   // column 2 at the minimum overflows: column 1 gives way
    };
    for (const Case& c : cases) {
        gridcontrol::FitInput in{c.widths, 1, 1, true, c.client, true, 0, 1};
        std::vector<int> w = gridcontrol::FitColumnWidths(in);
        EXPECT_EQ(w, c.expected);
        EXPECT_EQ(SumOfAdvances(w, 1), c.client);
    }
}

TEST(GridGeometryHelpers, MulDivRoundsHalfAwayFromZero) {
    // 46 * 127 / 92 = 63.5 rounds away from zero, to 64, or to -64 for the negative factor; a zero
    // divisor returns 0.
    EXPECT_EQ(gridcontrol::MulDiv(46, 127, 92), 64);
    EXPECT_EQ(gridcontrol::MulDiv(1, 1, 3), 0);
    EXPECT_EQ(gridcontrol::MulDiv(-46, 127, 92), -64);
    EXPECT_EQ(gridcontrol::MulDiv(5, 5, 0), 0);
}

TEST(GridGeometryHelpers, MovedIndex) {
    struct Case {
        int pos, from, to, expected;
    };
    // Moving the entry at 3 to 1 puts it at 1 and shifts positions 1 and 2 up by one. Moving 1 to
    // 3 shifts 2 and 3 down. Positions outside the span, such as 0 and 4, stay where they are.
    const Case cases[] = {{3, 3, 1, 1}, {1, 3, 1, 2}, {2, 3, 1, 3}, {4, 3, 1, 4},
                          {1, 1, 3, 3}, {3, 1, 3, 2}, {2, 1, 3, 1}, {0, 1, 3, 0}};
    for (const Case& c : cases) EXPECT_EQ(gridcontrol::MovedIndex(c.pos, c.from, c.to), c.expected);
}

TEST(AxisLayout, MoveShiftsTheEntriesBetween) {
    gridcontrol::AxisLayout s(5, 1, 10);
    for (int i = 0; i < 5; ++i) s.Set(i, i);
    // The value 3 moves to index 1 and the values 1 and 2 shift up, matching MovedIndex; the next
    // Move carries that 3 from index 1 to the end.
    s.Move(3, 1);
    EXPECT_EQ(*s.List(), (std::vector<int32_t>{0, 3, 1, 2, 4}));
    s.Move(1, 4);
    EXPECT_EQ(*s.List(), (std::vector<int32_t>{0, 1, 2, 4, 3}));
}
