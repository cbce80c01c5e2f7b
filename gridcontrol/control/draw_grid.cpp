/*
 * Forwards each hook of the base grid to its matching handler when one is set, and otherwise falls
 * back to a default: empty edit text, the set text accepted, the cell selectable and nothing
 * drawn. The size-list properties read and write column widths and row heights one index at a time
 * through the base.
 */
#include "gridcontrol/control/draw_grid.h"

void T_DrawGrid::ColumnMoved(int from, int to) {
    if (OnColumnMoved) OnColumnMoved(this, from, to);
}

void T_DrawGrid::RowMoved(int from, int to) {
    if (OnRowMoved) OnRowMoved(this, from, to);
}

// The handler fills value by reference, so without a handler the text is empty; the second-line
// flag is not passed on.
std::string T_DrawGrid::GetEditText(bool, int col, int row) {
    std::string value;
    if (OnGetEditText) OnGetEditText(this, col, row, value);
    return value;
}

bool T_DrawGrid::SetEditText(bool, int col, int row, const std::string& text) {
    if (OnSetEditText) OnSetEditText(this, col, row, text);
    // The text counts as accepted whether or not a handler exists.
    return true;
}

bool T_DrawGrid::SelectCell(bool, int col, int row) {
    // canSelect starts true, so a cell stays selectable unless a handler sets it false.
    bool canSelect = true;
    if (OnSelectCell) OnSelectCell(this, col, row, canSelect);
    return canSelect;
}

void T_DrawGrid::DrawCell(QPainter& canvas, int col, int row, const QRect& rect, TGridDrawState state) {
    if (!OnDrawCell) return;
    QRect r = rect;
    // Handlers draw in left-to-right terms; a mirrored control hands them the mirrored rectangle.
    if (isRightToLeft()) r.moveLeft(Geo().ClientWidth() - rect.left() - rect.width());
    // For example, with a client width of 500, a rectangle at left 10 and 100 wide reaches the
    // handler at left 390.
    OnDrawCell(this, canvas, col, row, r, state);
}

void T_DrawGrid::TopLeftChanged() {
    // The base does its own work before the handler is told.
    T_CustomGrid::TopLeftChanged();
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

QList<int> T_DrawGrid::ColWidths() const {
    QList<int> out;
    // Without a stored list the result is empty, not a list of default widths.
    if (HasColWidthList())
        for (int i = 0; i < ColCount(); ++i) out.append(GetColWidth(i));
    return out;
}

void T_DrawGrid::SetColWidths(const QList<int>& widths) {
    // Entries past ColCount are ignored, and a shorter list leaves the remaining columns as they
    // were.
    for (int i = 0; i < widths.size() && i < ColCount(); ++i) SetColWidth(i, widths[i]);
}

QList<int> T_DrawGrid::RowHeights() const {
    QList<int> out;
    if (HasRowHeightList())
        for (int i = 0; i < RowCount(); ++i) out.append(GetRowHeight(i));
    return out;
}

void T_DrawGrid::SetRowHeights(const QList<int>& heights) {
    for (int i = 0; i < heights.size() && i < RowCount(); ++i) SetRowHeight(i, heights[i]);
}
