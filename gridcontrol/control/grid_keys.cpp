/*
 * Turns one key-down into a new cursor and top-left. GridKeyMove copies both into a KeyMove, lets
 * WithCtrl (Ctrl held) or Plain change them, then clamps both into the grid. Horizontal steps flip
 * sign for a right-to-left control, and goRowSelect turns them into row steps or ignores them.
 * GridClaimsKey separately decides which keys the grid takes.
 */
#include "gridcontrol/control/grid_keys.h"

#include <algorithm>

#include "platform/gui/keys.h"

namespace gridcontrol {

namespace {

// Relies on function-key codes being consecutive.
constexpr int kF2 = gui::VK_F1 + 1;

// The fully visible cells after the first scrollable one on an axis, at least 1.
int Page(const AxisLayout& axis) {
    // First 3 and last fully visible 10 give 7.
    return std::max(1, axis.Metrics().LastFullVisible - axis.First());
}

// Next (or previous) cell in reading order, wrapping at the row ends and from the last row to the first.
CellCoord TabStep(const Geometry& g, CellCoord c, bool back) {
    const int fixedCols = g.Cols().Fixed(), fixedRows = g.Rows().Fixed();
    const int lastCol = g.Cols().Count() - 1, lastRow = g.Rows().Count() - 1;
    c.Col += back ? -1 : 1;
    // Past the last column the cursor wraps to the first scrollable column of the next row, and
    // from the last row to the first scrollable row; going back wraps the same way in reverse.
    if (!back && c.Col > lastCol) {
        c.Col = fixedCols;
        c.Row = c.Row + 1 > lastRow ? fixedRows : c.Row + 1;
    } else if (back && c.Col < fixedCols) {
        c.Col = lastCol;
        c.Row = c.Row - 1 < fixedRows ? lastRow : c.Row - 1;
    }
    return c;
}

void WithCtrl(const Geometry& g, int key, KeyMove& m) {
    const bool rowSelect = g.Options().Contains(goRowSelect);
    const int dir = g.RightToLeft() ? -1 : 1;
    switch (key) {
        case gui::VK_UP:
            // Ctrl+Up and Ctrl+Down scroll the view one row and leave the cursor; clamping in
            // GridKeyMove stops the scroll at the ends.
            --m.TopLeft.Row;
            break;
        case gui::VK_DOWN:
            ++m.TopLeft.Row;
            break;
        case gui::VK_LEFT:
        case gui::VK_RIGHT: {
            if (rowSelect) break;
            // Cursor and top-left move by the same page, so the cursor keeps its place on screen.
            const int step = Page(g.Cols()) * dir * (key == gui::VK_LEFT ? -1 : 1);
            m.Cursor.Col += step;
            m.TopLeft.Col += step;
            break;
        }
        case gui::VK_PRIOR:
            m.Cursor.Row = g.Rows().First();
            break;
        case gui::VK_NEXT:
            m.Cursor.Row = g.Rows().Metrics().LastFullVisible;
            break;
        case gui::VK_HOME:
            m.Cursor = {g.Cols().Fixed(), g.Rows().Fixed()};
            break;
        case gui::VK_END:
            m.Cursor = {g.Cols().Count() - 1, g.Rows().Count() - 1};
            break;
        default:
            break;
    }
}

void Plain(const Geometry& g, int key, unsigned shift, KeyMove& m) {
    const bool rowSelect = g.Options().Contains(goRowSelect);
    const int dir = g.RightToLeft() ? -1 : 1;
    switch (key) {
        case gui::VK_UP:
            --m.Cursor.Row;
            break;
        case gui::VK_DOWN:
            ++m.Cursor.Row;
            break;
        case gui::VK_LEFT:
        case gui::VK_RIGHT:
        // Enter steps like Right. Under row select the horizontal keys step rows instead, so Left
        // moves up.
        case gui::VK_RETURN: {
            const int step = dir * (key == gui::VK_LEFT ? -1 : 1);
            (rowSelect ? m.Cursor.Row : m.Cursor.Col) += step;
            break;
        }
        case gui::VK_PRIOR:
        case gui::VK_NEXT: {
            const int step = Page(g.Rows()) * (key == gui::VK_PRIOR ? -1 : 1);
            m.Cursor.Row += step;
            m.TopLeft.Row += step;
            // Paging moves cursor and top-left together, as with Ctrl+Left and Ctrl+Right.
            m.RepaintAll = true;
            break;
        }
        case gui::VK_HOME:
            (rowSelect ? m.Cursor.Row : m.Cursor.Col) = rowSelect ? g.Rows().Fixed() : g.Cols().Fixed();
            break;
        case gui::VK_END:
            (rowSelect ? m.Cursor.Row : m.Cursor.Col) = (rowSelect ? g.Rows() : g.Cols()).Count() - 1;
            break;
        case gui::VK_TAB:
            // Alt+Tab is left alone; Shift+Tab steps back.
            if (!(shift & gui::ssAlt)) m.Cursor = TabStep(g, m.Cursor, shift & gui::ssShift);
            break;
        case kF2:
            m.StartEditing = true;
            break;
        default:
            break;
    }
}

int Clamp(int v, int lo, int hi) {
    return std::max(lo, std::min(v, hi));
}

}  // namespace

KeyMove GridKeyMove(const Geometry& g, CellCoord cursor, int key, unsigned shift) {
    KeyMove m;
    m.Cursor = cursor;
    m.TopLeft = g.TopLeft();
    if (shift & gui::ssCtrl)
        WithCtrl(g, key, m);
    else
        Plain(g, key, shift, m);
    // The top-left is held between the fixed cells and the largest useful first cell, raised to
    // the fixed count when that is smaller; the cursor is held between the fixed cells and the
    // last cell.
    m.TopLeft = {Clamp(m.TopLeft.Col, g.Cols().Fixed(), std::max(g.Cols().Fixed(), g.MaxLeftCol())),
                 Clamp(m.TopLeft.Row, g.Rows().Fixed(), std::max(g.Rows().Fixed(), g.MaxTopRow()))};
    m.Cursor = {Clamp(m.Cursor.Col, g.Cols().Fixed(), g.Cols().Count() - 1),
                Clamp(m.Cursor.Row, g.Rows().Fixed(), g.Rows().Count() - 1)};
    return m;
}

bool GridClaimsKey(TGridOptions options, int key, bool moveInProgress) {
    const bool rowSelect = options.Contains(goRowSelect);
    switch (key) {
        case gui::VK_UP:
        case gui::VK_DOWN:
        case gui::VK_LEFT:
        case gui::VK_RIGHT:
            return true;
        case gui::VK_TAB:
            return options.Contains(goTabs) && !rowSelect;
        case gui::VK_RETURN:
            return options.Contains(goEditing) && !rowSelect;
        case gui::VK_ESCAPE:
            return moveInProgress;
        default:
            // Keys outside the dialog keys are always the grid's.
            return true;
    }
}

}  // namespace gridcontrol
