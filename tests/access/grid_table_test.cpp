// The grid as a screen reader meets it: an accessible table whose cells say what the grid paints, made
// only when asked for, with the current cell as the focus and a focus event when the cursor moves.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <vector>

#include "grid/data_grid.h"
#include "gridcontrol/access/factory.h"
#include "gridcontrol/access/grid_accessible.h"
#include "gridcontrol/control/cell_editor.h"
#include "gridcontrol/control/string_grid.h"
#include "platform/gui/application.h"

namespace {

class AccessibleGrid : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        gui::EnsureApplication();
        gridcontrol::access::InstallAccessibility();
    }
    static QAccessibleTableInterface* Table(QWidget* grid) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
        return iface ? iface->tableInterface() : nullptr;
    }
};

// The order grid: a caption per column, a number column with a display mask, a second line in row 2.
class OrderGrid : public AccessibleGrid {
  protected:
    void SetUp() override {
        form.resize(600, 300);
        grid->setGeometry(0, 0, 560, 260);
        grid->SetUseSecondLine(true);
        grid->SetColCount(4);
        grid->SetRowCount(4);
        grid->Columns()[1].SetFieldName("Bezeichnung1");
        grid->Columns()[1].Title().SetCaption("Bezeichnung");
        grid->Columns()[2].SetFieldName("Menge");
        grid->Columns()[2].Title().SetCaption("Menge");
        grid->Columns()[2].SetFormat(cfNumber);
        grid->Columns()[2].SetDisplayMask("#.00");
        grid->Columns()[3].SetFieldName("Preis");
        grid->Columns()[3].Title().SetCaption("Preis");
        grid->SetCellText(1, 1, "Schraube");
        grid->SetCellText(2, 1, "12,5");
        grid->SetCellText(3, 1, "3,10");
        grid->SetCellText(1, 2, "Mutter");
        grid->SetCellText(-2, 2, "verzinkt, M8");
        grid->SetCellText(0, 3, "t");
        grid->SetCellText(2, 3, "7,5");
    }
    QWidget form;
    TDataGrid* grid = new TDataGrid(&form);
};

TEST_F(OrderGrid, IsATableOfTheScrollingRowsAndColumns) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->columnCount(), 3);  // the marker column is the grid's fixed column
    EXPECT_EQ(iface->childCount(), 4 * 3);
}

TEST_F(OrderGrid, CellsSayWhatTheGridPaints) {
    QAccessibleTableInterface* table = Table(grid);
    ASSERT_NE(table, nullptr);
    struct Case {
        int row, column;
        const char* name;
        const char* description;
    } cases[] = {
        {0, 0, "Schraube", ""},
        {0, 1, "12,50", ""},  // after the display mask, as painted
        {0, 2, "3,10", ""},
        {1, 0, "Mutter", "verzinkt, M8"},  // the second line painted beneath the row
        {1, 1, "", "verzinkt, M8"},
        {2, 1, "7,5", ""},  // a sum row shows its number unformatted
    };
    for (const Case& c : cases) {
        QAccessibleInterface* cell = table->cellAt(c.row, c.column);
        ASSERT_NE(cell, nullptr) << c.row << "," << c.column;
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), c.name) << c.row << "," << c.column;
        EXPECT_EQ(cell->text(QAccessible::Description).toStdString(), c.description);
        QAccessibleTableCellInterface* tc = cell->tableCellInterface();
        ASSERT_NE(tc, nullptr);
        EXPECT_EQ(tc->rowIndex(), c.row);
        EXPECT_EQ(tc->columnIndex(), c.column);
        EXPECT_EQ(cell->parent(), QAccessible::queryAccessibleInterface(grid));
    }
    EXPECT_EQ(table->rowDescription(1).toStdString(), "verzinkt, M8");
    EXPECT_EQ(table->cellAt(3, 0), nullptr);
    EXPECT_EQ(table->cellAt(0, 3), nullptr);
}

TEST_F(OrderGrid, ColumnHeadersCarryTheCaptions) {
    QAccessibleTableInterface* table = Table(grid);
    ASSERT_NE(table, nullptr);
    const char* captions[] = {"Bezeichnung", "Menge", "Preis"};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(table->columnDescription(c).toStdString(), captions[c]);
        QAccessibleInterface* cell = table->cellAt(1, c);
        const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
        ASSERT_EQ(headers.size(), 1);
        EXPECT_EQ(headers[0]->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(headers[0]->text(QAccessible::Name).toStdString(), captions[c]);
        // The header row is the table's first row of children.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(grid)->child(c), headers[0]);
    }
}

// The focus events themselves reach only an active accessibility bridge, which the offscreen platform
// never has; tools/a11y_check.py reads them from the desktop's bus. Here: what the bridge is told.
TEST_F(OrderGrid, CurrentCellIsTheFocusWhileTheGridHasIt) {
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    grid->setFocus();
    grid->MoveCursor(false, 3, 2, true, true);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
    QAccessibleInterface* current = iface->focusChild();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current, iface->tableInterface()->cellAt(1, 2));
    EXPECT_TRUE(current->state().focused);
    EXPECT_TRUE(current->state().selected);
    EXPECT_FALSE(iface->tableInterface()->cellAt(1, 1)->state().focused);
    const QList<QAccessibleInterface*> selected = iface->tableInterface()->selectedCells();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0], current);

    auto* other = new QWidget(&form);
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    other->setFocus();
    EXPECT_FALSE(current->state().focused);
    EXPECT_EQ(iface->focusChild(), current);  // still the current cell, no longer focused
}

TEST_F(OrderGrid, OpenEditorGivesTheCellItsValue) {
    grid->SetOptions(TGridOptions(grid->Options()).Include(goEditing));
    form.show();
    grid->setFocus();
    grid->MoveCursor(false, 1, 1, true, true);
    grid->ShowEditor();
    ASSERT_TRUE(grid->EditorShowing());
    auto* editor = qobject_cast<QLineEdit*>(grid->ActiveEditor()->EditorWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText("Schrauben");  // typed, not yet written to the cell
    QAccessibleInterface* cell = Table(grid)->cellAt(0, 0);
    EXPECT_EQ(cell->text(QAccessible::Value).toStdString(), "Schrauben");
}

// A virtual grid of a million rows: counts are right, and reading cells makes only those cells.
TEST_F(AccessibleGrid, MillionRowsMakeCellsOnlyWhenRead) {
    T_StringGrid grid;
    grid.SetColCount(5);
    grid.SetRowCount(1'000'001);
    grid.SetCellText(3, 999'999, "fast am Ende");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&grid);
    auto* table = dynamic_cast<gridcontrol::access::GridAccessible*>(iface);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 1'000'000);
    EXPECT_EQ(table->columnCount(), 4);
    EXPECT_EQ(table->CellsHeld(), 0);
    EXPECT_EQ(table->cellAt(999'998, 2)->text(QAccessible::Name).toStdString(), "fast am Ende");
    EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name).toStdString(), "");
    EXPECT_EQ(table->cellAt(999'998, 2), table->cellAt(999'998, 2));  // the same cell, asked twice
    EXPECT_EQ(table->CellsHeld(), 2);
    // A reader walking the cells keeps only a bounded cache.
    for (int row = 0; row < 20'000; ++row) table->cellAt(row, 1);
    EXPECT_LE(table->CellsHeld(), 4096);
    EXPECT_EQ(table->indexOfChild(table->cellAt(7, 3)), (7 + 1) * 4 + 3);
}

}  // namespace
