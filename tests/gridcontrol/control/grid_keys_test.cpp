// The grid's keys through real key events on a shown grid: the key walk, Tab against the focus chain,
// typing into the editor, the write-back rule, editor placement and second-line editing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <memory>

#include "gridcontrol/control/grid_keys.h"
#include "gridcontrol/control/string_grid.h"
#include "platform/gui/application.h"
#include "tests/gridcontrol/control/test_editors.h"

namespace {

// A string grid with the two stand-in editors. Column 3 holds amounts, which its editor shows with two
// decimals; column 4's editor is read-only.
class EditingGrid : public T_StringGrid {
  public:
    EditingGrid() : T_StringGrid(nullptr, kPartOfDerived), line(*this), memo(*this) { FinishConstruction(); }
    bool withEditors = true;
    testing_editors::LineEditor line;
    testing_editors::MemoEditor memo;

  protected:
    void GetCellEditor(bool& second, gridcontrol::CellEditor*& editor, bool& ok) override {
        ok = withEditors;
        editor = nullptr;
        if (!ok) return;
        if (second) {
            memo.Show(GetEditText(true, Col(), Row()));
            editor = &memo;
            return;
        }
        std::string text = GetEditText(false, Col(), Row());
        if (Col() == 3 && text == "12,345") text = "12,35";
        line.setReadOnly(Col() == 4);
        line.Show(text);
        editor = &line;
    }
};

class GridKeys : public testing::Test {
  protected:
    GridKeys() { gui::EnsureApplication(); }

    // A shown grid of 6 columns and 30 rows, 17 pixels a row, the editor open at (1,1) when withEditors.
    std::unique_ptr<EditingGrid> Grid(TGridOptions extra = {}, bool withEditors = true) {
        auto g = std::make_unique<EditingGrid>();
        g->withEditors = withEditors;
        g->SetDefaultRowHeight(17);
        g->SetColCount(6);
        g->SetRowCount(30);
        TGridOptions o = g->Options();
        for (int bit = 0; bit < 16; ++bit)
            if (extra.Contains(TGridOption(bit))) o.Include(TGridOption(bit));
        g->SetOptions(o.Include(goEditing).Include(goTabs));
        g->resize(400, 200);
        g->show();
        g->activateWindow();
        g->setFocus();
        QApplication::processEvents();
        g->ShowEditor();
        QApplication::processEvents();
        return g;
    }

    // Sends a key to whatever has the focus (the editor while one is open) and lets posted events run.
    static void Press(QWidget& fallback, int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &fallback;
        QTest::keyClick(target, Qt::Key(key), m);
        QApplication::processEvents();
    }
    static void Type(QWidget& fallback, const char* text) {
        for (const char* p = text; *p; ++p) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &fallback;
            QTest::keyClick(target, *p);
            QApplication::processEvents();
        }
    }
};

struct Walk {
    const char* name;
    int col, row;  // start
    int key;
    Qt::KeyboardModifiers mods;
    int wantCol, wantRow, wantTop;  // wantTop -1: the top row does not matter
    bool throughEditor;             // the same move when an open single-line editor hands the key on
};

}  // namespace

TEST_F(GridKeys, WalkTable) {
    const Qt::KeyboardModifiers no = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    const Walk walks[] = {
        {"down", 1, 1, Qt::Key_Down, no, 1, 2, 1, true},
        {"up clamped at the first data row", 1, 1, Qt::Key_Up, no, 1, 1, 1, true},
        {"right", 2, 1, Qt::Key_Right, no, 3, 1, 1, true},
        {"right clamped at the last column", 5, 1, Qt::Key_Right, no, 5, 1, 1, true},
        {"left clamped at the first data column", 1, 1, Qt::Key_Left, no, 1, 1, 1, true},
        {"enter moves as right", 2, 4, Qt::Key_Return, no, 3, 4, 1, true},
        {"enter does not wrap", 5, 4, Qt::Key_Return, no, 5, 4, 1, true},
        {"home", 4, 3, Qt::Key_Home, no, 1, 3, 1, true},
        {"end", 2, 3, Qt::Key_End, no, 5, 3, 1, true},
        {"ctrl+home", 4, 3, Qt::Key_Home, ctrl, 1, 1, 1, false},
        {"ctrl+end", 2, 3, Qt::Key_End, ctrl, 5, 29, -1, false},
        {"tab", 2, 3, Qt::Key_Tab, no, 3, 3, 1, true},
        {"tab wraps to the next row", 5, 3, Qt::Key_Tab, no, 1, 4, 1, true},
        {"tab wraps from the last cell", 5, 29, Qt::Key_Tab, no, 1, 1, 1, true},
        {"shift+tab back over the row start", 1, 4, Qt::Key_Tab, shift, 5, 3, 1, true},
        {"shift+tab from the first cell", 1, 1, Qt::Key_Tab, shift, 5, 29, -1, true},
        {"ctrl+down scrolls, the cursor stays", 1, 1, Qt::Key_Down, ctrl, 1, 1, 2, true},
        {"shift+down moves the cursor alone", 1, 1, Qt::Key_Down, shift, 1, 2, 1, true},
    };
    for (bool throughEditor : {false, true}) {
        for (const Walk& w : walks) {
            if (throughEditor && !w.throughEditor) continue;
            auto g = Grid({}, throughEditor);
            g->MoveCursor(false, w.col, w.row, true, true);
            g->ScrollTo(1, 1);
            g->ShowEditor();
            QApplication::processEvents();
            ASSERT_EQ(g->EditorShowing(), throughEditor) << w.name;
            Press(*g, w.key, w.mods);
            const std::string what = std::string(w.name) + (throughEditor ? " (through the editor)" : "");
            EXPECT_EQ(g->Col(), w.wantCol) << what;
            EXPECT_EQ(g->Row(), w.wantRow) << what;
            if (w.wantTop >= 0) {
                EXPECT_EQ(g->TopRow(), w.wantTop) << what;
            }
            EXPECT_EQ(g->Anchor(), g->Current()) << what;
        }
    }
}

// The page keys move by the fully visible rows after the top one; with Ctrl they stay on the page.
TEST_F(GridKeys, PageKeysMoveByTheFullyVisibleRows) {
    auto g = Grid({}, false);
    // From the viewport's height: rows of 17 pixels, each under a one-pixel line, row 0 the title; a row is
    // fully visible when its 17 pixels end inside the viewport. The page is the rows after the top one.
    const int pitch = 17 + 1, height = g->viewport()->height();
    ASSERT_NE(height % pitch, pitch - 1) << "a row whose line alone is cut off would be ambiguous";
    const int page = (height - 17) / pitch - 1;
    ASSERT_GT(page, 2);
    Press(*g, Qt::Key_PageDown);
    EXPECT_EQ(g->Row(), 1 + page);
    EXPECT_EQ(g->TopRow(), 1 + page);
    Press(*g, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(g->Row(), g->ComputeMetrics().Vert.LastFullVisible);
    Press(*g, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(g->Row(), g->TopRow());
    Press(*g, Qt::Key_PageUp);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->TopRow(), 1);
}

TEST_F(GridKeys, RightToLeftReversesLeftAndRight) {
    auto g = Grid({}, false);
    g->setLayoutDirection(Qt::RightToLeft);
    g->MoveCursor(false, 3, 2, true, true);
    Press(*g, Qt::Key_Left);
    EXPECT_EQ(g->Col(), 4);
    Press(*g, Qt::Key_Right);
    Press(*g, Qt::Key_Right);
    EXPECT_EQ(g->Col(), 2);
}

// Under goRowSelect the cursor walks rows with Left and Right, Home and End.
TEST_F(GridKeys, RowSelectWalksRows) {
    auto g = Grid(TGridOptions{goRowSelect}, false);
    g->MoveCursor(false, 1, 5, true, true);
    Press(*g, Qt::Key_Right);
    EXPECT_EQ(g->Row(), 6);
    Press(*g, Qt::Key_Home);
    EXPECT_EQ(g->Row(), 1);
    Press(*g, Qt::Key_End);
    EXPECT_EQ(g->Row(), 29);
    EXPECT_EQ(g->Col(), 1);
}

// The second flag of the cursor survives a key move.
TEST_F(GridKeys, KeyMoveKeepsTheSecondFlag) {
    auto g = Grid({}, false);
    g->MoveCursor(true, 2, 2, true, true);
    Press(*g, Qt::Key_Down);
    EXPECT_EQ(g->Current(), (TCellPos{2, 3, true}));
}

// Tab goes to the grid before Qt's focus chain when the grid moves between cells with it; without
// goTabs it leaves the grid.
TEST_F(GridKeys, TabReachesTheGridBeforeTheFocusChain) {
    for (bool tabs : {true, false}) {
        for (bool withEditors : {false, true}) {
            QWidget window;
            auto* g = new EditingGrid;
            g->setParent(&window);
            g->withEditors = withEditors;
            auto* next = new QLineEdit(&window);
            next->move(0, 300);
            TGridOptions o = g->Options();
            o.Include(goEditing);
            if (tabs) o.Include(goTabs);
            g->SetOptions(o);
            g->resize(300, 200);
            window.show();
            window.activateWindow();
            g->setFocus();
            QApplication::processEvents();
            g->ShowEditor();
            QApplication::processEvents();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
            const std::string what =
                std::string(tabs ? "goTabs" : "no goTabs") + (withEditors ? ", editor" : "");
            EXPECT_EQ(g->Col(), tabs ? 2 : 1) << what;
            EXPECT_EQ(QApplication::focusWidget() == next, !tabs) << what;
        }
    }
}

// Typing on the grid opens the editor with the character; each change reaches the cell at once.
TEST_F(GridKeys, TypingOpensTheEditorAndWritesAtOnce) {
    auto g = Grid();
    g->SetCellText(2, 2, "old");
    g->MoveCursor(false, 2, 2, true, true);
    g->HideEditor();
    g->setFocus();
    ASSERT_FALSE(g->EditorShowing());
    Type(*g, "a");
    ASSERT_TRUE(g->EditorShowing());
    EXPECT_EQ(g->line.EditorText(), "a");  // the character replaced the selected text
    EXPECT_EQ(g->GetCellText(2, 2), "a");
    Type(*g, "bc");
    EXPECT_EQ(g->GetCellText(2, 2), "abc");  // before the editor closes
    Press(*g, Qt::Key_Backspace);
    EXPECT_EQ(g->GetCellText(2, 2), "ab");
    Press(*g, Qt::Key_Down);
    EXPECT_EQ(g->GetCellText(2, 2), "ab");
    EXPECT_EQ(g->Row(), 3);
}

// Walking across cells writes nothing back: an amount shown with two decimals keeps its three, and a
// read-only editor never writes.
TEST_F(GridKeys, UntouchedCellsKeepTheirTextByteForByte) {
    auto g = Grid();
    g->SetCellText(3, 1, "12,345");
    g->SetCellText(4, 1, "fixed");
    std::vector<bool> reports;
    g->OnAfterCellEdit = [&](T_CustomGrid*, int, int, const std::string&, bool equal) {
        reports.push_back(equal);
    };
    g->MoveCursor(false, 2, 1, true, true);
    g->ShowEditor();
    Press(*g, Qt::Key_Right);
    ASSERT_EQ(g->Col(), 3);
    EXPECT_EQ(g->line.EditorText(), "12,35");
    Press(*g, Qt::Key_Right);
    EXPECT_EQ(g->GetCellText(3, 1), "12,345");
    g->line.setText("changed");  // changed by the program: a read-only editor writes nothing even so
    Press(*g, Qt::Key_Right);
    EXPECT_EQ(g->GetCellText(4, 1), "fixed");
    for (bool equal : reports) EXPECT_TRUE(equal);
    // Typing in the amount cell does write.
    g->MoveCursor(false, 3, 1, true, true);
    g->ShowEditor();
    Type(*g, "7");
    Press(*g, Qt::Key_Left);
    EXPECT_EQ(g->GetCellText(3, 1), "7");
}

// The editor covers the current cell's first line and follows scrolling and size changes.
TEST_F(GridKeys, EditorFollowsTheCell) {
    auto g = Grid();
    g->MoveCursor(false, 2, 3, true, true);
    g->ShowEditor();
    auto firstLine = [&] {
        gui::Rect r = g->CellBounds(g->Col(), g->Row());
        r.bottom = std::min(r.bottom, r.top + g->DefaultRowHeight());
        return r.ToQRect();
    };
    EXPECT_EQ(g->line.geometry(), firstLine());
    Press(*g, Qt::Key_Down, Qt::ControlModifier);  // scrolls one row
    ASSERT_EQ(g->TopRow(), 2);
    EXPECT_EQ(g->line.geometry(), firstLine());
    g->SetRowHeight(2, 40);
    EXPECT_EQ(g->line.geometry(), firstLine());
    g->SetColWidth(1, 90);
    EXPECT_EQ(g->line.geometry(), firstLine());
    EXPECT_TRUE(g->line.isVisible());
    g->HideEditor();
    EXPECT_FALSE(g->line.isVisible());
    EXPECT_EQ(g->line.x(), -1000);
    EXPECT_EQ(g->line.height(), 0);
}

// F2 opens the editor with the caret at the end and nothing selected.
TEST_F(GridKeys, F2PutsTheCaretAtTheEnd) {
    for (bool open : {false, true}) {
        auto g = Grid();
        g->SetCellText(2, 2, "abcd");
        g->MoveCursor(false, 2, 2, true, true);
        if (open) g->ShowEditor();
        Press(*g, Qt::Key_F2);
        ASSERT_TRUE(g->EditorShowing());
        EXPECT_FALSE(g->line.hasSelectedText()) << open;
        EXPECT_EQ(g->line.cursorPosition(), 4) << open;
    }
}

// F8 opens the row's second line; what is typed there (line breaks as CR LF) reaches the row at once;
// Escape leaves it, and an emptied second line gives the row its height back.
TEST_F(GridKeys, SecondLineByF8AndBack) {
    auto g = Grid();
    g->SetUseSecondLine(true);
    g->SetRightEndSecond(5);
    g->SetLeftStartSecond(1);
    g->MoveCursor(false, 3, 4, true, true);
    g->ShowEditor();
    Press(*g, Qt::Key_F8);
    ASSERT_TRUE(g->EditorOnSecondLine());
    EXPECT_EQ(g->SecondLineReturnCol, 3);
    EXPECT_EQ(g->GetRowHeight(4), QFontMetrics(g->SecondFont()).height() + 17 + 5);
    EXPECT_EQ(g->memo.geometry(), g->SecondLineBounds(4, true).ToQRect());
    EXPECT_EQ(QApplication::focusWidget(), &g->memo);
    Type(*g, "ab");
    Press(*g, Qt::Key_Return);
    Type(*g, "c");
    EXPECT_EQ(g->GetCellText(-2, 4), "ab\r\nc");
    Press(*g, Qt::Key_Escape);
    EXPECT_FALSE(g->EditorOnSecondLine());
    EXPECT_FALSE(g->SecondLineEdit);
    EXPECT_EQ(g->Col(), 3);
    EXPECT_EQ(QApplication::focusWidget(), &g->line);
    EXPECT_EQ(g->GetCellText(-2, 4), "ab\r\nc");
    // Emptied with Backspace: second-line editing ends with the last character.
    Press(*g, Qt::Key_F8);
    ASSERT_TRUE(g->EditorOnSecondLine());
    for (int i = 0; i < 4 && g->EditorOnSecondLine(); ++i) Press(*g, Qt::Key_Backspace);
    EXPECT_FALSE(g->EditorOnSecondLine());
    EXPECT_EQ(g->GetCellText(-2, 4), "");
    // Escape in the empty memo: the row is one line high again.
    Press(*g, Qt::Key_F8);
    ASSERT_TRUE(g->EditorOnSecondLine());
    Press(*g, Qt::Key_Escape);
    EXPECT_FALSE(g->EditorOnSecondLine());
    EXPECT_EQ(g->GetRowHeight(4), 17);
}

// A click below the first line of a row (17 pixels a line) makes it 34 high and opens the second-line
// editor; Escape in the empty memo makes it 17 again and returns to the clicked column.
TEST_F(GridKeys, SecondLineByClickAndBack) {
    auto g = Grid();
    g->SetUseSecondLine(true);
    g->SetRightEndSecond(5);
    g->SetLeftStartSecond(1);
    g->SetRowHeight(5, 24);
    const gui::Rect cell = g->CellBounds(2, 5);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.left + 5, cell.top + 5));
    QApplication::processEvents();
    EXPECT_FALSE(g->EditorOnSecondLine());  // on the first line
    EXPECT_EQ(g->Current(), (TCellPos{2, 5, false}));
    EXPECT_EQ(g->GetRowHeight(5), 24);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(cell.left + 5, cell.top + 17 + 3));
    QApplication::processEvents();
    EXPECT_EQ(g->GetRowHeight(5), 34);
    ASSERT_TRUE(g->EditorOnSecondLine());
    Press(*g, Qt::Key_Escape);
    EXPECT_FALSE(g->EditorOnSecondLine());
    EXPECT_EQ(g->GetRowHeight(5), 17);
    EXPECT_EQ(g->Col(), 2);
}

// The memo's keys: F2 closes and reopens it (writing back) unless the grid is read-only.
TEST(RouteSecondLineKey, Table) {
    using R = gridcontrol::SecondLineKeyRoute;
    struct Case {
        int key;
        bool empty, readOnly;
        R expected;
    };
    const int f2 = gui::VK_F1 + 1, f8 = gui::VK_F1 + 7;
    const Case cases[] = {
        {gui::VK_BACK, true, false, R::ShrinkAndLeave},
        {gui::VK_BACK, false, false, R::Pass},
        {gui::VK_DELETE, true, false, R::ShrinkAndLeave},
        {gui::VK_DELETE, false, false, R::Pass},
        {gui::VK_ESCAPE, true, false, R::ShrinkAndLeave},
        {gui::VK_ESCAPE, false, false, R::Leave},
        {f8, true, false, R::ShrinkAndLeave},
        {f8, false, false, R::Leave},
        {f2, false, false, R::F2},
        {f2, false, true, R::Pass},
        {gui::VK_RETURN, false, false, R::Pass},
        {gui::VK_UP, false, false, R::Pass},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridcontrol::RouteSecondLineKey(c.key, 0, {c.empty, c.readOnly}), c.expected)
            << c.key << " empty " << c.empty << " read-only " << c.readOnly;
}

// Which keys the grid takes before the window around it.
TEST(GridClaimsKey, Table) {
    struct Case {
        TGridOptions options;
        int key;
        bool moving, expected;
    };
    const TGridOptions none, editing{goEditing}, tabs{goTabs}, rowSelect{goRowSelect, goEditing, goTabs};
    const Case cases[] = {
        {none, gui::VK_DOWN, false, true},         {none, gui::VK_RETURN, false, false},
        {editing, gui::VK_RETURN, false, true},    {none, gui::VK_TAB, false, false},
        {tabs, gui::VK_TAB, false, true},          {rowSelect, gui::VK_TAB, false, false},
        {rowSelect, gui::VK_RETURN, false, false}, {rowSelect, gui::VK_LEFT, false, true},
        {editing, gui::VK_ESCAPE, false, false},   {editing, gui::VK_ESCAPE, true, true},
        {none, gui::VK_HOME, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridcontrol::GridClaimsKey(c.options, c.key, c.moving), c.expected)
            << "options " << c.options.Bits() << " key " << c.key;
}
