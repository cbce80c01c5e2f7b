/*
 * Tests for the string grid's cell store and its write paths, each run against a plain
 * T_StringGrid or a RecordingGrid. RecordingGrid overrides the before- and after-write hooks to
 * log every write and to turn the text "lower" into "LOWER". Cells are written through
 * SetCellText, SetEditText, SetRowTexts, the row and column string-list views or an in-place
 * editor, and then texts, cell objects, hook logs and editor openings are read back. The cases
 * also cover muted writes, the second-line list kept on cell 0, row and column moves, and the
 * memory that cells at huge column numbers take.
 */
#include <gtest/gtest.h>
#include <malloc.h>
#include <QLineEdit>

#include "gridcontrol/control/string_grid.h"
#include "gridcontrol/storage/grid_errors.h"
#include "platform/gui/application.h"
#include "platform/gui/text.h"

namespace {

// The grids are widgets made inside each test body, so the fixture only has to make sure the
// application object exists before them.
class StringGrid : public testing::Test {
  protected:
    StringGrid() { gui::EnsureApplication(); }
};

// An in-place editor over a line edit; it shows the cell's edit text when the grid opens it.
class LineEditor : public gridcontrol::CellEditor {
  public:
    // The line edit is parented to the widget given here; RecordingGrid passes its viewport, so
    // the editor sits inside the grid.
    explicit LineEditor(QWidget* parent) : edit(parent) {}
    QWidget* EditorWidget() override { return &edit; }
    std::string EditorText() const override { return gui::FromQString(edit.text()); }
    void SetTextRect(const QRect&) override {}
    QLineEdit edit;
};

// A string grid that records the write hooks and hosts one line editor.
class RecordingGrid : public T_StringGrid {
  public:
    // The base grid is built before the members, so viewport() already exists when the editor
    // member is parented to it.
    RecordingGrid() : editor(viewport()) {}
    std::vector<std::string> writes;
    int editorOpenings = 0;
    bool withEditor = false;
    bool withRow = false;  // each write also records what the row's cells 1..4 hold at that moment
    LineEditor editor;
    using T_StringGrid::SetEditText;

  protected:
    // Returns an empty string unless withRow is set, which keeps the logs of other tests short.
    // Otherwise it gives " |" and then a space and the text of each of cells 1 to 4: with LOWER in
    // cell 1, old in cell 3 and cells 2 and 4 empty, that is " | LOWER  old ".
    std::string RowState(int row) const {
        if (!withRow) return {};
        std::string cells = " |";
        for (int c = 1; c <= 4; ++c) cells += " " + GetCellText(c, row);
        return cells;
    }
    // Runs before the text is stored and gets the text by reference, so a change made here is what
    // the grid stores.
    void BeforeCellWrite(int col, int row, std::string& text) override {
        writes.push_back("before " + std::to_string(col) + "," + std::to_string(row) + " " + text +
                         RowState(row));
        if (text == "lower") text = "LOWER";
    }
    // Logs first, then calls the base class, so whatever the grid itself does after a write still
    // happens.
    void AfterCellWrite(int col, int row, const std::string& fieldName) override {
        writes.push_back("after " + std::to_string(col) + "," + std::to_string(row) + RowState(row));
        T_StringGrid::AfterCellWrite(col, row, fieldName);
    }
    // Answers the grid's request for an in-place editor. With withEditor off it refuses and hands
    // back no editor. Otherwise it counts the opening and loads the cell's edit text, first or
    // second line as the grid asks, into the line edit; tests use the count to see when the editor
    // was reopened.
    void GetCellEditor(bool& second, gridcontrol::CellEditor*& e, bool& ok) override {
        ok = withEditor;
        e = withEditor ? &editor : nullptr;
        if (!ok) return;
        ++editorOpenings;
        editor.edit.setText(gui::ToQString(GetEditText(second, Col(), Row())));
    }
};

}  // namespace

// Texts with a zero byte or with bytes above 127 come back unchanged. Cells never written read as
// empty, also in rows never touched.
TEST_F(StringGrid, CellTextsAreKeptByteForByte) {
    T_StringGrid g;
    const std::string marker("\x81", 1), withZero("a\0b", 3), umlauts("\xC4\xD6\xDC\xDF \x80");
    g.SetCellText(0, 1, marker);
    g.SetCellText(1, 1, withZero);
    g.SetCellText(2, 1, umlauts);
    EXPECT_EQ(g.GetCellText(0, 1), marker);
    EXPECT_EQ(g.GetCellText(1, 1), withZero);
    EXPECT_EQ(g.GetCellText(2, 1), umlauts);
    EXPECT_EQ(g.GetCellText(3, 1), "");
    EXPECT_EQ(g.GetCellText(1, 4), "");
}

// Column -1 holds no text, and a write to it reaches neither hook.
TEST_F(StringGrid, ColumnMinusOneIsEmptyAndIgnoresWrites) {
    RecordingGrid g;
    g.SetCellText(-1, 1, "x");
    EXPECT_EQ(g.GetCellText(-1, 1), "");
    EXPECT_TRUE(g.writes.empty());
}

// The first write passes both hooks and stores LOWER. While muted, the before hook no longer runs,
// so "lower" is stored as given, yet the log shows the after hook still called for the muted
// write.
TEST_F(StringGrid, WritesPassTheHooksUnlessMuted) {
    RecordingGrid g;
    g.SetCellText(2, 3, "lower");
    EXPECT_EQ(g.GetCellText(2, 3), "LOWER");
    g.SetCellWritesMuted(true);
    g.SetCellText(2, 3, "lower");
    EXPECT_EQ(g.GetCellText(2, 3), "lower");
    EXPECT_EQ(g.writes, (std::vector<std::string>{"before 2,3 lower", "after 2,3", "after 2,3"}));
}

// The event fires for the first write only: muting stops OnAfterCellWrite even though the
// AfterCellWrite hook still runs, as the previous case shows.
TEST_F(StringGrid, AfterCellWriteEventIsMutedWithTheWrites) {
    T_StringGrid g;
    int fired = 0;
    g.OnAfterCellWrite = [&](T_CustomGrid*, int, int, const std::string&) { ++fired; };
    g.SetCellText(1, 1, "a");
    g.SetCellWritesMuted(true);
    g.SetCellText(1, 1, "b");
    EXPECT_EQ(fired, 1);
}

// Without second-line mode, a write to column -2 stores nothing readable. Still, a StringList
// object ends up on cell 0 of the row, and the row height is back at the default 17 instead of 40.
TEST_F(StringGrid, SecondLineWithoutUseSecondLine) {
    T_StringGrid g;
    g.SetDefaultRowHeight(17);
    g.SetRowHeight(2, 40);
    g.SetCellText(-2, 2, "abc");
    EXPECT_EQ(g.GetCellText(-2, 2), "");
    EXPECT_NE(dynamic_cast<gridcontrol::StringList*>(g.GetCellObject(0, 2)), nullptr);
    EXPECT_EQ(g.GetRowHeight(2), 17);
    EXPECT_EQ(g.GetCellText(-2, 3), "");  // no list at all
}

// With second-line mode on, the text kept at column -2 survives CR LF, bare LF and zero bytes
// unchanged.
TEST_F(StringGrid, SecondLineTextsAreKeptByteForByte) {
    T_StringGrid g;
    g.SetUseSecondLine(true);
    for (std::string text : {std::string("x"), std::string("a\r\nb\r\n"), std::string("line\nbare LF"),
                             std::string("z\0y", 3)}) {
        g.SetCellText(-2, 1, text);
        EXPECT_EQ(g.GetCellText(-2, 1), text);
    }
    g.SetCellText(0, 1, "t");  // the marker text shares cell 0 with the list
    EXPECT_EQ(g.GetCellText(-2, 1), std::string("z\0y", 3));
    EXPECT_EQ(g.GetCellText(0, 1), "t");
}

// SetEditText returns true when the text equals the stored one, and then it neither stores nor
// calls the hooks. A different text is stored and the call returns false. The flag as first
// argument routes the same call to the second line at column -2.
TEST_F(StringGrid, SetEditTextReportsUnchanged) {
    RecordingGrid g;
    g.SetCellText(1, 2, "same");
    g.writes.clear();
    EXPECT_TRUE(g.SetEditText(false, 1, 2, "same"));
    EXPECT_TRUE(g.writes.empty());  // nothing stored, no AfterCellWrite
    EXPECT_FALSE(g.SetEditText(false, 1, 2, "new"));
    EXPECT_EQ(g.GetCellText(1, 2), "new");
    g.SetUseSecondLine(true);
    EXPECT_FALSE(g.SetEditText(true, 1, 2, "second"));
    EXPECT_EQ(g.GetCellText(-2, 2), "second");
    EXPECT_TRUE(g.SetEditText(true, 1, 2, "second"));
}

// MoveRow(3, 1) takes row 3 out and puts it at row 1, so rows 1 and 2 move down by one. The
// second-line texts travel with their rows, so each row's second line ends in the same digit as
// its first line.
TEST_F(StringGrid, MovingARowCarriesItsCellsAndSecondLine) {
    T_StringGrid g;
    g.SetUseSecondLine(true);
    for (int r = 1; r < 5; ++r) {
        g.SetCellText(1, r, "row" + std::to_string(r));
        g.SetCellText(-2, r, "second" + std::to_string(r));
    }
    g.MoveRow(3, 1);
    // Index 0 is never read; the loop starts at row 1.
    const char* expected[] = {"", "row3", "row1", "row2", "row4"};
    for (int r = 1; r < 5; ++r) {
        EXPECT_EQ(g.GetCellText(1, r), expected[r]) << r;
        EXPECT_EQ(g.GetCellText(-2, r), "second" + std::string(expected[r]).substr(3)) << r;
    }
}

// MoveColumn(1, 3) puts column 1 at 3 and shifts columns 2 and 3 one to the left, in every row;
// column 4 stays where it is.
TEST_F(StringGrid, MovingAColumnCarriesItsCellsInEveryRow) {
    T_StringGrid g;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) g.SetCellText(c, r, std::to_string(c) + std::to_string(r));
    g.MoveColumn(1, 3);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(g.GetCellText(3, r), "1" + std::to_string(r));
        EXPECT_EQ(g.GetCellText(1, r), "2" + std::to_string(r));
        EXPECT_EQ(g.GetCellText(4, r), "4" + std::to_string(r));
    }
}

// Cells in far rows keep their own texts. A row equal to kMaxListSize raises
// EInvalidGridOperation, and a negative row raises core::EListError.
TEST_F(StringGrid, RowsFarBeyondTheFirstMillionStayApart) {
    T_StringGrid g;
    g.SetCellText(1, 0, "first");
    g.SetCellText(1, 1048560, "far");
    g.SetCellText(1, 1048576, "farther");
    EXPECT_EQ(g.GetCellText(1, 0), "first");
    EXPECT_EQ(g.GetCellText(1, 1048560), "far");
    EXPECT_EQ(g.GetCellText(1, 1048576), "farther");
    EXPECT_THROW(g.SetCellText(1, gridcontrol::kMaxListSize, "x"), EInvalidGridOperation);
    EXPECT_THROW(g.SetCellText(1, -1, "x"), core::EListError);
}

// RowStrings gives the same object each time for a row, and both views count 5 in a default grid.
// Add writes into the first empty cell and returns its index (1 here, since cells 0 and 2 are
// taken), or -1 once the row is full. Insert and Delete always throw. Assign copies another view
// or a vector into the cells from index 0.
TEST_F(StringGrid, ViewsBehaveAsStringLists) {
    T_StringGrid g;
    T_StringGridStrings& row = g.RowStrings(2);
    EXPECT_EQ(&row, &g.RowStrings(2));  // stable
    EXPECT_EQ(row.Count(), 5);
    EXPECT_EQ(g.ColStrings(1).Count(), 5);
    row.Put(0, "a");
    row.Put(2, "c");
    EXPECT_EQ(row.Add("b"), 1);
    EXPECT_EQ(g.GetCellText(1, 2), "b");
    EXPECT_EQ(g.ColStrings(1).Get(2), "b");
    row.Add("x");
    row.Add("y");
    EXPECT_EQ(row.Add("full"), -1);
    // Each operation must throw; reaching FAIL means it did not.
    for (auto op : {0, 1}) {
        try {
            if (op == 0) row.Insert(0, "x");
            if (op == 1) g.ColStrings(0).Delete(0);
            FAIL();
        } catch (const EInvalidGridOperation& e) {
            EXPECT_STREQ(e.what(), gridcontrol::kCannotInsertDelete);
        }
    }
    g.ColStrings(3).Assign(g.ColStrings(2));
    EXPECT_EQ(g.GetCellText(3, 2), "c");  // column 2 copied over column 3
    g.RowStrings(4).Assign(std::vector<std::string>{"p", "q"});
    EXPECT_EQ(g.GetCellText(1, 4), "q");
}

// Clearing views frees the second-line lists the grid made itself, so the count drops from 1 to 0.
// A list set in from outside is detached without being freed, and it was never counted. Cells
// outside the cleared row and column keep their text.
TEST_F(StringGrid, ClearFreesOnlyTheGridsOwnSecondLineLists) {
    T_StringGrid g;
    g.SetUseSecondLine(true);
    g.SetCellText(-2, 1, "own");
    g.SetCellText(1, 1, "text");
    gridcontrol::StringList foreign;  // attached by other code: the grid must not free it
    g.SetCellObject(0, 2, &foreign);
    g.SetCellText(1, 2, "text");
    EXPECT_EQ(g.SecondLineListCount(), 1u);
    g.RowStrings(1).Clear();
    g.ColStrings(0).Clear();
    EXPECT_EQ(g.SecondLineListCount(), 0u);
    EXPECT_EQ(g.GetCellObject(0, 2), nullptr);
    EXPECT_EQ(g.GetCellText(1, 1), "");
    EXPECT_EQ(g.GetCellText(-2, 1), "");
    EXPECT_EQ(g.GetCellText(1, 2), "text");
}

// Writing the cursor cell from code while the editor is open reopens it, which takes
// editorOpenings from 1 to 2, so the editor shows the new text. Storing the typed text with
// WriteEditorText does not reopen it, and neither does writing another cell.
TEST_F(StringGrid, WritingTheCursorCellFromCodeReopensTheEditor) {
    RecordingGrid g;
    g.withEditor = true;
    g.MoveCursor(false, 2, 2, true, false);
    g.ShowEditor();
    EXPECT_EQ(g.editorOpenings, 1);
    g.SetCellText(2, 2, "from code");
    EXPECT_EQ(g.editorOpenings, 2);
    EXPECT_EQ(g.editor.EditorText(), "from code");
    g.editor.edit.setText("typed");
    EXPECT_FALSE(g.WriteEditorText());  // through the editor: stored, the editor is left alone
    EXPECT_EQ(g.GetCellText(2, 2), "typed");
    EXPECT_EQ(g.editorOpenings, 2);
    g.SetCellText(3, 2, "other cell");
    EXPECT_EQ(g.editorOpenings, 2);
}

// HideEditor stores the typed text, closes the editor and sets EditCell to (-1, -1).
// OnAfterCellEdit reports equal=false for the changed text and true for a second open and close
// with nothing changed.
TEST_F(StringGrid, HideEditorWritesBackAndReports) {
    RecordingGrid g;
    g.withEditor = true;
    std::vector<bool> reports;
    g.OnAfterCellEdit = [&](T_CustomGrid*, int, int, const std::string&, bool equal) {
        reports.push_back(equal);
    };
    g.MoveCursor(false, 1, 1, true, false);
    g.ShowEditor();
    g.editor.edit.setText("abc");
    g.HideEditor();
    EXPECT_EQ(g.GetCellText(1, 1), "abc");
    EXPECT_FALSE(g.EditorShowing());
    EXPECT_EQ(g.EditCell(), (gridcontrol::CellCoord{-1, -1}));
    g.ShowEditor();
    g.HideEditor();
    EXPECT_EQ(reports, (std::vector<bool>{false, true}));
}

TEST_F(StringGrid, RowTextsPassTheHooksCellAfterCellAsSingleWritesDo) {
    // A hook that reads the row's other cells sees, at every call, what it sees when the same texts are
    // written one by one: each cell is stored between its own two hooks.
    RecordingGrid rowAtOnce, oneByOne;
    // Cell 3 starts as "old", and the empty text then clears it, so the log shows the hooks around
    // an emptying write.
    const std::vector<std::pair<int, std::string_view>> texts = {{1, "lower"}, {3, ""}, {4, "d"}};
    // Both grids get the same start row and an empty log before row logging is switched on, so the
    // setup write leaves no entry.
    for (RecordingGrid* g : {&rowAtOnce, &oneByOne}) {
        g->SetCellText(3, 2, "old");
        g->writes.clear();
        g->withRow = true;
    }
    rowAtOnce.SetRowTexts(2, texts);
    for (auto& [col, text] : texts) oneByOne.SetCellText(col, 2, std::string(text));
    EXPECT_EQ(rowAtOnce.writes, oneByOne.writes);
    // Traced: after cell 1 is stored as LOWER the row reads " | LOWER  old ", and after cell 3 is
    // emptied it reads " | LOWER   ".
    EXPECT_EQ(rowAtOnce.writes,
              (std::vector<std::string>{"before 1,2 lower |   old ", "after 1,2 | LOWER  old ",
                                        "before 3,2  | LOWER  old ", "after 3,2 | LOWER   ",
                                        "before 4,2 d | LOWER   ", "after 4,2 | LOWER   d"}));
    EXPECT_EQ(rowAtOnce.GetCellText(1, 2), "LOWER");
    EXPECT_EQ(rowAtOnce.GetCellText(3, 2), "");
    EXPECT_EQ(rowAtOnce.GetCellText(4, 2), "d");
}

// Clearing a row view also empties cells beyond the column count and detaches a foreign object
// there. Afterwards the row's cell list has no entries at all.
TEST_F(StringGrid, RowViewClearEmptiesCellsBeyondTheColumnCount) {
    RecordingGrid g;  // five columns
    g.SetCellText(1, 2, "in");
    g.SetCellText(12, 2, "beyond");
    gridcontrol::StringList foreign;
    g.SetCellObject(9, 2, &foreign);
    g.RowStrings(2).Clear();
    EXPECT_EQ(g.GetCellText(1, 2), "");
    EXPECT_EQ(g.GetCellText(12, 2), "");
    EXPECT_EQ(g.GetCellObject(9, 2), nullptr);
    EXPECT_EQ(g.RowCells(2)->Count(), 0);
}

// Heap use is measured with glibc's mallinfo2. A cell at column 5000000 must not cost memory for
// each empty cell before it, yet the row reports 5000001 cells, and the cells in between read as
// empty.
TEST_F(StringGrid, CellsAtHugeColumnsTakeMemoryForTheirTextsOnly) {
    RecordingGrid g;
    g.SetCellText(0, 1, "x");  // the grid's first row list brings the storage that later rows share
    // uordblks is the number of bytes currently allocated, so the later difference is what the
    // three writes took.
    const size_t before = mallinfo2().uordblks;
    g.SetCellText(0, 3, "a");
    g.SetCellText(5000000, 3, "far");
    g.SetCellText(2, 3, "b");  // a write into a row that reaches far
    const size_t taken = mallinfo2().uordblks - before;
    EXPECT_LT(taken, 4096u) << "an empty cell took memory";
    EXPECT_EQ(g.GetCellText(5000000, 3), "far");
    EXPECT_EQ(g.GetCellText(4999999, 3), "");
    EXPECT_EQ(g.RowCells(3)->Count(), 5000001);
}
