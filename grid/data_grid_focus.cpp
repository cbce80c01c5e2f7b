// The order grid's focus and its per-column popup menus.
#include <QContextMenuEvent>
#include <QMenu>

#include "grid/data_grid.h"

// A grid that gains the focus stands on a column a user can see: never the marker column, a hidden
// column, or one past the columns.
void TDataGrid::focusInEvent(QFocusEvent* event) {
    const bool usable = Col() >= 1 && Col() < columns_->Count() && GetColWidth(Col()) != -1;
    if (!usable) {
        int col = 1;
        while (col < ColCount() && GetColWidth(col) == -1) ++col;
        if (col < ColCount()) MoveCursor(false, col, Row(), true, true);
    }
    T_StringGrid::focusInEvent(event);
}

// The focus coming from another control opens the editor of a grid that always shows one, before
// OnEnter hears of it.
void TDataGrid::FocusEntered() {
    if (Options().Contains(goEditing) && Options().Contains(goAlwaysShowEditor) && !EditorShowing())
        ShowEditor();
    T_StringGrid::FocusEntered();
}

// Leaving the grid writes the editor's text back and closes it, also in a grid that always shows one:
// the cell holds what the user typed once the focus is elsewhere.
void TDataGrid::FocusLeft() {
    T_StringGrid::FocusLeft();
    HideEditor();
}

// The context menu comes with the right button's release: a cell whose column has a popup menu shows it
// at the mouse, with this grid as the menu's popup component.
void TDataGrid::contextMenuEvent(QContextMenuEvent* event) {
    const gridcontrol::CellCoord cell = CellAtPoint(event->pos().x(), event->pos().y());
    QMenu* menu = cell.Col >= 0 && cell.Row >= 0 && cell.Col < columns_->Count()
                      ? (*columns_)[cell.Col].PopupMenu
                      : nullptr;
    if (!menu) {
        T_StringGrid::contextMenuEvent(event);
        return;
    }
    SetMode(TGridMode::Normal);  // whatever the mouse was doing ends
    menu->setProperty("PopupComponent", QVariant::fromValue<QObject*>(this));
    menu->popup(event->globalPos());
    event->accept();
}
