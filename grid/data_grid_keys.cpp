// The order grid's keys, before the base grid's: Enter, End, Left and Right walk over the columns a user
// cannot enter; Enter past the last enterable column appends a row on the last row and inserts one below
// any other; Down on the last row appends; Ctrl+Insert and Ctrl+Delete insert and delete.
#include "grid/data_grid.h"
#include "platform/gui/keys.h"

namespace {

bool Ctrl(unsigned shift) {
    return (shift & gui::ssCtrl) != 0;
}

}  // namespace

void TDataGrid::KeyDown(int& key, unsigned shift) {
    int n = 0;
    if (WalkColumns(key, n) || RowOperationKey(key, shift, n)) {
        key = 0;
        return;
    }
    T_StringGrid::KeyDown(key, shift);
}

// As setting Col does: the editor over the old cell closes (writing back) and opens over the new one.
void TDataGrid::MoveToColumn(int col) {
    SetCol(col);
}

// The first column from `from` upward that can be entered, or the last column.
int TDataGrid::NextEnterable(int from) const {
    int n = from;
    while (n < ColCount() - 1 && !CanEnterColumn(n)) ++n;
    return n;
}

// True when the key is done. Otherwise n is the column the walk reached, for the row operations.
bool TDataGrid::WalkColumns(int key, int& n) {
    const int last = ColCount() - 1;
    switch (key) {
        case gui::VK_RETURN:
            n = NextEnterable(Col() + 1);
            if (n != Col() + 1 && n != last) return MoveToColumn(n), true;
            if (n < ColCount() && CanEnterColumn(n)) return MoveToColumn(n), true;
            if (!ReadOnlyMode()) return false;
            MoveToColumn(1);  // read-only: back to the first line's first column
            SetRow(1);
            return true;
        case gui::VK_END:
            n = last;
            while (n > 1 && !CanEnterColumn(n)) --n;
            return MoveToColumn(n), true;
        case gui::VK_LEFT:
            n = Col() - 1;
            while (n > 0 && !CanEnterColumn(n)) --n;
            if (n == Col() - 1) return false;  // the base grid moves left
            if (n > 0) MoveToColumn(n);
            return true;
        case gui::VK_RIGHT:
            n = NextEnterable(Col() + 1);
            if (n != Col() + 1 && n != last) return MoveToColumn(n), true;
            if (n >= ColCount()) return false;
            if (CanEnterColumn(n)) MoveToColumn(n);
            return true;
        default:
            return false;
    }
}

bool TDataGrid::IsRowOperationKey(int key, unsigned shift, int n) const {
    if (ReadOnlyMode()) return false;
    const bool onLastRow = Row() == RowCount() - 1;
    const bool append = dataGridOptions_ & dgoAppendRow;
    switch (key) {
        case gui::VK_RETURN:
            return onLastRow && n >= ColCount() - 1 && append;
        case gui::VK_DOWN:
            return onLastRow && append;
        case gui::VK_INSERT:
            return Ctrl(shift) && (dataGridOptions_ & dgoInsertRow);
        case gui::VK_DELETE:
            return Ctrl(shift) && (dataGridOptions_ & dgoDeleteRow);
        default:
            return false;
    }
}

// True when the key is done; else the base grid has it.
bool TDataGrid::RowOperationKey(int key, unsigned shift, int n) {
    if (IsRowOperationKey(key, shift, n)) {
        switch (key) {
            case gui::VK_RETURN: {
                const int col = Col();
                AppendDataRow();
                SetRow(Row() + 1);
                n = NextEnterable(1);
                if (n != col + 1 && n != ColCount() - 1) return MoveToColumn(n), true;
                break;
            }
            case gui::VK_DOWN:
                AppendDataRow();
                break;
            case gui::VK_INSERT:
                InsertDataRow(Row(), true);
                break;
            case gui::VK_DELETE:
                DeleteDataRow(Row(), true);
                break;
        }
    }
    return InsertBelowOnEnter(key, n);
}

// Enter past the last enterable column of a line other than the last: a new line below, and the cursor
// to its first column (or to the first column of the same line when no line may be inserted).
bool TDataGrid::InsertBelowOnEnter(int key, int n) {
    if (ReadOnlyMode() || key != gui::VK_RETURN || Row() == RowCount() - 1 || n < ColCount() - 1 ||
        !(dataGridOptions_ & dgoAppendRow))
        return false;
    InsertDataRow(Row() + 1, true);
    MoveToColumn(1);
    return true;
}
