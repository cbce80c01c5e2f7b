// The arithmetic of moves and sizing without a window: the target a moved row or column aims at, and when
// a column resize is refused.
#include <gtest/gtest.h>

#include "gridcontrol/control/grid_moving.h"
#include "gridcontrol/control/grid_sizing.h"

namespace {

// 5 columns of 64 and 50 rows of 24, 1-pixel lines, on a 300 x 200 client: the fixed row ends at 25 and
// the fixed column at 65; row 7 is the last fully visible one (ending at 200), column 3 the last fully
// visible column (ending at 260) and column 4 is cut by the client edge.
gridcontrol::Geometry Layout(int topRow = 1) {
    gridcontrol::Geometry g;
    g.Rows().SetCount(50);
    g.SetClientSize(300, 200);
    g.SetTopLeft({1, topRow});
    return g;
}

constexpr int kBar = 16;

}  // namespace

TEST(MoveTarget, Rows) {
    struct Case {
        const char* name;
        int x, y, previous, topRow;
        int target, scroll;
    };
    const Case cases[] = {
        {"over the fixed column", 10, 80, 1, 1, 3, 0},
        {"over column 1", 100, 80, 1, 1, 3, 0},
        {"over column 2 there is none", 140, 80, 3, 1, -1, 0},
        {"within the band left of the control", -5, 80, 3, 1, 3, 0},
        {"beyond the band", -12, 80, 3, 1, -1, 0},
        {"near the end of the laid-out rows", 10, 190, 3, 1, 7, 0},
        {"at the end of the last full row: scroll on", 10, 200, 7, 1, 7, 1},
        {"below the control", 10, 260, 7, 1, 7, 1},
        {"over the title row, nothing scrolled away", 10, 10, 3, 1, 1, 0},
        {"over the title row, scrolled: one back", 10, 10, 6, 5, 4, -1},
        {"over the title row coming from outside", 10, 10, -1, 5, 5, 0},
        {"the title row itself is no target", 100, 10, 3, 1, -1, 0},
        {"the last row cannot scroll further", 10, 260, 49, 43, 49, 0},
    };
    for (const Case& c : cases) {
        gridcontrol::MoveStep s =
            gridcontrol::MoveTargetAt(Layout(c.topRow), true, c.x, c.y, c.previous, kBar);
        EXPECT_EQ(s.Target, c.target) << c.name;
        EXPECT_EQ(s.Scroll, c.scroll) << c.name;
    }
}

TEST(MoveTarget, Columns) {
    struct Case {
        const char* name;
        int x, y, previous;
        int target, scroll;
    };
    const Case cases[] = {
        {"over a title cell", 140, 10, 1, 2, 0},
        {"below the title row there is none", 140, 60, 2, -1, 0},
        {"within the band above the control", 140, -5, 2, 2, 0},
        {"beyond the band", 140, -12, 2, -1, 0},
        {"over the cut column", 270, 10, 2, 4, 0},
        {"in the edge zone: the last full column, scrolling on", 290, 10, 2, 3, 1},
        {"over the fixed column", 30, 10, 2, 1, 0},
    };
    for (const Case& c : cases) {
        gridcontrol::MoveStep s = gridcontrol::MoveTargetAt(Layout(), false, c.x, c.y, c.previous, kBar);
        EXPECT_EQ(s.Target, c.target) << c.name;
        EXPECT_EQ(s.Scroll, c.scroll) << c.name;
    }
}

TEST(MoveTarget, RightToLeftMirrorsTheColumns) {
    gridcontrol::Geometry g = Layout();
    g.SetRightToLeft(true);
    EXPECT_EQ(gridcontrol::MoveTargetAt(g, false, 299 - 140, 10, 1, kBar).Target, 2);
}

TEST(Moving, OnlyAnAcceptedMoveToAnotherPlaceMoves) {
    gridcontrol::Moving m;
    EXPECT_FALSE(m.WouldMove());
    m.Begin(gridcontrol::MoveKind::Row, 3);
    EXPECT_FALSE(m.WouldMove());  // still on its own place
    m.SetTarget(5);
    EXPECT_TRUE(m.WouldMove());
    EXPECT_TRUE(m.ShowsIndicator());
    m.SetTarget(-1);
    EXPECT_FALSE(m.WouldMove());
    EXPECT_FALSE(m.ShowsIndicator());
}

// Widening a column is refused while the columns after it average below 15 pixels (hidden ones count as
// -1); with no column after it, there is nothing to measure and the resize goes through.
TEST(ColumnResize, RefusedOnlyWhenTheColumnsAfterItAreNarrow) {
    struct Case {
        std::vector<int> widths;
        int index;
        bool movedRight, accepted;
    };
    const Case cases[] = {
        {{64, 64, 14, 14, 14}, 1, true, false}, {{64, 64, 14, 14, 14}, 1, false, true},
        {{64, 64, 15, 15, 15}, 1, true, true},  {{64, 64, 14, 15, 15}, 1, true, true},  // 14.67 rounds to 15
        {{64, 64, 30, -1, -1}, 1, true, false},                                         // (30 - 1 - 1) / 3
        {{64, 64, 64, 64, 64}, 4, true, true},                                          // the last column
        {{64, 64, 64, 64, 64}, 3, true, true},
    };
    for (const Case& c : cases) {
        gridcontrol::AxisLayout cols(int(c.widths.size()), 1, 64);
        for (size_t i = 0; i < c.widths.size(); ++i) cols.Set(int(i), c.widths[i]);
        EXPECT_EQ(gridcontrol::ColumnResizeAccepted(cols, c.index, c.movedRight), c.accepted)
            << c.index << " " << c.movedRight;
    }
}
