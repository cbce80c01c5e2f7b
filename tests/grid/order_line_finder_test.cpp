// The find bar over the order grid's rows: a line matches by any cell or its second line, the grid's
// cursor stays put while the scan runs and then stands on each line found in turn.
#include "grid/order_line_finder.h"

#include <gtest/gtest.h>

#include "grid/data_grid.h"
#include "gridcontrol/find/find_balloon.h"
#include "platform/gui/application.h"

namespace {

struct WithApplication {
    WithApplication() { gui::EnsureApplication(); }
};

class OrderLineFinderTest : public testing::Test, WithApplication {
  protected:
    OrderLineFinderTest() {
        grid.SetUseSecondLine(true);
        grid.SetRowCount(8);  // header row and lines 1-7
        grid.Columns()[1].SetFieldName("Bezeichnung1");
        const char* texts[] = {"Schraube", "Holzleiste", "Dübel", "Brett Holz", "Nagel", "Leim", "Lack"};
        for (int row = 1; row <= 7; ++row) grid.SetCellText(1, row, texts[row - 1]);
        grid.SetCellText(3, 5, "HOLZ");       // another column
        grid.SetCellText(-2, 6, "für Holz");  // the second line
        grid.SetRow(3);
    }
    ~OrderLineFinderTest() override { gridcontrol::HideFindBalloon(); }
    TDataGrid grid;
};

TEST_F(OrderLineFinderTest, StepsTheCursorToEachLineThatHoldsTheTerm) {
    grid::OrderLineFinder bar(grid);
    bar.DCCfullS->SetText("holz");
    bar.flfinderClick();
    EXPECT_EQ(bar.Lbfullresult->text(), "4 Einträge gefunden.");
    std::vector<int> visited{grid.Row()};
    for (int i = 0; i < 4; ++i) {
        bar.Bookmarks().Next();
        visited.push_back(grid.Row());
    }
    EXPECT_EQ(visited, (std::vector<int>{2, 4, 5, 6, 6}));
    EXPECT_EQ(bar.Rows().FieldText("Bezeichnung1"), "Leim");
    EXPECT_EQ(bar.Rows().FieldText("gibt es nicht"), "");
}

// While the controls are off the grid's cursor does not follow the scan; it catches up afterwards.
TEST_F(OrderLineFinderTest, TheGridCursorWaitsWhileTheControlsAreOff) {
    grid::OrderRowDataSet rows(grid);
    EXPECT_EQ(rows.RecordCount(), 7);
    EXPECT_EQ(rows.GetBookmark(), 3);
    rows.DisableControls();
    rows.First();
    rows.Next();
    rows.Next();
    rows.Next();
    EXPECT_EQ(rows.Current(), 4);
    EXPECT_EQ(grid.Row(), 3);
    rows.EnableControls();
    EXPECT_EQ(grid.Row(), 4);
    for (int i = 0; i < 10; ++i) rows.Next();
    EXPECT_TRUE(rows.Eof());
    EXPECT_THROW(rows.GotoBookmark(8), gridcontrol::EBookmarkError);
    EXPECT_THROW(rows.GotoBookmark(0), gridcontrol::EBookmarkError);  // the header row is no record
    rows.GotoBookmark(7);
    EXPECT_EQ(grid.Row(), 7);
}

TEST_F(OrderLineFinderTest, NothingFoundLeavesTheCursorWhereItWas) {
    grid::OrderLineFinder bar(grid);
    bar.DCCfullS->SetText("Glas");
    bar.flfinderClick();
    EXPECT_EQ(bar.Lbfullresult->text(), "Nichts gefunden.");
    EXPECT_EQ(grid.Row(), 3);
}

}  // namespace
