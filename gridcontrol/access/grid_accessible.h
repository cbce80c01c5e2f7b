#pragma once
// The grid control as an accessible table: what a screen reader gets of T_CustomGrid and the grids built
// on it. Rows and columns are the grid's scrolling ones (the fixed rows give the column headers); a cell
// is made only when a reader asks for it and kept in a small cache, so a grid of a million rows costs no
// more than the cells read. The current cell is the focus; a cursor move sends the focus event.
#include <QAccessibleTableInterface>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class T_CustomGrid;

namespace gridcontrol::access {

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit GridAccessible(T_CustomGrid* grid);
    ~GridAccessible() override;

    T_CustomGrid* Grid() const;

    // QAccessibleInterface
    bool isValid() const override;
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableInterface; rows and columns count from the first scrolling one.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int columnCount() const override;
    int rowCount() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override { DropCells(); }

    // The column header cell (row -1) or a body cell, made on demand.
    QAccessibleInterface* Cell(int row, int column) const;
    // Cells held at the moment (the cache), for tests that check none are made in advance.
    int CellsHeld() const { return static_cast<int>(cells_.size()); }
    // The cursor moved: a focus event for the current cell when the grid or its editor has the focus.
    void CursorMoved();

  private:
    void DropCells() const;
    mutable QHash<quint64, QAccessible::Id> cells_;
};

// The factory entry for the grid family; null for any other object.
QAccessibleInterface* MakeGridAccessible(const QString& className, QObject* object);

}  // namespace gridcontrol::access
