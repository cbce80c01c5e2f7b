// The order viewer run as a user runs it: the sample order opened for editing, a key script typed into
// the open editors and the find bar, the lines saved with --save-data, and the saved stream read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "grid/data_grid.h"
#include "grid/smart_data_grid_view.h"
#include "platform/core/stream.h"
#include "platform/gui/application.h"
#include "tests/register/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

const std::string kTitle = "Fliesenarbeiten Bad", kWand = "Wandfliesen verlegen",
                  kBoden = "Bodenfliesen verlegen", kSilikon = "Silikonfugen erneuern",
                  kAlt = "Alternativ: Naturstein", kFahrt = "Anfahrt und Entsorgung";

class OrderviewEditing : public testing::Test {
  protected:
    static void SetUpTestSuite() { gui::EnsureApplication(); }

    // The viewer on the sample order, --edit, the options and the key script: the saved stream.
    std::string Run(const std::string& keys, const std::vector<std::string>& options = {}) {
        const fs::path build = std::getenv("VORLUX_BUILD_DIR");
        const fs::path source = std::getenv("VORLUX_SOURCE_DIR");
        std::vector<std::string> args{"--edit"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {"--keys", keys, "--save-data", dir.File("lines.txt"),
                                 (source / "examples" / "sample_order.txt").string()});
        const register_test::ProgramResult r =
            register_test::RunProgram((build / "orderview").string(), args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return dir.Read("lines.txt");
    }
    // One column of the saved lines, read back by the grid, line by line.
    static Texts Column(const std::string& saved, const char* fieldName) {
        TFSmartDataGridView view;
        TDataGrid& grid = *view.DataGridOrder;
        grid.SetUseSecondLine(true);  // as the viewer and the function window read lines
        core::MemoryStream stream(saved);
        EXPECT_TRUE(grid.LoadFromStream(stream));
        const int col = fieldName == std::string("SecondField") ? -2 : grid.ColumnIndex(fieldName);
        Texts texts;
        for (int r = 1; r < grid.RowCount(); ++r) texts.push_back(grid.GetCellText(col, r));
        return texts;
    }
    testing_support::TempDir dir;
};

// The cursor starts on the first line, in column "Pos.". End and Enter on a line's last column go past
// it; the lines typed into after a row operation show where the cursor went.
TEST_F(OrderviewEditing, LinesAppendedInsertedAndDeletedByKeys) {
    struct Case {
        const char* name;
        const char* keys;
        Texts lines;
    } cases[] = {
        {"Ctrl+Delete deletes the line", "Down Down Ctrl+Delete", {kTitle, kWand, kSilikon, kAlt, kFahrt}},
        {"Ctrl+Insert inserts an empty line at the cursor",
         "Down Ctrl+Insert Right Right Right \"Neu\"",
         {kTitle, "Neu", kWand, kBoden, kSilikon, kAlt, kFahrt}},
        {"Down on the last line appends one",
         "Down Down Down Down Down Down Right Right Right \"Neu\"",
         {kTitle, kWand, kBoden, kSilikon, kAlt, kFahrt, "Neu"}},
        {"Enter past the last column of a middle line inserts one below",
         "Down End Enter Right Right Right \"Neu\"",
         {kTitle, kWand, "Neu", kBoden, kSilikon, kAlt, kFahrt}},
        {"Enter past the last column of the last line appends one",
         "Down Down Down Down Down End Enter Right Right Right \"Neu\"",
         {kTitle, kWand, kBoden, kSilikon, kAlt, kFahrt, "Neu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Column(Run(c.keys), "Bezeichnung1"), c.lines);
    }
}

// F8 opens the memo of the line's second text; Enter there starts a new line; F8 leaves it. The stream
// carries the break as the host writes it, CR LF (escaped as %c%n in a field).
TEST_F(OrderviewEditing, SecondLineTypedWithF8ComesBackWithCrLf) {
    const std::string saved = Run("Down Down F8 \"erste Zeile\" Enter \"zweite Zeile\" F8 Down");
    EXPECT_NE(saved.find("\"Bodenfliesen verlegen\""), std::string::npos);
    EXPECT_NE(saved.find(",\"erste Zeile%c%nzweite Zeile\",\r\n"), std::string::npos) << saved;
    const Texts second = Column(saved, "SecondField");
    ASSERT_EQ(second.size(), 6u);
    EXPECT_EQ(second[2], "erste Zeile\r\nzweite Zeile");
    EXPECT_EQ(second[1], "inkl. Kleber und Fugenmasse");  // the line above keeps its own
    EXPECT_EQ(Column(saved, "Bezeichnung1")[2], kBoden);
}

// On the line "Wandfliesen verlegen": a quantity typed, a unit picked from the list (Alt+Down, Down,
// Enter), and the price doubled in the calculator (Alt+Down, "*2", Enter). The cells are saved as left;
// the cells not touched keep their texts byte for byte.
TEST_F(OrderviewEditing, QuantityTypedUnitPickedAndPriceComputed) {
    const std::string saved = Run(
        "Down Right \"3,5\" Right Alt+Down Down Enter Right Right Right Right Right Right Alt+Down \"*2\" "
        "Enter Down",
        {"--units", "Stk,m,m²,psch,Std.", "--calculator"});
    const std::map<const char*, Texts> expected = {
        {"Stueck", {"", "3,5", "6", "1", "", "3"}},
        {"Einheit", {"", "psch", "m\xB2", "psch", "", "Std."}},
        {"Einzelbetrag", {"", "77,80", "44,50", "185,00", "", "52,00"}},
        {"Bezeichnung1", {kTitle, kWand, kBoden, kSilikon, kAlt, kFahrt}},
        {"Steuer", {"", "7", "7", "7", "", "7"}},
    };
    for (const auto& [field, texts] : expected) EXPECT_EQ(Column(saved, field), texts) << field;
}

// F3 takes the find bar's term box, Enter searches, Alt+Right and Alt+Left step the grid's cursor to the
// next and the previous line found; Escape goes back to the grid, where "#" marks the line the cursor
// stands on.
TEST_F(OrderviewEditing, FindBarStepsTheCursorToEachLineWithTheWord) {
    struct Case {
        const char* steps;
        int line;  // 0-based among the six lines
    } cases[] = {
        {"", 0},
        {"Alt+Right", 1},
        {"Alt+Right Alt+Right", 2},
        {"Alt+Right Alt+Right Alt+Right", 2},  // no further line holds it
        {"Alt+Right Alt+Right Alt+Left", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        const Texts marks =
            Column(Run(std::string("F3 \"fliesen\" Enter ") + c.steps + " Escape \"#\""), "Pos.");
        Texts expected = {"", "1", "2", "3", "", "4"};
        expected[c.line] = "#";
        EXPECT_EQ(marks, expected);
    }
}

}  // namespace
