/*
 * Presents T_CustomGrid to readers as a table counted from the first scrolling row and column,
 * with row -1 as the column header drawn from the last fixed row. Cell interfaces are built by
 * Cell only when asked for, registered with Qt and cached by id in cells_. Child, focus and
 * selection queries all go through that cache, and DropCells deletes what it holds. A cursor move
 * is reported as a focus event at the end of the event-loop pass.
 */
#include "gridcontrol/access/grid_accessible.h"

#include <QApplication>
#include <QTimer>

#include "gridcontrol/access/grid_cell_accessible.h"
#include "gridcontrol/control/custom_grid.h"
#include "platform/gui/guard.h"

namespace gridcontrol::access {
namespace {

// A reader that walks a huge table cell by cell would otherwise keep every cell it met; past this many
// the cache starts again (a reader holding an old cell finds it gone and asks anew).
constexpr int kMaxCells = 4096;

// Row in the high 32 bits, column in the low: row 2, column 3 gives 2·2^32 + 3. The header row -1
// fills the high half with ones, so it never meets a body key.
quint64 CellKey(int row, int column) {
    return (static_cast<quint64>(static_cast<quint32>(row)) << 32) | static_cast<quint32>(column);
}

}  // namespace

GridAccessible::GridAccessible(T_CustomGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {
    // Several moves in one key press (the editor closing, the cursor moving, the editor opening) give
    // one focus event once the key is done.
    auto* pending = new QTimer(grid);
    // Zero-interval single shot: each CursorMoved restarts it, so all moves in one event pass end
    // in a single timeout.
    pending->setSingleShot(true);
    pending->setInterval(0);
    QObject::connect(grid, &T_CustomGrid::CursorMoved, pending, qOverload<>(&QTimer::start));
    // The interface is looked up when the timer fires instead of capturing this, since the grid
    // owns the timer and Qt may have replaced its interface by then.
    QObject::connect(pending, &QTimer::timeout, grid, [grid] {
        if (auto* self = dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(grid)))
            self->CursorMoved();
    });
}

GridAccessible::~GridAccessible() {
    DropCells();
}

T_CustomGrid* GridAccessible::Grid() const {
    return static_cast<T_CustomGrid*>(widget());
}

bool GridAccessible::isValid() const {
    return QAccessibleWidget::isValid() && Grid();
}

QAccessible::State GridAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.multiSelectable = false;
    return s;
}

QString GridAccessible::text(QAccessible::Text t) const {
    return QAccessibleWidget::text(t);
}

void GridAccessible::DropCells() const {
    // Works on a copy and empties cells_ first, so the cache is already empty while Qt deletes
    // each interface.
    const auto held = cells_;
    cells_.clear();
    for (QAccessible::Id id : held) QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* GridAccessible::Cell(int row, int column) const {
    // Row -1 passes only when fixed rows exist to serve as the header; anything else outside the
    // scrolling range gives null.
    if (!isValid() || column < 0 || column >= columnCount() || row < -1 || row >= rowCount()) return nullptr;
    if (row < 0 && Grid()->FixedRows() == 0) return nullptr;
    const quint64 key = CellKey(row, column);
    if (auto it = cells_.constFind(key); it != cells_.constEnd()) {
        // An id whose interface Qt has since deleted no longer resolves; its entry is dropped and
        // a new cell made.
        if (QAccessibleInterface* held = QAccessible::accessibleInterface(*it)) return held;
        cells_.erase(it);
    }
    // A full cache is emptied whole: with 4096 held, the next new cell first deletes them all.
    if (cells_.size() >= kMaxCells) DropCells();
    auto* cell = new GridCellAccessible(Grid(), row, column);
    cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int GridAccessible::columnCount() const {
    // Fixed columns are left out: ColCount 5 with FixedCols 1 gives 4.
    return isValid() ? std::max(0, Grid()->ColCount() - Grid()->FixedCols()) : 0;
}

int GridAccessible::rowCount() const {
    return isValid() ? std::max(0, Grid()->RowCount() - Grid()->FixedRows()) : 0;
}

QAccessibleInterface* GridAccessible::cellAt(int row, int column) const {
    return row >= 0 ? Cell(row, column) : nullptr;
}

QString GridAccessible::columnDescription(int column) const {
    if (!isValid() || Grid()->FixedRows() == 0 || column < 0 || column >= columnCount()) return {};
    // The header text is the last fixed row's: column 0 with FixedCols 1 and FixedRows 2 reads
    // grid column 1, row 1.
    return Grid()->ShownText(column + Grid()->FixedCols(), Grid()->FixedRows() - 1);
}

QString GridAccessible::rowDescription(int row) const {
    if (!isValid() || row < 0 || row >= rowCount()) return {};
    // Column -2 gives the same row text that each cell of that row reports as its description.
    return Grid()->ShownText(-2, row + Grid()->FixedRows());
}

// The header row comes first, then the body row by row.
int GridAccessible::childCount() const {
    // The product is computed in 64 bits and clamped to INT_MAX. For example, 10 body rows, a
    // header and 4 columns give 11 × 4 = 44 children.
    const qint64 rows = rowCount() + (isValid() && Grid()->FixedRows() > 0 ? 1 : 0);
    return static_cast<int>(std::min<qint64>(rows * columnCount(), INT_MAX));
}

QAccessibleInterface* GridAccessible::child(int index) const {
    const int cols = columnCount();
    // columnCount() is 0 once the grid is gone, so Grid() is not reached then.
    if (index < 0 || cols == 0) return nullptr;
    const int headerRows = Grid()->FixedRows() > 0 ? 1 : 0;
    // With a header, indexes 0 to cols - 1 map to row -1; with 4 columns, index 5 gives row 0,
    // column 1.
    return Cell(index / cols - headerRows, index % cols);
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    auto* cell = dynamic_cast<const GridCellAccessible*>(child);
    if (!cell || !isValid() || cell->parent() != this) return -1;
    const int headerRows = Grid()->FixedRows() > 0 ? 1 : 0;
    const int row = cell->IsHeader() ? -1 : cell->rowIndex();
    // Inverse of child(): with a header and 4 columns, row 0, column 1 gives (0 + 1) × 4 + 1 = 5.
    return (row + headerRows) * columnCount() + cell->columnIndex();
}

QAccessibleInterface* GridAccessible::childAt(int x, int y) const {
    if (!isValid()) return nullptr;
    const QPoint p = Grid()->viewport()->mapFromGlobal(QPoint(x, y));
    const gridcontrol::CellCoord at = Grid()->CellAtPoint(p.x(), p.y());
    const int col = at.Col - Grid()->FixedCols(), row = at.Row - Grid()->FixedRows();
    // The last fixed row is the header row; points over earlier fixed rows or fixed columns give
    // negative indexes that Cell() turns down.
    if (at.Row == Grid()->FixedRows() - 1) return Cell(-1, col);
    return Cell(row, col);
}

QAccessibleInterface* GridAccessible::focusChild() const {
    if (!isValid()) return nullptr;
    return Cell(Grid()->Row() - Grid()->FixedRows(), Grid()->Col() - Grid()->FixedCols());
}

void* GridAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

int GridAccessible::selectedCellCount() const {
    if (!isValid()) return 0;
    const gridcontrol::CellRange s = Grid()->Selection();
    // Counted on the grid's rectangle: Left 1 to Right 3 on one row gives 3.
    return (s.Right - s.Left + 1) * (s.Bottom - s.Top + 1);
}

QList<QAccessibleInterface*> GridAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    if (!isValid()) return cells;
    const gridcontrol::CellRange s = Grid()->Selection();
    const int fc = Grid()->FixedCols(), fr = Grid()->FixedRows();
    for (int row = s.Top; row <= s.Bottom; ++row)
        for (int col = s.Left; col <= s.Right; ++col)
            if (QAccessibleInterface* cell = Cell(row - fr, col - fc)) cells.append(cell);
    return cells;
}

QList<int> GridAccessible::selectedColumns() const {
    QList<int> columns;
    for (int c = 0; c < columnCount(); ++c)
        if (isColumnSelected(c)) columns.append(c);
    return columns;
}

QList<int> GridAccessible::selectedRows() const {
    QList<int> rows;
    if (!isValid()) return rows;
    const gridcontrol::CellRange s = Grid()->Selection();
    for (int row = s.Top; row <= s.Bottom; ++row)
        if (isRowSelected(row - Grid()->FixedRows())) rows.append(row - Grid()->FixedRows());
    return rows;
}

int GridAccessible::selectedColumnCount() const {
    return static_cast<int>(selectedColumns().size());
}

int GridAccessible::selectedRowCount() const {
    return static_cast<int>(selectedRows().size());
}

// A whole column is selected only when the selection spans every row; a row when it spans every column.
bool GridAccessible::isColumnSelected(int column) const {
    if (!isValid() || rowCount() == 0) return false;
    const gridcontrol::CellRange s = Grid()->Selection();
    const int col = column + Grid()->FixedCols();
    // With FixedRows 1 and RowCount 10, the rectangle must have Top ≤ 1 and Bottom ≥ 9.
    return col >= s.Left && col <= s.Right && s.Top <= Grid()->FixedRows() &&
           s.Bottom >= Grid()->RowCount() - 1;
}

bool GridAccessible::isRowSelected(int row) const {
    if (!isValid() || columnCount() == 0) return false;
    const gridcontrol::CellRange s = Grid()->Selection();
    const int r = row + Grid()->FixedRows();
    return r >= s.Top && r <= s.Bottom && s.Left <= Grid()->FixedCols() && s.Right >= Grid()->ColCount() - 1;
}

// Selecting moves the cursor, as a click on the cell would.
bool GridAccessible::selectRow(int row) {
    if (!isValid() || row < 0 || row >= rowCount()) return false;
    bool done = false;
    gui::Guarded([&] {
        // done becomes true only once GoToCell has returned inside the Guarded call; otherwise
        // false is reported.
        Grid()->GoToCell(false, Grid()->Col(), row + Grid()->FixedRows(), true);
        done = true;
    });
    return done;
}

bool GridAccessible::selectColumn(int column) {
    if (!isValid() || column < 0 || column >= columnCount()) return false;
    bool done = false;
    gui::Guarded([&] {
        Grid()->GoToCell(false, column + Grid()->FixedCols(), Grid()->Row(), true);
        done = true;
    });
    return done;
}

void GridAccessible::CursorMoved() {
    if (!isValid()) return;
    QWidget* focus = QApplication::focusWidget();
    // Focus on the grid or inside it, such as its in-place editor, counts; moves made while focus
    // is elsewhere are not announced.
    if (!focus || (focus != Grid() && !Grid()->isAncestorOf(focus))) return;
    if (QAccessibleInterface* cell = focusChild()) {
        QAccessibleEvent event(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

QAccessibleInterface* MakeGridAccessible(const QString&, QObject* object) {
    auto* grid = qobject_cast<T_CustomGrid*>(object);
    return grid ? new GridAccessible(grid) : nullptr;
}

}  // namespace gridcontrol::access
