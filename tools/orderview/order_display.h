#pragma once
// The order shown in the module's own view, with the grid set up as the function window sets it up:
// second lines on, the module's number settings, the currency display of the order's parameters.
#include <string>
#include <vector>

#include "tools/orderview/order_input.h"

class TDataGrid;
class TFSmartDataGridView;

namespace orderview {

// Loads the lines into the view's grid. Without `edit` the grid keeps the view's read-only set-up; with
// it, read-only mode is lifted so that editing and row operations work as in an editable order grid.
// False when the grid could not read all of the lines (the rows read so far stay).
bool ShowOrder(TFSmartDataGridView& view, const OrderInput& input, bool edit);

// What a host may add to the view's columns, which the module's design leaves without: the units the
// "Einheit" pick-list offers, and the calculator button of the amount columns "Stueck" and "Einzelbetrag".
void OfferUnits(TDataGrid& grid, const std::vector<std::string>& units);
void OfferCalculator(TDataGrid& grid);

}  // namespace orderview
