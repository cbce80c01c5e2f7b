/*
 * Answers for one grid cell or column header by reading the grid on every call through a QPointer,
 * so a destroyed grid or a removed row makes it invalid rather than stale. GridCol and GridRow
 * turn table coordinates into grid ones, and the parent table comes from Qt's interface for the
 * grid. While the in-place editor is open over the current cell, its text replaces the shown text.
 */
#include "gridcontrol/access/grid_cell_accessible.h"

#include <QApplication>
#include <QScrollBar>

#include "gridcontrol/access/grid_accessible.h"
#include "gridcontrol/control/cell_editor.h"
#include "gridcontrol/control/custom_grid.h"
#include "platform/gui/text.h"

namespace gridcontrol::access {

GridCellAccessible::GridCellAccessible(T_CustomGrid* grid, int row, int column)
    : grid_(grid), row_(row), column_(column) {}

int GridCellAccessible::GridCol() const {
    return grid_ ? column_ + grid_->FixedCols() : -1;
}

int GridCellAccessible::GridRow() const {
    if (!grid_) return -1;
    // Header row -1 maps to the last fixed row: with FixedRows 2, row -1 is grid row 1 and row 0
    // is grid row 2.
    return row_ < 0 ? grid_->FixedRows() - 1 : row_ + grid_->FixedRows();
}

bool GridCellAccessible::isValid() const {
    if (!grid_) return false;
    const int col = GridCol(), row = GridRow();
    // Checked on every call, since rows and columns can shrink after the cell was made.
    return col >= 0 && col < grid_->ColCount() && row >= 0 && row < grid_->RowCount();
}

QWindow* GridCellAccessible::window() const {
    QAccessibleInterface* table = parent();
    return table ? table->window() : nullptr;
}

QAccessibleInterface* GridCellAccessible::parent() const {
    return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
}

bool GridCellAccessible::IsCurrent() const {
    return grid_ && !IsHeader() && grid_->Col() == GridCol() && grid_->Row() == GridRow();
}

bool GridCellAccessible::EditorValue(QString& value) const {
    // Only the current cell, with its editor open on the first line, reports the editor's live
    // text.
    if (!IsCurrent() || !grid_->EditorShowing() || grid_->EditorOnSecondLine()) return false;
    const gridcontrol::CellEditor* editor = grid_->ActiveEditor();
    if (!editor) return false;
    value = gui::ToQString(editor->EditorText());
    return true;
}

QString GridCellAccessible::text(QAccessible::Text t) const {
    if (!isValid()) return {};
    switch (t) {
        case QAccessible::Name:
            if (QString value; EditorValue(value)) return value;
            return grid_->ShownText(GridCol(), GridRow());
        case QAccessible::Value: {
            QString value;
            return EditorValue(value) ? value : grid_->ShownText(GridCol(), GridRow());
        }
        case QAccessible::Description:
            // The row's second line belongs to every cell of the row: it is painted beneath them all.
            return IsHeader() ? QString() : grid_->ShownText(-2, GridRow());
        default:
            return {};
    }
}

QRect GridCellAccessible::rect() const {
    if (!isValid()) return {};
    // Bounds are in viewport coordinates and are moved to screen ones; empty bounds stay empty,
    // which state() reports as offscreen.
    const QRect r = grid_->CellBounds(GridCol(), GridRow()).ToQRect();
    if (r.isEmpty()) return {};
    return QRect(grid_->viewport()->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::Role GridCellAccessible::role() const {
    return IsHeader() ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QAccessible::State GridCellAccessible::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    // A header cell reports no focus, selection or read-only state.
    if (IsHeader()) return s;
    s.focusable = true;
    s.selectable = true;
    s.selected = isSelected();
    s.readOnly = grid_->ReadOnlyMode();
    if (rect().isEmpty()) {
        s.invisible = true;
        s.offscreen = true;
    }
    if (IsCurrent()) {
        QWidget* focus = QApplication::focusWidget();
        // The current cell is always active but focused only while the grid or a widget inside it
        // has the focus.
        s.focused = focus && (focus == grid_ || grid_->isAncestorOf(focus));
        s.active = true;
    }
    return s;
}

void* GridCellAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

bool GridCellAccessible::isSelected() const {
    return isValid() && !IsHeader() && grid_->Selection().Contains(GridCol(), GridRow());
}

QList<QAccessibleInterface*> GridCellAccessible::columnHeaderCells() const {
    if (!isValid() || IsHeader() || grid_->FixedRows() == 0) return {};
    auto* table = dynamic_cast<GridAccessible*>(parent());
    // The header comes through the table's Cell(), so it is the cached interface rather than a
    // second one.
    QAccessibleInterface* header = table ? table->Cell(-1, column_) : nullptr;
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}

}  // namespace gridcontrol::access
