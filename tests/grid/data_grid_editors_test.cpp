// The order-line grid chooses and sets up its in-place editors: the editor class per cell, its looks,
// its read-only flag and hint, and the text it opens with.
#include <gtest/gtest.h>

#include <QApplication>

#include "grid/data_grid.h"
#include "gridcontrol/editors/edit_types.h"
#include "gridcontrol/editors/ti_inplace_choice_edit.h"
#include "gridcontrol/editors/ti_inplace_combo_edit.h"
#include "gridcontrol/editors/ti_inplace_float_edit.h"
#include "gridcontrol/editors/ti_inplace_grid_edit.h"
#include "gridcontrol/editors/ti_inplace_second_edit.h"
#include "numbers/number_settings.h"
#include "platform/gui/application.h"
#include "platform/gui/color.h"

namespace {

// Columns as the order view has them: marker, quantity, unit, description, article, unit price.
// The application comes before the grid.
struct WithApplication {
    // OrderGrid lists this as a base, and bases are built before members, so the application
    // exists before the grid member is constructed.
    WithApplication() { gui::EnsureApplication(); }
};

class OrderGrid : public testing::Test, WithApplication {
  protected:
    // Number settings go back to their defaults before each test, so the formatted texts checked
    // below do not depend on what another test set.
    void SetUp() override {
        numbers::ResetSettings(numbers::NumberSettings{});
        grid.resize(600, 200);
        grid.SetColCount(6);
        grid.SetRowCount(4);
        TColumn& stueck = grid.Columns()[1];
        stueck.SetFieldName("Stueck");
        stueck.SetFormat(cfNumber);
        stueck.SetNumericDigits(3);
        stueck.SetNumericPrecision(10);
        stueck.SetEditMask("0.###");
        stueck.SetAlignment(taRightJustify);
        // Turning the button off here is what leaves the quantity editor without one, while the
        // unit column keeps its button and so gets a list-only combo.
        stueck.ButtonExists = false;
        TColumn& unit = grid.Columns()[2];
        unit.SetFieldName("Einheit");
        unit.SetFormat(cfcombo);
        unit.PickList = {"Stk", "m", "Std"};
        grid.Columns()[3].SetFieldName("Bezeichnung1");
        grid.Columns()[4].SetFormat(cfdblocate);
        TColumn& price = grid.Columns()[5];
        price.SetFieldName("Einzelbetrag");
        price.SetFormat(cfNumber);
        price.SetEditMask("#######.00");
        price.SetReadOnly(true);
        // Row 1 is an ordinary line with quantity, unit and price filled in; the 't' in row 2's
        // marker column makes that row a title row.
        grid.SetCellText(1, 1, "12,5");
        grid.SetCellText(2, 1, "m");
        grid.SetCellText(5, 1, "3");
        grid.SetCellText(0, 2, "t");
        grid.SetCellText(3, 2, "Titel");
        grid.show();
    }
    // Moves the cursor to the cell and opens its editor; the result may be null, which As passes
    // on.
    gridcontrol::CellEditor* Open(int col, int row) {
        grid.MoveCursor(false, col, row, true, true);
        grid.ShowEditor();
        return grid.ActiveEditor();
    }
    TDataGrid grid;
};

template <typename E>
E* As(gridcontrol::CellEditor* editor) {
    // A null editor, or an editor of another class, gives null, so the ASSERT_TRUE that follows
    // fails the test instead of crashing it.
    return editor ? dynamic_cast<E*>(editor) : nullptr;
}

}  // namespace

TEST_F(OrderGrid, EachCellGetsTheEditorOfItsRowKindAndColumn) {
    auto* quantity = As<gridcontrol::TI_InplaceFloatEdit>(Open(1, 1));
    ASSERT_TRUE(quantity);
    EXPECT_EQ(quantity->text(), "12,5");
    EXPECT_EQ(quantity->Kind(), deCurrency);
    EXPECT_EQ(quantity->Digits(), 3);
    EXPECT_EQ(quantity->TypingMaxLength(), 9);
    EXPECT_FALSE(quantity->Button());  // the column has no button
    EXPECT_EQ(quantity->Alignment(), gridcontrol::eaRightJustify);
    EXPECT_EQ(quantity->toolTip(), "Numerische Daten");
    EXPECT_TRUE(quantity->Typed());  // reformats only when left
    EXPECT_EQ(quantity->palette().color(QPalette::Base), gui::ToQColor(gridcontrol::kInplaceEditorColor));

    auto* unit = As<gridcontrol::TI_InplaceComboEdit>(Open(2, 1));
    ASSERT_TRUE(unit);
    EXPECT_FALSE(unit->Editable());  // the column has a button: list only
    // The cell holds "m", which is the second entry of {"Stk", "m", "Std"}, so the combo opens on
    // index 1.
    EXPECT_EQ(unit->ItemIndex(), 1);
    EXPECT_EQ(unit->toolTip(), "F2");
    EXPECT_EQ(unit->Items().size(), 3);

    auto* text = As<gridcontrol::TI_InplaceChoiceEdit>(Open(3, 1));
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->Button());
    EXPECT_EQ(text->toolTip(), "Beliebige Daten");

    auto* lookup = As<gridcontrol::TI_InplaceGridEdit>(Open(4, 1));
    ASSERT_TRUE(lookup);
    ASSERT_TRUE(lookup->Button());
    EXPECT_EQ(lookup->ButtonChoiceStyle(), gridcontrol::btsEllipsis);
    EXPECT_EQ(lookup->toolTip(), "F2 F3");

    auto* price = As<gridcontrol::TI_InplaceFloatEdit>(Open(5, 1));
    ASSERT_TRUE(price);
    // The cell holds "3" and the editor opens with "3,00": two decimals from the mask
    // "#######.00", with the comma as decimal separator under the default settings.
    EXPECT_EQ(price->text(), "3,00");
    EXPECT_TRUE(price->isReadOnly());
    EXPECT_EQ(price->toolTip(), "");  // no hint while read-only
}

TEST_F(OrderGrid, ATitleRowEditsAsRedBoldText) {
    auto* title = As<gridcontrol::TI_InplaceChoiceEdit>(Open(1, 2));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->palette().color(QPalette::Text), gui::ToQColor(gui::clRed));
    EXPECT_TRUE(title->font().bold());
    // The title row changes only how its editor looks; the description still opens with the cell's
    // text as it is.
    EXPECT_EQ(Open(3, 2)->EditorText(), "Titel");
}

TEST_F(OrderGrid, ThePreviousEditorIsParked) {
    // The test keeps this pointer across the next Open and relies on the grid keeping the first
    // editor widget alive, only hidden and moved off-screen.
    QWidget* first = Open(1, 1)->EditorWidget();
    Open(2, 1);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->x(), -1000);
    EXPECT_EQ(first->height(), 0);
}

TEST_F(OrderGrid, TheSecondLineEditorShowsTheRowsSecondText) {
    grid.SetUseSecondLine(true);
    // Column -2 addresses the row's second text; its CR LF comes out of the memo as a single line
    // feed.
    grid.SetCellText(-2, 1, "Zeile 1\r\nZeile 2");
    grid.MoveCursor(false, 3, 1, true, true);
    // The flag is set after the cursor move and before ShowEditor, so the editor that ShowEditor
    // opens is the second-line memo.
    grid.SecondLineEdit = true;
    grid.ShowEditor();
    auto* memo = As<gridcontrol::TI_InplaceSecondEdit>(grid.ActiveEditor());
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->toPlainText(), "Zeile 1\nZeile 2");
    EXPECT_EQ(memo->toolTip(), "F8, F2 bearbeiten");
}

TEST_F(OrderGrid, ReadOnlyModeGivesReadOnlyEditorsWithoutHint) {
    grid.SetReadOnlyMode(true);
    // Editing stays switched on, so an editor still opens; read-only mode alone makes it read-only
    // and leaves it without a hint.
    grid.SetOptions(TGridOptions(grid.Options()).Include(goEditing));
    auto* quantity = As<gridcontrol::TI_InplaceFloatEdit>(Open(1, 1));
    ASSERT_TRUE(quantity);
    EXPECT_TRUE(quantity->isReadOnly());
    EXPECT_EQ(quantity->toolTip(), "");
}

TEST_F(OrderGrid, TheLookupEditorHandsItsTextOver) {
    std::string handed;
    // Only the text is recorded; the other arguments of the hand-over are ignored.
    grid.OnExternalDBGridEditor = [&](std::string& text, const std::string&, int, int, QPoint,
                                      const std::function<void(int, int, void*)>&, void*) { handed = text; };
    grid.SetCellText(4, 1, "A-100");
    auto* lookup = As<gridcontrol::TI_InplaceGridEdit>(Open(4, 1));
    ASSERT_TRUE(lookup);
    lookup->Button()->click();
    // Anything the click queued runs here before the handed text is checked.
    QApplication::processEvents();
    EXPECT_EQ(handed, "A-100");
}
