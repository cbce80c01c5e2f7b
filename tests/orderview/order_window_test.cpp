// The order viewer's window as a user drives it by keys: the sample order, its lines appended, inserted
// and deleted in the grid, and a search with the find bar that steps the grid's cursor to each line found.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "grid/data_grid.h"
#include "grid/order_line_finder.h"
#include "grid/smart_data_grid_view.h"
#include "gridcontrol/find/find_balloon.h"
#include "platform/gui/application.h"
#include "tools/orderview/key_script.h"
#include "tools/orderview/order_display.h"
#include "tools/orderview/order_window.h"

namespace {

// Reads the sample order in binary mode so its line ends reach the parser unchanged; the path
// starts at the directory named by an environment variable.
std::string SampleOrder() {
    std::ifstream in(std::string(std::getenv("VORLUX_SOURCE_DIR")) + "/examples/sample_order.txt",
                     std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class OrderWindowTest : public testing::Test {
  protected:
    // Runs before any fixture is built, so the application exists before the window member is
    // created.
    static void SetUpTestSuite() { gui::EnsureApplication(); }
    // The window is sized and shown and the grid focused so key scripts reach it; processEvents
    // lets layout and focus settle before a test reads geometry or sends keys.
    void SetUp() override {
        ASSERT_TRUE(orderview::ShowOrder(window.View(), orderview::ReadOrderInput(SampleOrder()), true));
        window.resize(900, 420);
        window.show();
        grid().setFocus();
        QApplication::processEvents();
    }
    // Hides the find balloon so a bar opened by one test's search is not left over for the next.
    void TearDown() override { gridcontrol::HideFindBalloon(); }
    TDataGrid& grid() { return *window.View().DataGridOrder; }
    void Keys(const char* script) {
        orderview::SendKeys(orderview::ParseKeyScript(script), &grid());
        QApplication::processEvents();
    }
    // Collects column 4 of every line; rows start at 1, so row 0 is not among them.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (int r = 1; r < grid().RowCount(); ++r) texts.push_back(grid().GetCellText(4, r));
        return texts;
    }
    orderview::OrderWindow window;
};

TEST_F(OrderWindowTest, TheFindBarStandsOverTheGrid) {
    const QRect bar = window.Finder().geometry();
    EXPECT_EQ(bar.top(), 0);
    EXPECT_EQ(bar.height(), 36);
    EXPECT_GE(window.View().geometry().top(), bar.bottom());
    EXPECT_EQ(window.Finder().DataSet()->RecordCount(), 6);
}

TEST_F(OrderWindowTest, SearchStepsTheCursorToEachLineFound) {
    Keys("F3 \"fliesen\" Enter");
    EXPECT_EQ(window.Finder().Lbfullresult->text(), "3 Einträge gefunden.");
    // The search matches three lines and leaves the cursor on row 1. A third Alt+Right finds no
    // further line and stays on row 3, so the Alt+Left after it returns to 2.
    std::vector<int> rows{grid().Row()};
    Keys("Alt+Right");
    rows.push_back(grid().Row());
    Keys("Alt+Right");
    rows.push_back(grid().Row());
    Keys("Alt+Right Alt+Left");
    rows.push_back(grid().Row());
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 2}));
    Keys("Escape");
    EXPECT_TRUE(window.focusWidget() == &grid() || grid().isAncestorOf(window.focusWidget()));
}
TEST_F(OrderWindowTest, LinesDeletedInsertedAndAppendedByKeys) {
    const std::string f = "Fliesenarbeiten Bad", wand = "Wandfliesen verlegen",
                      boden = "Bodenfliesen verlegen", silikon = "Silikonfugen erneuern",
                      alt = "Alternativ: Naturstein", fahrt = "Anfahrt und Entsorgung";
    ASSERT_EQ(Texts(), (std::vector<std::string>{f, wand, boden, silikon, alt, fahrt}));
    // Two Downs from row 1 reach the third line, Bodenfliesen, and Ctrl+Delete removes it.
    Keys("Down Down Ctrl+Delete");
    EXPECT_EQ(Texts(), (std::vector<std::string>{f, wand, silikon, alt, fahrt}));
    EXPECT_EQ(grid().Row(), 2);
    // The cursor is on row 2, so the empty line goes there and the Wandfliesen line moves down.
    Keys("Ctrl+Insert");
    EXPECT_EQ(Texts(), (std::vector<std::string>{f, "", wand, silikon, alt, fahrt}));
    Keys("Down Down Down Down Down");  // the fifth Down is on the last line
    EXPECT_EQ(Texts(), (std::vector<std::string>{f, "", wand, silikon, alt, fahrt, ""}));
    // The line appended by the fifth Down is row 7 and takes the cursor.
    EXPECT_EQ(grid().Row(), 7);
    // Enter past the last column of a middle line puts a new line below it.
    grid().MoveCursor(false, 15, 3, true, true);
    Keys("Enter");
    EXPECT_EQ(Texts(), (std::vector<std::string>{f, "", wand, "", silikon, alt, fahrt, ""}));
    // The new line lands at row 4, right under row 3, with the cursor on column 1.
    EXPECT_EQ(grid().Row(), 4);
    EXPECT_EQ(grid().Col(), 1);
}

}  // namespace
