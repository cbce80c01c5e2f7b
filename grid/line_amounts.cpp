/*
 * Keeps an order line's sum in step with its quantity, unit price and discount, and sets the
 * amount columns' masks for the currency in use. RecalcLine filters on the row and the changed
 * field, and uses AmountNotANumber to leave lines with text amounts untouched. It then parses the
 * three cells with the shared number settings, computes, rounds and writes the formatted sum.
 * ApplyCurrencyMode touches only the unit-price and sum columns, found by field name.
 */
#include "grid/line_amounts.h"

#include "grid/data_grid.h"
#include "numbers/number_format.h"

namespace grid {

void RecalcLine(TDataGrid& grid, const std::string& changed, int row, int kind) {
    if (grid.IsNonArticleRow(row)) return;
    // Any other edited field leaves the sum as it is.
    if (changed != "Rabatt" && changed != "Einzelbetrag" && changed != "Stueck") return;
    // Read as 0, an amount the host wrote as text ("auf Anfrage", "1.000") would turn the sum it sent into
    // 0,00: the line keeps its sum.
    if (!AmountNotANumber(grid, row).empty()) return;
    const numbers::NumberSettings& s = numbers::Settings();
    long double discount = numbers::ParseFloatOrZero(grid.GetCellText(grid.ColumnIndex("Rabatt"), row), s);
    long double quantity = numbers::ParseFloatOrZero(grid.GetCellText(grid.ColumnIndex("Stueck"), row), s);
    long double price = numbers::ParseFloatOrZero(grid.GetCellText(grid.ColumnIndex("Einzelbetrag"), row), s);
    long double base = quantity * price;
    // The discount is a percentage of the base: quantity 2, price 10.00 and discount 15 give base
    // 20 and sum 20 - 0.2 * 15 = 17.
    long double sum = base - (base / 100) * discount;
    if (s.FiveRappen) sum = numbers::RoundTo5Rappen(sum, s);
    std::string text = numbers::FormatFloat("#############0.00", sum, s);
    // For kind 1 the 5-Rappen rounding runs a second time, on the formatted text.
    if (kind == 1 && s.FiveRappen) text = numbers::RoundTextTo5Rappen(text, s);
    grid.SetCellText(grid.ColumnIndex("SummeBetrag"), row, text);
}

std::string AmountNotANumber(const TDataGrid& grid, int row) {
    for (const char* field : {"Stueck", "Einzelbetrag", "Rabatt"})
        if (!numbers::IsAmountText(grid.CellTextView(grid.ColumnIndex(field), row))) return field;
    return std::string();
}

void ApplyCurrencyMode(bool secondCurrency, bool net, TDataGrid& grid) {
    const numbers::NumberSettings& s = numbers::Settings();
    const std::string suffix = secondCurrency ? s.SecondCurrencyLabel : s.CurrencySuffix;
    auto mask = [&](const std::string& picture) {
        std::string m = "," + picture + suffix;
        // Three ';'-separated sections: the picture with the suffix, the same with a leading '-',
        // and '#'.
        return m + ";-" + m + ";#";
    };
    // A UnitPriceDecimals of 1 selects three decimals, 4 selects four, and any other value two;
    // the edit mask and the digit count follow the same choice.
    const char* unitPicture = s.UnitPriceDecimals == 1   ? "#############0.000"
                              : s.UnitPriceDecimals == 4 ? "#############0.0000"
                                                         : "#############0.00";
    const char* editMask = s.UnitPriceDecimals == 1   ? "#######.000"
                           : s.UnitPriceDecimals == 4 ? "#######.0000"
                                                      : "#######.00";
    const int digits = s.UnitPriceDecimals == 1 ? 3 : s.UnitPriceDecimals == 4 ? 4 : 2;
    TDataGridColumns& columns = grid.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        TColumn& c = columns[i];
        const std::string name = c.FieldName();
        if (SameFieldName(name, "Einzelbetrag")) {
            gui::Font f = c.Title().Font();
            // The price title is black in net mode and red otherwise.
            f.color = net ? gui::clBlack : gui::clRed;
            c.Title().SetFont(f);
            c.SetDisplayMask(mask(unitPicture));
            c.SetNumericDigits(digits);
            c.SetEditMask(editMask);
        } else if (SameFieldName(name, "SummeBetrag")) {
            c.SetDisplayMask(mask("#############0.00"));
        }
    }
}

}  // namespace grid
