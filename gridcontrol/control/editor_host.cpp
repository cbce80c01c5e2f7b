/*
 * Places the in-place editor over a cell or a second line, and keeps its edit cell in step with
 * moved columns and rows.
 */
#include "gridcontrol/control/editor_host.h"

#include <algorithm>

namespace gridcontrol {

EditorPlacement PlaceEditorRects(const gui::Rect& cell, bool second, const gui::Rect& secondLine,
                                 int defaultRowHeight, int buttonWidth) {
    EditorPlacement p;
    p.Window = cell;
    if (second)
        p.Window = secondLine;
    else
        p.Window.bottom = std::min(cell.bottom, cell.top + defaultRowHeight);
    // For example, a 100-wide first-line cell with 16 for buttons gives right 82 and a text width
    // of 80; a second line takes 20 more.
    const int right = p.Window.Width() - 2 - buttonWidth - (second ? 20 : 0);
    p.Text = gui::Rect::FromSize(2, 2, std::max(0, right - 2), p.Window.Height() - 2);
    return p;
}

void EditorHost::ColumnMoved(int from, int to) {
    // A negative index means there is no edit cell, and it stays negative.
    if (editCell_.Col >= 0) editCell_.Col = MovedIndex(editCell_.Col, from, to);
}

void EditorHost::RowMoved(int from, int to) {
    if (editCell_.Row >= 0) editCell_.Row = MovedIndex(editCell_.Row, from, to);
}

}  // namespace gridcontrol
