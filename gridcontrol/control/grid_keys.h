#pragma once
// The grid's key table as plain arithmetic: for one key-down, where the cursor and the top-left cell go,
// and which keys the grid claims from the window around it. The control carries the answer out.
#include "gridcontrol/control/geometry.h"
#include "gridcontrol/control/grid_types.h"

namespace gridcontrol {

struct KeyMove {
    CellCoord TopLeft;          // clamped to the fixed cells and the largest useful top-left
    CellCoord Cursor;           // clamped to the fixed cells and the last column and row
    bool RepaintAll = false;    // the page keys repaint the whole grid
    bool StartEditing = false;  // F2
};

// The key table for the cursor `cursor` over the layout `g` (its top-left, counts, options and reading
// direction). A key outside the table leaves both positions where they are.
KeyMove GridKeyMove(const Geometry& g, CellCoord cursor, int key, unsigned shift);

// Whether the grid takes the key before the window around it (a dialog's default and cancel buttons, the
// focus chain): arrows always; Tab with goTabs, Enter with goEditing, neither under goRowSelect; Escape
// only while a row or column move is in progress. Keys that are no dialog keys always reach the grid.
bool GridClaimsKey(TGridOptions options, int key, bool moveInProgress);

}  // namespace gridcontrol
