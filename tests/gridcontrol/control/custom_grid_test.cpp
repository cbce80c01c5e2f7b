/*
 * Tests T_DrawGrid, the concrete grid on T_CustomGrid, through its setters, its Qt widget and its
 * callbacks. The tests cover clamping of counts, heights and fixed counts; errors raised as
 * core::Exception with the texts from grid_errors.h; cursor moves and the callbacks they fire; and
 * how options restrict one another. They also check column fitting, scroll bar mapping, Qt
 * properties, sizing hit tests and the construction flag of derived grids. Every test builds its
 * own grid after the fixture has made sure the application exists. ErrorText turns a raised error,
 * or its absence, into a string, so both compare with EXPECT_EQ.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyle>

#include "gridcontrol/control/draw_grid.h"
#include "gridcontrol/storage/grid_errors.h"
#include "platform/gui/application.h"

namespace {

class CustomGrid : public testing::Test {
  protected:
    // Qt widgets need the application object, so it is ensured before any grid in a test body is
    // created.
    CustomGrid() { gui::EnsureApplication(); }
};

// A grid whose client is exactly its size.
std::unique_ptr<T_DrawGrid> PlainGrid(int width, int height) {
    auto g = std::make_unique<T_DrawGrid>();
    // Without a border the client area equals the widget size, so the pixel coordinates used in
    // the tests are client coordinates.
    g->SetBorderStyle(T_CustomGrid::bsNone);
    g->resize(width, height);
    return g;
}

std::string ErrorText(const std::function<void()>& f) {
    // Only core::Exception is caught here; anything else propagates and fails the test. A call
    // that returns normally yields "(no error)", so an expected error that never came shows up as
    // a string mismatch.
    try {
        f();
    } catch (const core::Exception& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST_F(CustomGrid, Defaults) {
    T_DrawGrid g;
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.DefaultColWidth(), 64);
    EXPECT_EQ(g.DefaultRowHeight(), 24);
    EXPECT_EQ(g.Options(), kDefaultGridOptions);
    EXPECT_EQ(g.Current(), (TCellPos{1, 1, false}));
    // The default widget size is exactly the cells: 5 columns of 64 make 320, and 5 rows of 24
    // make 120.
    EXPECT_EQ(g.width(), 5 * 64);
    EXPECT_EQ(g.height(), 5 * 24);
    EXPECT_EQ(g.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(CustomGrid, CountsNeverFallBelowTwoAndFixedCountsFollow) {
    struct Case {
        int set, count, fixed;
    };
    // Traced: each grid starts at 10×10 with 3 fixed. Setting 10 keeps 3 fixed, setting 3 gives 3
    // with 2 fixed, and setting 0 or 1 gives 2 with 1 fixed. Fixed counts drop so at least one
    // scrolling line stays.
    for (Case c : {Case{0, 2, 1}, Case{1, 2, 1}, Case{3, 3, 2}, Case{10, 10, 3}}) {
        T_DrawGrid g;
        g.SetColCount(10);
        g.SetRowCount(10);
        g.SetFixedCols(3);
        g.SetFixedRows(3);
        g.SetColCount(c.set);
        g.SetRowCount(c.set);
        EXPECT_EQ(g.ColCount(), c.count) << c.set;
        EXPECT_EQ(g.FixedCols(), c.fixed) << c.set;
        EXPECT_EQ(g.RowCount(), c.count) << c.set;
        EXPECT_EQ(g.FixedRows(), c.fixed) << c.set;
    }
}

TEST_F(CustomGrid, FixedCountErrors) {
    T_DrawGrid g;
    EXPECT_EQ(ErrorText([&] { g.SetFixedCols(-1); }), gridcontrol::kIndexOutOfRange);
    // Five fixed columns in the default five-column grid is too many. Both failed sets leave
    // FixedCols at its default of 1.
    EXPECT_EQ(ErrorText([&] { g.SetFixedCols(5); }), gridcontrol::kFixedColsTooLarge);
    EXPECT_EQ(ErrorText([&] { g.SetFixedRows(5); }), gridcontrol::kFixedRowsTooLarge);
    EXPECT_EQ(g.FixedCols(), 1);
}

TEST_F(CustomGrid, RowHeightsAreClampedAndIndexesChecked) {
    T_DrawGrid g;
    g.SetDefaultRowHeight(17);
    struct Case {
        int set, stored;
    };
    // With a default height of 17, a set of 5 is stored as 17 and 1000 as 300, while 40 is kept.
    for (Case c : {Case{5, 17}, Case{1000, 300}, Case{40, 40}}) {
        g.SetRowHeight(2, c.set);
        EXPECT_EQ(g.GetRowHeight(2), c.stored) << c.set;
    }
    EXPECT_EQ(ErrorText([&] { g.SetRowHeight(-1, 20); }), gridcontrol::kIndexOutOfRange);
    EXPECT_EQ(ErrorText([&] { g.SetColWidth(-1, 20); }), gridcontrol::kIndexOutOfRange);
    EXPECT_EQ(ErrorText([&] { g.SetColWidth(5, 20); }), gridcontrol::kIndexOutOfRange);
    // Reading a width at -1 returns the default instead of raising, unlike the setters above.
    EXPECT_EQ(g.GetColWidth(-1), 64);
    g.SetColWidth(1, 1000);  // widths have no limit
    EXPECT_EQ(g.GetColWidth(1), 1000);
    g.SetDefaultColWidth(30);  // drops the list
    EXPECT_EQ(g.GetColWidth(1), 30);
    EXPECT_FALSE(g.HasColWidthList());
}

TEST_F(CustomGrid, SecondLineDoublesDataRows) {
    T_DrawGrid g;
    g.SetDefaultRowHeight(17);
    g.SetSecondLine(true);
    // Only data rows double: the fixed row 0 keeps 17, the other rows get 34. Turning the second
    // line off brings them back to 17.
    EXPECT_EQ(g.GetRowHeight(0), 17);
    for (int r = 1; r < 5; ++r) EXPECT_EQ(g.GetRowHeight(r), 34) << r;
    g.SetSecondLine(false);
    for (int r = 1; r < 5; ++r) EXPECT_EQ(g.GetRowHeight(r), 17) << r;
}

TEST_F(CustomGrid, MoveCursorOutOfRangeRaisesAndLeavesTheCursor) {
    T_DrawGrid g;
    g.MoveCursor(false, 2, 3, true, true);
    EXPECT_EQ(ErrorText([&] { g.MoveCursor(false, g.ColCount(), 0, true, true); }),
              gridcontrol::kIndexOutOfRange);
    EXPECT_EQ(ErrorText([&] { g.MoveCursor(false, 1, -1, true, true); }), gridcontrol::kIndexOutOfRange);
    // Both failed moves leave the cursor at 2,3, and the anchor still equals it.
    EXPECT_EQ(g.Current(), (TCellPos{2, 3, false}));
    EXPECT_EQ(g.Anchor(), g.Current());
}

TEST_F(CustomGrid, RowChangeNotificationsAndRefusedSelection) {
    T_DrawGrid g;
    std::vector<std::string> log;
    // Each entry joins the old and new row without a separator, so "before 13" means row 1 to row
    // 3.
    g.OnBeforeRowChange = [&](T_CustomGrid*, int o, int n) {
        log.push_back("before " + std::to_string(o) + std::to_string(n));
    };
    g.OnAfterRowChange = [&](T_CustomGrid*, int o, int n) {
        log.push_back("after " + std::to_string(o) + std::to_string(n));
    };
    g.OnSelectCell = [](T_CustomGrid*, int, int row, bool& can) { can = row != 4; };
    g.MoveCursor(false, 1, 3, true, false);
    g.MoveCursor(false, 1, 4, true, false);  // refused: the cursor stays, the after-notification still fires
    EXPECT_EQ(g.Row(), 3);
    // The refused move to row 4 logs "before 34" but "after 33": the after-notification reports
    // the row actually kept as the new one.
    EXPECT_EQ(log, (std::vector<std::string>{"before 13", "after 13", "before 34", "after 33"}));
}

TEST_F(CustomGrid, RowSelectRules) {
    T_DrawGrid g;
    g.MoveCursor(false, 3, 2, true, false);
    TGridOptions o = kDefaultGridOptions;
    // With goRowSelect in the set, goAlwaysShowEditor is dropped from the options.
    g.SetOptions(o.Include(goRowSelect).Include(goAlwaysShowEditor));
    EXPECT_FALSE(g.Options().Contains(goAlwaysShowEditor));
    // Row select spreads the cursor over the whole row: the current column becomes the first
    // non-fixed one and the anchor the last column.
    EXPECT_EQ(g.Current().Col, g.FixedCols());
    EXPECT_EQ(g.Anchor().Col, g.ColCount() - 1);
    EXPECT_EQ(g.Selection(), (gridcontrol::CellRange{1, 2, 4, 2}));
}

TEST_F(CustomGrid, ReadOnlyModeRoundTrip) {
    T_DrawGrid g;
    TGridOptions o = kDefaultGridOptions;
    g.SetOptions(o.Include(goColMoving).Include(goRowMoving).Include(goColSizing).Include(goRowSizing));
    g.SetReadOnlyMode(true);
    EXPECT_TRUE(g.ReadOnlyMode());
    for (TGridOption x : {goColMoving, goRowMoving, goColSizing, goRowSizing})
        EXPECT_FALSE(g.Options().Contains(x));
    // Leaving read-only mode brings back goRowMoving only; the column-moving and sizing options
    // stay off.
    g.SetReadOnlyMode(false);
    EXPECT_TRUE(g.Options().Contains(goRowMoving));
    for (TGridOption x : {goColMoving, goColSizing, goRowSizing}) EXPECT_FALSE(g.Options().Contains(x));
}

TEST_F(CustomGrid, FitColumnsFillsA438PixelGrid) {
    auto g = PlainGrid(438, 238);
    const std::vector<int> widths{10, 29, 34, 32, 41, 36, 39, 34, 30, 33, 20, -1, -1, -1, -1, 37};
    g->SetColCount(16);
    g->SetRowCount(2);
    g->SetDefaultRowHeight(17);
    for (int i = 0; i < 16; ++i) g->SetColWidth(i, widths[i]);
    g->FitColumns(0, true);
    const int barWidth = g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g.get());
    int sum = 0;
    // A hidden column (-1) takes no space, and each shown column takes its width plus 1 pixel of
    // grid line.
    for (int i = 0; i < 16; ++i) sum += g->GetColWidth(i) < 0 ? 0 : g->GetColWidth(i) + 1;
    EXPECT_EQ(sum, 438 - barWidth);  // no scroll bar shown: room is kept for it
    EXPECT_EQ(g->GetColWidth(0), 10);
    EXPECT_EQ(g->GetColWidth(1), 29);
    EXPECT_EQ(g->GetColWidth(11), -1);
    for (int i = 2; i < 16; ++i) {
        if (widths[i] != -1) {
            EXPECT_GE(g->GetColWidth(i), 15) << i;
        }
    }
}

// Traced: widths are 10 to 14. MoveColumn(3, 1) brings 13 to index 1 and shifts 11 to index 2, and
// the cursor column 3 follows to 1. Row events are logged negated to tell them from column events.
TEST_F(CustomGrid, MoveColumnAndRowCarryWidthsCursorAndEvents) {
    T_DrawGrid g;
    for (int i = 0; i < 5; ++i) g.SetColWidth(i, 10 + i);
    std::vector<std::pair<int, int>> moved;
    g.OnColumnMoved = [&](T_CustomGrid*, int f, int t) { moved.emplace_back(f, t); };
    g.OnRowMoved = [&](T_CustomGrid*, int f, int t) { moved.emplace_back(-f, -t); };
    g.MoveCursor(false, 3, 2, true, false);
    g.MoveColumn(3, 1);
    EXPECT_EQ(g.GetColWidth(1), 13);
    EXPECT_EQ(g.GetColWidth(2), 11);
    EXPECT_EQ(g.Col(), 1);
    g.MoveRow(1, 4);
    EXPECT_EQ(g.Row(), 1);  // row 2 moved up by one
    EXPECT_EQ(g.Anchor(), g.Current());
    EXPECT_EQ(moved, (std::vector<std::pair<int, int>>{{3, 1}, {-1, -4}}));
}

TEST_F(CustomGrid, ResizeGridClampsTheCursor) {
    T_DrawGrid g;
    // Shrinking the counts clamps the cursor to the last cell: row 4 becomes row 2 of 3, and
    // column 4 becomes column 1 of 2.
    g.MoveCursor(false, 4, 4, true, false);
    g.SetRowCount(3);
    EXPECT_EQ(g.Current(), (TCellPos{4, 2, false}));
    g.SetColCount(2);
    EXPECT_EQ(g.Col(), 1);
}

TEST_F(CustomGrid, VerticalScrollBarUsesTheRange0To127) {
    auto g = PlainGrid(300, 200);
    g->SetRowCount(1000);
    QScrollBar* bar = g->verticalScrollBar();
    // Even with 1000 rows the bar spans only 0 to 127, so its position is scaled onto the rows. A
    // single step still moves the top row by one, from 1 to 2.
    EXPECT_EQ(bar->maximum(), 127);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(g->TopRow(), 2);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(g->TopRow(), g->Geo().MaxTopRow());
    EXPECT_EQ(bar->value(), 127);
    // At the maximum, the top row is MaxTopRow and the last row, 999, is fully visible.
    EXPECT_EQ(g->ComputeMetrics().Vert.LastFullVisible, 999);
    g->SetRowCount(3);  // everything fits again: the bar goes
    EXPECT_EQ(bar->maximum(), 0);
}

TEST_F(CustomGrid, CursorMovesScrollTheCellIntoView) {
    auto g = PlainGrid(300, 200);
    g->SetRowCount(1000);
    // Moving down scrolls just far enough that row 500 becomes the last fully visible row. Moving
    // back up to row 3 brings it to the top.
    g->MoveCursor(false, 1, 500, true, true);
    EXPECT_EQ(g->ComputeMetrics().Vert.LastFullVisible, 500);
    EXPECT_FALSE(g->CellBounds(1, 500).IsEmpty());
    g->MoveCursor(false, 1, 3, true, true);
    EXPECT_EQ(g->TopRow(), 3);
}

TEST_F(CustomGrid, NoExceptionLeavesPainting) {
    auto g = PlainGrid(200, 100);
    // Every cell draw raises an error; render must not let it out.
    g->OnDrawCell = [](T_CustomGrid*, QPainter&, int, int, const QRect&, TGridDrawState) {
        throw core::Exception("drawing failed");
    };
    QImage image(200, 100, QImage::Format_RGB32);
    EXPECT_NO_THROW(g->render(&image));
}

TEST_F(CustomGrid, PropertiesBySystemNames) {
    T_DrawGrid g;
    EXPECT_TRUE(g.setProperty("ColCount", 8));
    EXPECT_TRUE(g.setProperty("DefaultRowHeight", 17));
    EXPECT_TRUE(g.setProperty("UseSecondLine", true));
    EXPECT_TRUE(g.setProperty("RightEndSecond", 2));
    EXPECT_EQ(g.ColCount(), 8);
    EXPECT_EQ(g.DefaultRowHeight(), 17);
    EXPECT_TRUE(g.UseSecondLine());
    EXPECT_EQ(g.RightEndSecond(), 2);
    // Reading works for properties whose value was never set.
    EXPECT_EQ(g.property("RowCount").toInt(), 5);
    EXPECT_TRUE(g.property("VisibleRowCount").isValid());
    EXPECT_TRUE(g.setProperty("Options", QVariant::fromValue(TGridOptions{goEditing})));
    EXPECT_EQ(g.Options(), TGridOptions{goEditing});
    EXPECT_TRUE(g.property("ColWidths").value<QList<int>>().isEmpty());  // no list yet
    EXPECT_TRUE(g.setProperty("RowHeights", QVariant::fromValue(QList<int>{17, 5, 400})));
    // The three values set rows 0 to 2, clamped as SetRowHeight does: 5 becomes 17 and 400 becomes
    // 300. Rows 3 and 4 keep the default 17.
    EXPECT_EQ(g.property("RowHeights").value<QList<int>>(), (QList<int>{17, 17, 300, 17, 17}));
}

namespace {

// The using-declaration makes the protected HitTestSizing callable from the test.
class SizingGrid : public T_DrawGrid {
  public:
    using T_DrawGrid::HitTestSizing;
};

}  // namespace

TEST_F(CustomGrid, HitTestSizingFindsTheLinesOfTheHeaderCells) {
    SizingGrid g;
    g.SetBorderStyle(T_CustomGrid::bsNone);
    g.resize(300, 200);
    EXPECT_EQ(g.HitTestSizing(129, 10).Mode, TGridMode::Normal);  // no sizing options
    TGridOptions o = kDefaultGridOptions;
    g.SetOptions(o.Include(goColSizing).Include(goRowSizing));
    struct Case {
        int x, y;
        TGridMode mode;
        int index, position;
    };
    // The expected positions follow from the 64-pixel default width plus 1 pixel of line: column 1
    // spans 65 to 128, so its line is at 129. Column 4 starts at 260 and is cut at 300. Row 1
    // spans 25 to 48, so its line is at 49. Offset is the line position minus the pointer
    // coordinate along the axis.
    const Case cases[] = {
        {129, 10, TGridMode::ColSizing, 1, 129},  // the line after column 1
        {126, 10, TGridMode::ColSizing, 1, 129},  // 3 pixels before it still catch it
        {133, 10, TGridMode::Normal, -1, 0},
        {299, 10, TGridMode::ColSizing, 4, 300},  // the cut column at the client edge
        {129, 60, TGridMode::Normal, -1, 0},      // column lines only in the header row
        {10, 49, TGridMode::RowSizing, 1, 49},    // the line after row 1, in the fixed column
        {100, 49, TGridMode::Normal, -1, 0},
    };
    for (const Case& c : cases) {
        gridcontrol::SizingHit hit = g.HitTestSizing(c.x, c.y);
        EXPECT_EQ(hit.Mode, c.mode) << c.x << "," << c.y;
        EXPECT_EQ(hit.Index, c.index) << c.x << "," << c.y;
        if (c.mode != TGridMode::Normal) {
            EXPECT_EQ(hit.Position, c.position) << c.x << "," << c.y;
            int along = c.mode == TGridMode::RowSizing ? c.y : c.x;
            EXPECT_EQ(hit.Offset, c.position - along) << c.x << "," << c.y;
        }
    }
}

// A hidden grid gets no resize events; the operations that lay it out take its new size.
TEST_F(CustomGrid, HiddenGridLaysOutAtItsNewSize) {
    auto g = PlainGrid(300, 200);
    g->SetRowCount(100);
    g->resize(200, 100);
    // The grid was resized to 200×100 but never got a resize event. MoveCursor still lays out with
    // the client height of 100, and row 10 ends as the last fully visible row.
    g->MoveCursor(false, 1, 10, true, true);
    EXPECT_EQ(g->Geo().ClientHeight(), 100);
    EXPECT_EQ(g->ComputeMetrics().Vert.LastFullVisible, 10);
    g->FitColumns(0, true);
    // FitColumns also takes the new width, less the room kept for the scroll bar.
    EXPECT_EQ(g->Geo().ClientWidth(), 200 - g->ScrollBarWidth());
}

// A derived grid builds itself before the control counts as constructed: nothing it sets up opens an
// editor, and the flag turns on when the most derived constructor has finished.
class ProbeGrid : public T_DrawGrid {
  public:
    ProbeGrid() : T_DrawGrid(nullptr, kPartOfDerived) {
        // The base was built with kPartOfDerived, so Constructed() is still false in this body
        // until FinishConstruction runs.
        constructedInBody = Constructed();
        SetDefaultRowHeight(30);  // the height and editor paths
        SetOptions(TGridOptions{goEditing, goAlwaysShowEditor});
        FinishConstruction();
    }
    // The member starts as true, so a false reading can only come from the assignment in the
    // constructor body.
    bool constructedInBody = true;
    int editorRequests = 0;
    bool IsConstructed() const { return Constructed(); }

  protected:
    // Counts every editor request and refuses each one, so the test sees whether an editor was
    // asked for without any editor opening.
    void GetCellEditor(bool&, gridcontrol::CellEditor*& editor, bool& ok) override {
        ++editorRequests;
        editor = nullptr;
        ok = false;
    }
};

TEST_F(CustomGrid, ConstructedOnlyAfterTheMostDerivedConstructor) {
    ProbeGrid g;
    EXPECT_FALSE(g.constructedInBody);
    EXPECT_EQ(g.editorRequests, 0);
    EXPECT_TRUE(g.IsConstructed());
    // Once constructed, the same options as in the constructor ask for an editor exactly once.
    g.SetOptions(TGridOptions{goEditing, goAlwaysShowEditor});
    EXPECT_EQ(g.editorRequests, 1);
}

TEST_F(CustomGrid, ScrollToHoldsTheTopLeftInsideTheGrid) {
    struct Case {
        int col, row, left, top;
    };
    // In a 5-column, 10-row grid, 50,500 is clamped to left 4 and top 9, and -3,-3 to the first
    // non-fixed cell 1,1. 2,3 is kept as given.
    for (Case c : {Case{50, 500, 4, 9}, Case{-3, -3, 1, 1}, Case{2, 3, 2, 3}}) {
        auto g = PlainGrid(300, 200);
        g->SetRowCount(10);
        g->ScrollTo(c.col, c.row);
        EXPECT_EQ(g->LeftCol(), c.left) << c.col << "," << c.row;
        EXPECT_EQ(g->TopRow(), c.top) << c.col << "," << c.row;
    }
}

TEST_F(CustomGrid, ResizingStopsAtTheMinimumWidth) {
    auto g = PlainGrid(300, 200);
    g->SetColCount(8);
    g->SetColWidth(0, 40);
    g->SetColWidth(1, 70);
    g->SetColWidth(5, -1);
    // Resizing to 10 pixels, far below any minimum, shows the minimum width the grid keeps.
    g->resize(10, 200);
    EXPECT_EQ(g->width(), 40 + 70 - 6);  // six columns after the first scrolling one
    g->SetFixedCols(2);                  // column 2 (64) now counts, five columns after it
    g->resize(10, 200);
    EXPECT_EQ(g->width(), 40 + 70 + 64 - 5);
}
