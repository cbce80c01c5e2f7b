#pragma once
// Line arithmetic of the order: the sum of one line from quantity, unit price and discount, and the
// currency display of the amount columns.
#include <string>

class TDataGrid;

namespace grid {

// Recomputes "SummeBetrag" of an article row when `changed` is "Rabatt", "Einzelbetrag" or "Stueck"
// (exact case). kind 1: the order's own currency; 0: the second currency.
// A line whose "Stueck", "Einzelbetrag" or "Rabatt" holds a text that is no number keeps its sum.
void RecalcLine(TDataGrid& grid, const std::string& changed, int row, int kind);

// The first of "Stueck", "Einzelbetrag" and "Rabatt" whose text in the row is no number (an empty cell
// counts as 0), or empty when all three are.
std::string AmountNotANumber(const TDataGrid& grid, int row);

// Masks, digits and title colour of the amount columns for the order's currency and price mode.
void ApplyCurrencyMode(bool secondCurrency, bool net, TDataGrid& grid);

}  // namespace grid
