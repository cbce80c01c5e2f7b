/*
 * Binds the find bar to rows_ and decides each match with rows_.RowContains on the term.
 */
#include "grid/order_line_finder.h"

namespace grid {

OrderLineFinder::OrderLineFinder(TDataGrid& grid, QWidget* parent)
    : gridcontrol::TFFindInterface(parent), rows_(grid) {
    SetDataSet(&rows_);
}

bool OrderLineFinder::RecordMatches() {
    return rows_.RowContains(Term());
}

}  // namespace grid
