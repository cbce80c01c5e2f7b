/*
 * Checks how an order line's sum is recomputed from quantity, unit price and discount percent in
 * the preview's grid, and which masks the currency mode puts on the amount columns. The fixture
 * builds a fresh view on default number settings. Each case writes row 1 through Line, calls
 * grid::RecalcLine, and reads back the sum cell. The sum cell is preset to "unchanged", so a test
 * can tell a line that was left alone from one written as zero.
 */
#include "grid/line_amounts.h"

#include <gtest/gtest.h>

#include <memory>

#include "grid/smart_data_grid_view.h"
#include "numbers/number_format.h"
#include "numbers/number_settings.h"
#include "platform/gui/application.h"

namespace {

// The preview's grid with one order line; the number settings are restored afterwards.
class LineAmounts : public testing::Test {
  protected:
    // The application must exist before any widget is made. The settings are saved and then reset
    // to a default-constructed value, so every test starts from the same separators and rounding
    // whatever ran before.
    LineAmounts() {
        gui::EnsureApplication();
        saved_ = numbers::Settings();
        numbers::ResetSettings(numbers::NumberSettings{});
        view_ = std::make_unique<TFSmartDataGridView>();
    }
    // The tests write numbers::Settings() directly (FiveRappen, UnitPriceDecimals), so restoring
    // the saved value keeps those changes from leaking into later tests.
    ~LineAmounts() override { numbers::ResetSettings(saved_); }

    TDataGrid& Grid() { return *view_->DataGridOrder; }
    // Column 0 holds the line's marker, which decides whether the row counts as an article line;
    // the default empty marker makes it one.
    void Line(const std::string& quantity, const std::string& price, const std::string& discount,
              const std::string& marker = "") {
        Grid().SetCellText(0, 1, marker);
        Grid().SetCellText(Grid().ColumnIndex("Stueck"), 1, quantity);
        Grid().SetCellText(Grid().ColumnIndex("Einzelbetrag"), 1, price);
        Grid().SetCellText(Grid().ColumnIndex("Rabatt"), 1, discount);
        Grid().SetCellText(Grid().ColumnIndex("SummeBetrag"), 1, "unchanged");
    }
    std::string Sum() { return Grid().GetCellText(Grid().ColumnIndex("SummeBetrag"), 1); }
    // Looks the column up by field name on every call, so a test can read the mask right after
    // ApplyCurrencyMode has replaced it.
    std::string Mask(const char* field) { return Grid().Columns()[Grid().ColumnIndex(field)].DisplayMask(); }

  private:
    numbers::NumberSettings saved_;
    std::unique_ptr<TFSmartDataGridView> view_;
};

}  // namespace

TEST_F(LineAmounts, WorkedExamples) {
    struct Case {
        std::string quantity, price, discount;
        bool fiveRappen;
        int kind;
        std::string expected;
    };
    // Traced for the first three rows: 3 x 9,99 = 29,97, less 10 % = 26,973, which gives 26,97;
    // with five-rappen rounding it goes to the nearest 0,05, giving 26,95. Kind 1 writes 2 x 5 as
    // "10", while kind 0 writes "10,00".
    const Case cases[] = {
        {"3", "9,99", "10", false, 1, "26,97"},
        {"3", "9,99", "10", true, 1, "26,95"},
        {"3", "9,99", "10", true, 0, "26,95"},
        {"2", "5", "", true, 1, "10"},
        {"2", "5", "", true, 0, "10,00"},
        {"", "5", "", true, 1, "0,00"},  // the shortest form "0" is not taken
        {"", "", "", false, 1, "0,00"},
        {"-3", "9,99", "10", false, 1, "-26,97"},
        {"-3", "9,99", "100", false, 1, "0,00"},  // a sum that rounds to zero carries no minus to the host
        {"-1", "0,025", "", true, 0, "-0,05"},    // a negative half goes to the more negative multiple
        {"2 ", "5 ", " 10 ", false, 1, "9,00"},   // blanks around a number keep it a number
        {"   ", "5", "", false, 1, "0,00"},       // blanks alone are an empty cell
    };
    for (const Case& c : cases) {
        // Set per case because the cases alternate between rounding to 0,05 and plain two
        // decimals.
        numbers::Settings().FiveRappen = c.fiveRappen;
        Line(c.quantity, c.price, c.discount);
        grid::RecalcLine(Grid(), "Einzelbetrag", 1, c.kind);
        EXPECT_EQ(Sum(), c.expected) << c.quantity << " x " << c.price << " - " << c.discount << "% five "
                                     << c.fiveRappen << " kind " << c.kind;
    }
}

// A line whose quantity, price or discount the host wrote as something other than a number keeps the sum the
// host sent: reading the text as 0 would write back a sum of 0,00 over a real amount.
TEST_F(LineAmounts, TextThatIsNoNumberKeepsTheSum) {
    const struct {
        std::string quantity, price, discount, notANumber;
    } cases[] = {
        {"1.000", "5", "", "Stueck"},  // with a thousand separator
        {"3", "auf Anfrage", "", "Einzelbetrag"},
        {"2", "1.234,50", "", "Einzelbetrag"},
        {"3", "9,99", "10 %", "Rabatt"},
        {"x", "y", "", "Stueck"},  // the first of them is named
    };
    for (const auto& c : cases) {
        Line(c.quantity, c.price, c.discount);
        grid::RecalcLine(Grid(), "Einzelbetrag", 1, 1);
        EXPECT_EQ(Sum(), "unchanged") << c.quantity << " x " << c.price << " - " << c.discount;
        // Only the first field that fails is named: in the "x", "y" case the quantity is reported,
        // not the price.
        EXPECT_EQ(grid::AmountNotANumber(Grid(), 1), c.notANumber);
    }
    // AmountNotANumber reads the cells as they stand, without a RecalcLine call; with three valid
    // fields it returns an empty name.
    Line("3", "9,99", "");
    EXPECT_EQ(grid::AmountNotANumber(Grid(), 1), "");
}

TEST_F(LineAmounts, OnlyArticleLinesAndTheThreeFieldsCount) {
    struct Case {
        std::string changed, marker;
    };
    // "Steuer" is not one of the three input fields, and "einzelbetrag" shows that the field name
    // is matched case-sensitively. The markers "t" and "\x81" in column 0 make the row something
    // other than an article line, so nothing is written.
    for (Case c :
         {Case{"Steuer", ""}, Case{"einzelbetrag", ""}, Case{"Stueck", "t"}, Case{"Rabatt", "\x81"}}) {
        Line("3", "9,99", "10", c.marker);
        grid::RecalcLine(Grid(), c.changed, 1, 1);
        EXPECT_EQ(Sum(), "unchanged") << c.changed << " " << c.marker;
    }
    Line("3", "9,99", "10", " t");  // a blank first: an article line
    grid::RecalcLine(Grid(), "Stueck", 1, 1);
    EXPECT_EQ(Sum(), "26,97");
}

TEST_F(LineAmounts, SwissSettings) {
    numbers::NumberSettings s;
    s.DecimalSeparator = '.';
    s.ThousandSeparator = '\'';
    s.FiveRappen = true;
    // The quotes around the dot in the suffix drop out of the formatted text, which ends in
    // "SFr.".
    s.CurrencySuffix = " SFr\".\"";
    numbers::ResetSettings(s);
    Line("3", "9.99", "10");
    grid::RecalcLine(Grid(), "Rabatt", 1, 1);
    // Same line as the first worked example, with '.' as the decimal separator: 26,973 rounds to
    // the nearest 0,05, giving 26.95.
    EXPECT_EQ(Sum(), "26.95");
    grid::ApplyCurrencyMode(false, true, Grid());
    EXPECT_EQ(numbers::FormatFloat(Mask("SummeBetrag"), 1234.5L), "1'234.50 SFr.");
}

TEST_F(LineAmounts, CurrencyModeMasks) {
    grid::ApplyCurrencyMode(false, true, Grid());
    const std::string m = ",#############0.00 \x80";
    // The mask has three sections, for positive, negative and zero values; the zero section "#"
    // formats 0 as an empty string.
    EXPECT_EQ(Mask("SummeBetrag"), m + ";-" + m + ";#");
    EXPECT_EQ(Mask("Einzelbetrag"), m + ";-" + m + ";#");
    EXPECT_EQ(numbers::FormatFloat(Mask("SummeBetrag"), 1234.5L), "1.234,50 \x80");
    EXPECT_EQ(numbers::FormatFloat(Mask("SummeBetrag"), 0), "");
    const TColumn& price = Grid().Columns()[Grid().ColumnIndex("Einzelbetrag")];
    EXPECT_EQ(price.Title().Font().color, gui::clBlack);
    EXPECT_EQ(price.EditMask(), "#######.00");
    EXPECT_EQ(price.NumericDigits(), 2);

    // Switching the flags turns the unit price title red and changes the currency text the sum
    // mask appends.
    grid::ApplyCurrencyMode(true, false, Grid());
    EXPECT_EQ(price.Title().Font().color, gui::clRed);
    EXPECT_EQ(numbers::FormatFloat(Mask("SummeBetrag"), 1234.5L), "1.234,50 2W");
}

TEST_F(LineAmounts, UnitPriceDecimals) {
    struct Case {
        int decimals;
        std::string picture, editMask;
        int digits;
    };
    // A setting of 1 gives three decimals, 4 gives four, and 0 keeps two. The edit mask and
    // NumericDigits follow the display picture in every case.
    for (Case c :
         {Case{1, "#############0.000", "#######.000", 3}, Case{4, "#############0.0000", "#######.0000", 4},
          Case{0, "#############0.00", "#######.00", 2}}) {
        numbers::Settings().UnitPriceDecimals = c.decimals;
        grid::ApplyCurrencyMode(false, true, Grid());
        const TColumn& price = Grid().Columns()[Grid().ColumnIndex("Einzelbetrag")];
        std::string m = "," + c.picture + " \x80";
        EXPECT_EQ(price.DisplayMask(), m + ";-" + m + ";#");
        EXPECT_EQ(price.EditMask(), c.editMask);
        EXPECT_EQ(price.NumericDigits(), c.digits);
    }
}
