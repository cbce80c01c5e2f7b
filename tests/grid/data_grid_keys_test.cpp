// The order grid's keys before the base grid's, pressed on a shown grid with the view's sixteen columns
// and editing on: the walks over hidden and read-only columns, Enter appending or inserting a line, Down
// appending, Ctrl+Insert and Ctrl+Delete, and the read-only walk back to the first line. The keys are
// pressed where the user presses them: in the in-place editor that stands open over the current cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "grid/data_grid.h"
#include "grid/smart_data_grid_view.h"
#include "platform/gui/application.h"
#include "platform/gui/keys.h"

namespace {

struct WithApplication {
    WithApplication() { gui::EnsureApplication(); }
};

struct Key {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

constexpr Key kEnter{Qt::Key_Return}, kEnd{Qt::Key_End}, kLeft{Qt::Key_Left}, kRight{Qt::Key_Right},
    kDown{Qt::Key_Down}, kCtrlInsert{Qt::Key_Insert, Qt::ControlModifier},
    kCtrlDelete{Qt::Key_Delete, Qt::ControlModifier};

// Lines 1-4 read "Zeile r" in "Bezeichnung1"; column 2 ("Stueck") is read-only on top of the view's
// hidden columns 11-14.
class GridKeys : public testing::Test, WithApplication {
  protected:
    GridKeys() {
        grid.SetReadOnlyMode(false);
        grid.SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goEditing});
        grid.SetRowCount(5);
        for (int r = 1; r < 5; ++r) grid.SetCellText(4, r, "Zeile " + std::to_string(r));
        grid.Columns()[2].SetReadOnly(true);
        view.resize(900, 400);
        view.show();
        view.activateWindow();
        grid.setFocus();
        QApplication::processEvents();
    }
    // The widget with the keyboard: the editor open over the current cell.
    QWidget* Editor() {
        QWidget* w = QApplication::focusWidget();
        EXPECT_TRUE(grid.EditorShowing());
        EXPECT_TRUE(w && w != &grid && grid.isAncestorOf(w)) << "the keys go to an open editor";
        EXPECT_EQ(w, grid.ActiveEditor() ? grid.ActiveEditor()->EditorWidget() : nullptr);
        return w ? w : &grid;
    }
    void Press(Key k) {
        const QString text = k.key == Qt::Key_Return ? QStringLiteral("\r") : QString();
        QWidget* target = Editor();
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, text);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : &grid, &release);
        QApplication::processEvents();
    }
    // As a click puts the cursor there: the editor opens over the cell.
    void At(int col, int row) {
        grid.GoToCell(false, col, row, true);
        QApplication::processEvents();
    }
    std::pair<int, int> Cursor() const { return {grid.Col(), grid.Row()}; }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int r = 1; r < grid.RowCount(); ++r) lines.push_back(grid.GetCellText(4, r));
        return lines;
    }
    TFSmartDataGridView view;
    TDataGrid& grid = *view.DataGridOrder;
};

TEST_F(GridKeys, WalksOverColumnsThatCannotBeEntered) {
    struct Case {
        const char* name;
        const char* kind;
        std::pair<int, int> from;
        Key key;
        std::pair<int, int> to;
    } cases[] = {
        {"Enter skips the read-only column", "", {1, 2}, kEnter, {3, 2}},
        {"Enter enters it on an 'a' line", "a", {1, 2}, kEnter, {2, 2}},
        {"Enter skips it on a 't' line", "t", {1, 2}, kEnter, {3, 2}},
        {"Enter skips the hidden columns", "", {10, 2}, kEnter, {15, 2}},
        {"Right skips the hidden columns", "", {10, 2}, kRight, {15, 2}},
        {"Right at the last column stays", "", {15, 2}, kRight, {15, 2}},
        {"Left skips the hidden columns", "", {15, 2}, kLeft, {10, 2}},
        {"Left skips the read-only column", "", {3, 2}, kLeft, {1, 2}},
        {"Left on column 1 stays", "", {1, 2}, kLeft, {1, 2}},
        {"End goes to the last enterable column", "", {3, 2}, kEnd, {15, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetCellText(0, 2, c.kind);
        At(c.from.first, c.from.second);
        Press(c.key);
        EXPECT_EQ(Cursor(), c.to);
        EXPECT_EQ(grid.RowCount(), 5);
    }
}

TEST_F(GridKeys, EndWithNothingEnterableGoesToColumnOne) {
    for (int c = 2; c < grid.ColCount(); ++c) grid.Columns()[c].SetReadOnly(true);
    At(4, 2);
    Press(kEnd);
    EXPECT_EQ(Cursor(), (std::pair{1, 2}));
}

TEST_F(GridKeys, RowOperations) {
    struct Case {
        const char* name;
        int options;
        std::pair<int, int> from;
        Key key;
        std::vector<std::string> lines;
        std::pair<int, int> to;
        int rowCountMin = 0;
    } cases[] = {
        {"Enter past the last column of the last line appends",
         7,
         {15, 4},
         kEnter,
         {"Zeile 1", "Zeile 2", "Zeile 3", "Zeile 4", ""},
         {1, 5}},
        {"Enter past the last column of a middle line inserts below",
         7,
         {15, 2},
         kEnter,
         {"Zeile 1", "Zeile 2", "", "Zeile 3", "Zeile 4"},
         {1, 3}},
        {"without insert, Enter only goes to column 1",
         dgoAppendRow,
         {15, 2},
         kEnter,
         {"Zeile 1", "Zeile 2", "Zeile 3", "Zeile 4"},
         {1, 2}},
        {"without append, Enter on the last line stays",
         dgoInsertRow | dgoDeleteRow,
         {15, 4},
         kEnter,
         {"Zeile 1", "Zeile 2", "Zeile 3", "Zeile 4"},
         {15, 4}},
        {"Down on the last line appends",
         7,
         {4, 4},
         kDown,
         {"Zeile 1", "Zeile 2", "Zeile 3", "Zeile 4", ""},
         {4, 5}},
        {"Down on a middle line moves",
         7,
         {4, 2},
         kDown,
         {"Zeile 1", "Zeile 2", "Zeile 3", "Zeile 4"},
         {4, 3}},
        {"Ctrl+Insert inserts at the line",
         7,
         {4, 2},
         kCtrlInsert,
         {"Zeile 1", "", "Zeile 2", "Zeile 3", "Zeile 4"},
         {4, 2}},
        {"Ctrl+Insert needs append too",
         dgoInsertRow,
         {4, 2},
         kCtrlInsert,
         {"Zeile 1", "Zeile 2", "Zeile 3", "Zeile 4"},
         {4, 2}},
        {"Ctrl+Delete deletes the line", 7, {4, 2}, kCtrlDelete, {"Zeile 1", "Zeile 3", "Zeile 4"}, {4, 1}},
        {"Ctrl+Delete down to RowCountMin lines empties the line instead",
         7,
         {4, 2},
         kCtrlDelete,
         {"Zeile 1", "", "Zeile 3", "Zeile 4"},
         {4, 1},
         5},
        {"Ctrl+Delete above RowCountMin lines removes it",
         7,
         {4, 2},
         kCtrlDelete,
         {"Zeile 1", "Zeile 3", "Zeile 4"},
         {4, 1},
         4},
        {"Ctrl+Delete without its option",
         dgoAppendRow | dgoInsertRow,
         {4, 2},
         kCtrlDelete,
         {"Zeile 1", "Zeile 2", "Zeile 3", "Zeile 4"},
         {4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetRowCount(5);
        for (int r = 1; r < 5; ++r) grid.SetCellText(4, r, "Zeile " + std::to_string(r));
        grid.SetDataGridOptions(c.options);
        grid.SetRowCountMin(c.rowCountMin);
        At(c.from.first, c.from.second);
        Press(c.key);
        QApplication::processEvents();
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(Cursor(), c.to);
        EXPECT_FALSE(grid.Updating());
    }
}

TEST_F(GridKeys, ReadOnlyEnterWalksBackToTheFirstLine) {
    grid.SetDataGridOptions(7);
    grid.SetReadOnlyMode(true);
    At(15, 3);
    Press(kEnter);
    EXPECT_EQ(Cursor(), (std::pair{1, 1}));
    EXPECT_EQ(grid.RowCount(), 5);
    At(15, 4);
    Press(kDown);
    EXPECT_EQ(grid.RowCount(), 5);  // no row operation in read-only mode
}

// Walking across a line with the editors opening and closing on every cell hands nothing back that the
// user did not type: an amount shown with two decimals keeps its third, a text no number keeps its
// letters, and a read-only editor never writes.
TEST_F(GridKeys, WalkingAcrossALineLeavesItsTextsByteForByte) {
    const std::pair<int, const char*> texts[] = {{1, "3.1"},    {3, "Stk"}, {4, "Fliesen"}, {7, "SN 1"},
                                                 {9, "12,345"}, {10, "19"}, {15, "x"}};
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only mode" : "editing");
        grid.SetReadOnlyMode(readOnly);
        grid.Columns()[2].SetReadOnly(false);
        grid.SetCellText(2, 2, "1,2345");
        for (auto [col, text] : texts) grid.SetCellText(col, 2, text);
        At(1, 2);
        for (int i = 0; i < 15; ++i) Press(kRight);
        EXPECT_EQ(Cursor(), (std::pair{15, 2}));
        for (int i = 0; i < 15; ++i) Press(kLeft);
        At(1, 3);
        EXPECT_EQ(grid.GetCellText(2, 2), "1,2345");
        for (auto [col, text] : texts) EXPECT_EQ(grid.GetCellText(col, 2), text) << "column " << col;
    }
}

// F8 in a cell's editor opens the memo of the line's second text; Enter there types a line break, F8
// leaves it, and the text comes back with the host's CR LF. A character posted to the memo as typed
// reaches it, except a zero.
TEST_F(GridKeys, SecondLineTypedInTheMemo) {
    grid.SetUseSecondLine(true);
    At(4, 2);
    Press({Qt::Key_F8});
    ASSERT_TRUE(grid.EditorOnSecondLine());
    for (const char* word : {"erste", "\r", "zweite"}) {
        for (QChar c : QString::fromLatin1(word)) {
            const int key = c == '\r' ? int(Qt::Key_Return) : c.toUpper().unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Editor(), &press);
        }
    }
    QApplication::postEvent(Editor(), gui::NewCharEvent(QChar(0)));
    QApplication::postEvent(Editor(), gui::NewCharEvent(QChar('!')));
    QApplication::processEvents();
    EXPECT_EQ(grid.GetCellText(-2, 2), "erste\r\nzweite!");
    Press({Qt::Key_F8});
    EXPECT_FALSE(grid.EditorOnSecondLine());
    EXPECT_EQ(Cursor(), (std::pair{4, 2}));
    EXPECT_EQ(grid.GetCellText(-2, 2), "erste\r\nzweite!");
    EXPECT_EQ(grid.GetCellText(4, 2), "Zeile 2");
}

// The cursor moved while another control had the keyboard (a find bar stepping to a line found) opens
// the editor without the focus. When the grid gets the focus back the keyboard goes on to that editor:
// typing lands in the cell instead of in a grid that leaves characters to an open editor.
TEST_F(GridKeys, TypingAfterTheGridGetsTheFocusBackReachesTheOpenEditor) {
    QLineEdit elsewhere(&view);
    elsewhere.show();
    elsewhere.setFocus();
    QApplication::processEvents();
    grid.GoToCell(false, 4, 3, true);
    ASSERT_TRUE(grid.EditorShowing());
    grid.setFocus();
    QApplication::processEvents();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(Editor(), &typed);
    EXPECT_EQ(grid.GetCellText(4, 3), "x");
}

}  // namespace
