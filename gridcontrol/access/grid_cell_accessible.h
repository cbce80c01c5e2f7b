#pragma once
// One cell of an accessible grid, or one of its column headers (row -1): no window of its own, it reads
// the grid each time it is asked, so it never holds a stale text.
#include <QAccessibleInterface>
#include <QPointer>

class T_CustomGrid;

namespace gridcontrol::access {

class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    // row and column count in the table's terms: from the first scrolling row and column; row -1 is the
    // column header.
    GridCellAccessible(T_CustomGrid* grid, int row, int column);

    // The grid's own cell coordinates.
    int GridCol() const;
    int GridRow() const;
    bool IsHeader() const { return row_ < 0; }

    // QAccessibleInterface
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_ < 0 ? 0 : row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    // The in-place editor's text when it is open over this cell.
    bool EditorValue(QString& value) const;
    bool IsCurrent() const;

    QPointer<T_CustomGrid> grid_;
    int row_;
    int column_;
};

}  // namespace gridcontrol::access
