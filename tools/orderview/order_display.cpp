/*
 * Fills the view's grid from an OrderInput and lets a host extend its columns. ShowOrder loads the
 * lines and then applies the currency display, the editing options and the view's layout, in that
 * order.
 */
#include "tools/orderview/order_display.h"

#include "grid/data_grid.h"
#include "grid/line_amounts.h"
#include "grid/smart_data_grid_view.h"
#include "platform/core/stream.h"

namespace orderview {

bool ShowOrder(TFSmartDataGridView& view, const OrderInput& input, bool edit) {
    TDataGrid& grid = *view.DataGridOrder;
    grid.SetUseSecondLine(true);
    core::MemoryStream stream(input.lines);
    grid.BeginUpdate();
    bool complete = false;
    try {
        complete = grid.LoadFromStream(stream);
    } catch (...) {
        // The update bracket is closed before the exception goes on, so a failed load does not
        // leave the grid in update mode.
        grid.EndUpdate(false);
        throw;
    }
    grid.EndUpdate(false);
    grid::ApplyCurrencyMode(input.secondCurrency, input.net, grid);
    if (edit) {
        grid.SetReadOnlyMode(false);
        // The list replaces the whole option set. It adds editing and row and column moving to the
        // lines and sizing.
        grid.SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSizing,
                                     goColSizing, goRowMoving, goColMoving, goEditing});
    }
    view.FormResize();
    return complete;
}

void OfferUnits(TDataGrid& grid, const std::vector<std::string>& units) {
    // A grid without the named column is left unchanged; OfferCalculator skips each missing column
    // the same way.
    const int col = grid.ColumnIndex("Einheit");
    if (col >= 0) grid.Columns()[col].PickList = units;
}

void OfferCalculator(TDataGrid& grid) {
    for (const char* name : {"Stueck", "Einzelbetrag"})
        if (const int col = grid.ColumnIndex(name); col >= 0) grid.Columns()[col].ButtonExists = true;
}

}  // namespace orderview
