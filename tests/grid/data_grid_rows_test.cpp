// The order grid's row operations and the columns a user may enter, on the view's sixteen columns with
// editing on: append, insert, delete with their options and RowCountMin, the events, and the grid's
// update mode after an operation that fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <stdexcept>

#include "grid/data_grid.h"
#include "grid/smart_data_grid_view.h"
#include "platform/gui/application.h"

namespace {

struct WithApplication {
    WithApplication() { gui::EnsureApplication(); }
};

// Line r reads "Zeile r" in "Bezeichnung1" (column 4) and r in "Einzelbetrag" (column 9), its second
// line "Text r", and is r pixels taller than the default.
class RowOperations : public testing::Test, WithApplication {
  protected:
    RowOperations() {
        view.DataGridOrder->SetReadOnlyMode(false);
        grid.SetUseSecondLine(true);
        Fill(5);
    }
    void Fill(int lines) {
        grid.SetRowCount(lines + 1);
        for (int r = 1; r <= lines; ++r) {
            grid.SetCellText(4, r, "Zeile " + std::to_string(r));
            grid.SetCellText(9, r, std::to_string(r));
            grid.SetCellText(-2, r, "Text " + std::to_string(r));
            grid.SetRowHeight(r, grid.DefaultRowHeight() + r);
        }
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int r = 1; r < grid.RowCount(); ++r) lines.push_back(grid.GetCellText(4, r));
        return lines;
    }
    TFSmartDataGridView view;
    TDataGrid& grid = *view.DataGridOrder;
};

TEST_F(RowOperations, CanEnterColumn) {
    grid.Columns()[2].SetReadOnly(true);  // "Stueck"
    grid.SetColWidth(6, 12);              // "BestellNummer", too narrow
    struct Case {
        const char* kind;
        int col;
        bool enter;
    } cases[] = {
        {"", 1, true},     {"", 2, false},  {"a", 2, true},  {"t", 2, false}, {"-", 2, true},
        {"\x81", 2, true}, {"", 6, false},  {"a", 6, false}, {"", 11, false}, {"", 12, false},
        {"", 15, true},    {"", 16, false}, {"", -1, false}, {"", 0, false},
    };
    for (const Case& c : cases) {
        grid.SetCellText(0, 2, c.kind);
        grid.MoveCursor(false, 1, 2, true, false);
        EXPECT_EQ(grid.CanEnterColumn(c.col), c.enter) << "kind '" << c.kind << "' column " << c.col;
    }
}

TEST_F(RowOperations, AppendAddsAnEmptyLastRowBetweenTheEvents) {
    std::vector<std::string> events;
    grid.BeforeInsert = [&](TDataGrid*) { events.push_back("before " + std::to_string(grid.RowCount())); };
    grid.AfterInsert = [&](TDataGrid*) { events.push_back("after " + std::to_string(grid.RowCount())); };
    grid.SetRowCount(7);  // a line that goes again: the row it leaves behind must not come back
    grid.SetCellText(4, 6, "weg");
    grid.SetRowCount(6);
    grid.AppendDataRow();
    EXPECT_EQ(events, (std::vector<std::string>{"before 6", "after 7"}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Zeile 1", "Zeile 2", "Zeile 3", "Zeile 4", "Zeile 5", ""}));
    EXPECT_EQ(grid.GetCellText(-2, 6), "");
}

TEST_F(RowOperations, InsertNeedsAppendAndInsertOptions) {
    struct Case {
        int options;
        bool inserts;
    } cases[] = {{dgoAppendRow, false},
                 {dgoInsertRow, false},
                 {dgoAppendRow | dgoInsertRow, true},
                 {dgoAppendRow | dgoInsertRow | dgoDeleteRow, true},
                 {dgoDeleteRow, false}};
    for (const Case& c : cases) {
        Fill(5);
        grid.SetDataGridOptions(c.options);
        int events = 0;
        grid.BeforeInsert = [&](TDataGrid*) { ++events; };
        grid.AfterInsert = [&](TDataGrid*) { ++events; };
        grid.InsertDataRow(3, false);
        EXPECT_EQ(grid.RowCount(), c.inserts ? 7 : 6) << c.options;
        EXPECT_EQ(events, c.inserts ? 2 : 0) << c.options;
    }
}

TEST_F(RowOperations, InsertMovesTheRowsBelowDown) {
    grid.MoveCursor(false, 9, 2, true, false);
    int beforeSetcell = 0;
    grid.OnBeforeSetcell = [&](TDataGrid*, int, int, std::string&, const std::string&) { ++beforeSetcell; };
    grid.InsertDataRow(3, false);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Zeile 1", "Zeile 2", "", "Zeile 3", "Zeile 4", "Zeile 5"}));
    EXPECT_EQ(grid.GetCellText(-2, 4), "Text 3");
    EXPECT_EQ(grid.GetCellText(-2, 3), "");
    EXPECT_EQ(grid.GetCellText(9, 6), "5");
    EXPECT_EQ(grid.GetRowHeight(4), grid.DefaultRowHeight() + 3);
    EXPECT_EQ(grid.GetRowHeight(3), grid.DefaultRowHeight());
    EXPECT_EQ(grid.Col(), 9);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(beforeSetcell, 0);  // silent while the rows move
    EXPECT_FALSE(grid.Updating());
    grid.SetCellText(9, 3, "7");
    EXPECT_EQ(beforeSetcell, 1);  // and speaking again afterwards
}

TEST_F(RowOperations, Delete) {
    struct Case {
        const char* name;
        int lines, rowCountMin, row;
        std::vector<std::string> after;
        int selected;
    } cases[] = {
        {"middle", 5, 0, 3, {"Zeile 1", "Zeile 2", "Zeile 4", "Zeile 5"}, 2},
        {"first keeps row 1", 5, 0, 1, {"Zeile 2", "Zeile 3", "Zeile 4", "Zeile 5"}, 1},
        {"last selects the new last", 5, 0, 5, {"Zeile 1", "Zeile 2", "Zeile 3", "Zeile 4"}, 4},
        {"only line is emptied", 1, 0, 1, {""}, 1},
        {"RowCountMin 5 of 5 empties", 4, 5, 2, {"Zeile 1", "", "Zeile 3", "Zeile 4"}, 1},
        {"RowCountMin 5 of 6 removes", 5, 5, 2, {"Zeile 1", "Zeile 3", "Zeile 4", "Zeile 5"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetRowCountMin(0);
        Fill(c.lines);
        grid.SetRowCountMin(c.rowCountMin);
        grid.SetCellText(0, c.row, "t");
        grid.MoveCursor(false, 9, c.row, true, false);
        int before = 0;
        grid.BeforeDelete = [&](TDataGrid*) { ++before; };
        grid.DeleteDataRow(c.row, false);
        EXPECT_EQ(Lines(), c.after);
        EXPECT_EQ(grid.Row(), c.selected);
        EXPECT_EQ(grid.Col(), 9);
        EXPECT_EQ(before, 1);
        EXPECT_FALSE(grid.Updating());
        if (c.after.size() == static_cast<size_t>(c.lines)) {  // emptied, not removed
            EXPECT_EQ(grid.GetCellText(0, c.row), "t");        // the marker stays
            EXPECT_EQ(grid.GetCellText(-2, c.row), "");
            EXPECT_EQ(grid.GetRowHeight(c.row), grid.DefaultRowHeight());
        }
    }
}

TEST_F(RowOperations, DeleteNeedsItsOption) {
    grid.SetDataGridOptions(dgoAppendRow | dgoInsertRow);
    grid.DeleteDataRow(2, false);
    EXPECT_EQ(grid.RowCount(), 6);
}

struct HandOver {
    std::string text, fieldName;
    int col = -1, row = -1;
    QPoint point;
};

// The lookup hand-over: the text, cell and corner of the moment the button was used, even when the
// cursor moved before the message arrived; the handler's errors stay with it; the relay reports back.
TEST_F(RowOperations, LookupHandOverTakesTheCellOfTheCallback) {
    view.resize(800, 400);
    view.show();
    std::vector<HandOver> calls;
    std::vector<std::pair<int, int>> appended;
    int dataSet = 0;
    grid.EditorDataSet = &dataSet;
    grid.OnAppendRecord = [&](TDataGrid* sender, int col, int row, const std::string& text, void* ds) {
        EXPECT_EQ(sender, nullptr);
        EXPECT_EQ(text, "");
        EXPECT_EQ(ds, &dataSet);
        appended.emplace_back(col, row);
    };
    grid.OnExternalDBGridEditor = [&](std::string& text, const std::string& fieldName, int col, int row,
                                      QPoint p, const TDataGrid::AppendRecordRelay& relay, void* ds) {
        calls.push_back({text, fieldName, col, row, p});
        relay(col, row + 1, ds);
        throw std::runtime_error("Suche nicht verfügbar");
    };
    grid.MoveCursor(false, 4, 2, true, true);
    const gui::Rect cell = grid.CellBounds(4, 2);
    const QPoint corner = grid.viewport()->mapToGlobal(QPoint(cell.left, cell.bottom));
    grid.ExternalEditorRequested("Holz");
    grid.MoveCursor(false, 5, 3, true, true);  // a click that was queued before the message
    QCoreApplication::sendPostedEvents(&grid);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "Holz");
    EXPECT_EQ(calls[0].fieldName, "Bezeichnung1");
    EXPECT_EQ(calls[0].col, 4);
    EXPECT_EQ(calls[0].row, 2);
    EXPECT_EQ(calls[0].point, corner);
    EXPECT_EQ(appended, (std::vector<std::pair<int, int>>{{4, 3}}));
    // The column is gone when the message arrives: no field name.
    grid.MoveCursor(false, 15, 2, true, true);
    grid.ExternalEditorRequested("Rabatt");
    grid.SetColCount(15);
    QCoreApplication::sendPostedEvents(&grid);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].fieldName, "");
    EXPECT_EQ(calls[1].col, 15);
}

TEST_F(RowOperations, NoHandOverWithoutAHandler) {
    grid.ExternalEditorRequested("Holz");
    int later = 0;
    grid.OnExternalDBGridEditor = [&](std::string&, const std::string&, int, int, QPoint,
                                      const TDataGrid::AppendRecordRelay&, void*) { ++later; };
    QCoreApplication::sendPostedEvents(&grid);
    EXPECT_EQ(later, 0);
}

TEST_F(RowOperations, GainingTheFocusLeavesAHiddenColumn) {
    for (int col : {0, 12}) {
        grid.MoveCursor(false, col, 3, true, false);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(&grid, &in);
        EXPECT_EQ(grid.Col(), 1) << col;
        EXPECT_EQ(grid.Row(), 3) << col;
    }
    grid.MoveCursor(false, 9, 3, true, false);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&grid, &in);
    EXPECT_EQ(grid.Col(), 9);
}

// The right button's context menu over a cell shows that column's menu, and only that column's.
TEST_F(RowOperations, ColumnPopupMenu) {
    view.resize(900, 400);
    view.show();
    QMenu menu;
    menu.addAction("Artikel suchen");
    grid.Columns()[4].PopupMenu = &menu;
    for (int col : {3, 4}) {
        const QRect cell = grid.CellBounds(col, 2).ToQRect();
        QContextMenuEvent e(QContextMenuEvent::Mouse, cell.center(),
                            grid.viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(grid.viewport(), &e);
        EXPECT_EQ(menu.isVisible(), col == 4) << col;
    }
    EXPECT_EQ(menu.property("PopupComponent").value<QObject*>(), &grid);
    menu.hide();
    grid.Columns()[4].PopupMenu = nullptr;
}

// A grid that notes its messages (and whether it was in update mode then) instead of showing them, and
// whose cell writes can fail on one row.
class QuietGrid : public TDataGrid {
  public:
    using TDataGrid::TDataGrid;
    void SetCellText(int col, int row, const std::string& text) override {
        if (row == failRow) throw std::runtime_error("Zeile gesperrt");
        TDataGrid::SetCellText(col, row, text);
    }
    std::vector<std::string> shown;
    std::vector<bool> updatingWhenShown;
    int failRow = -1;

  protected:
    void ShowRowError(const std::string& text) override {
        shown.push_back(text);
        updatingWhenShown.push_back(Updating());
    }
};

void FillNumbers(QuietGrid& g) {
    g.SetColCount(4);
    g.Columns()[2].SetNumericKind(deCurrency);
    g.SetRowCount(6);
    for (int r = 1; r < 6; ++r) g.SetCellText(2, r, std::to_string(r));
}

TEST(RowOperationErrors, AFailedDeleteLeavesUpdateModeBeforeTheMessage) {
    gui::EnsureApplication();
    for (bool callerUpdating : {false, true}) {
        SCOPED_TRACE(callerUpdating);
        QuietGrid g;
        g.SetDataGridOptions(dgoDeleteRow);
        FillNumbers(g);
        g.OnBeforeSetcell = [&](TDataGrid*, int, int row, std::string&, const std::string&) {
            if (row == 3) throw std::runtime_error("Betrag ungültig");
        };
        if (callerUpdating) g.BeginUpdate();
        g.DeleteDataRow(2, false);
        ASSERT_EQ(g.shown, std::vector<std::string>{"Betrag ungültig"});
        // Update mode ends before the message, unless the caller had it on: that one is the caller's.
        EXPECT_EQ(g.updatingWhenShown, std::vector<bool>{callerUpdating});
        EXPECT_EQ(g.Updating(), callerUpdating);
        EXPECT_EQ(g.GetCellText(2, 2), "3");  // as far as it got
        EXPECT_EQ(g.RowCount(), 6);
    }
}

// The rows move up as far as the last row; what a row beyond the count still holds from before is never
// read into the grid.
TEST(RowOperationErrors, DeleteReadsNoRowPastTheEnd) {
    gui::EnsureApplication();
    QuietGrid g;
    g.SetDataGridOptions(dgoDeleteRow);
    FillNumbers(g);
    g.SetRowCount(7);
    g.SetCellText(2, 6, "alt");
    g.SetRowCount(6);  // row 6 is gone from the grid, but its storage may still hold "alt"
    std::vector<std::string> written;
    g.OnBeforeSetcell = [&](TDataGrid*, int, int, std::string& text, const std::string&) {
        if (!text.empty()) written.push_back(text);
    };
    g.DeleteDataRow(2, false);
    EXPECT_EQ(written, (std::vector<std::string>{"3", "4", "5"}));
    EXPECT_TRUE(g.shown.empty());
}

// A failed insertion passes its error on, out of update mode and with the cell hooks speaking again.
TEST(RowOperationErrors, AFailedInsertLeavesUpdateModeAndTheRowFlag) {
    gui::EnsureApplication();
    for (bool callerUpdating : {false, true}) {
        SCOPED_TRACE(callerUpdating);
        QuietGrid g;
        g.SetDataGridOptions(dgoAppendRow | dgoInsertRow);
        FillNumbers(g);
        int beforeSetcell = 0;
        g.OnBeforeSetcell = [&](TDataGrid*, int, int, std::string&, const std::string&) { ++beforeSetcell; };
        g.failRow = 4;
        if (callerUpdating) g.BeginUpdate();
        EXPECT_THROW(g.InsertDataRow(2, false), std::runtime_error);
        EXPECT_EQ(g.Updating(), callerUpdating);
        g.failRow = -1;
        g.SetCellText(2, 1, "9");
        EXPECT_EQ(beforeSetcell, 1);
    }
}

}  // namespace
