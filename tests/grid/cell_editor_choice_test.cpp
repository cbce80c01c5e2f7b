/*
 * Checks ChooseCellEditor, which turns a CellSituation of row kind, column format, read-only
 * flags, button and numeric kind into an editor choice, and EditorStartText, which gives the text
 * an editor opens with. A table pairs row kinds with formats, and the other tests set single
 * fields on a default situation, resetting it with s = {} between checks.
 */
#include "grid/cell_editor_choice.h"

#include <gtest/gtest.h>

#include "numbers/number_settings.h"

namespace {

using grid::CellEditorKind;

// Names the kind so a failed comparison prints words; every value outside the five named cases,
// None among them, reads as none.
const char* KindName(CellEditorKind k) {
    switch (k) {
        case CellEditorKind::SecondLine:
            return "second line";
        case CellEditorKind::Text:
            return "text";
        case CellEditorKind::Numeric:
            return "numeric";
        case CellEditorKind::Lookup:
            return "lookup";
        case CellEditorKind::PickList:
            return "pick-list";
        default:
            return "none";
    }
}

}  // namespace

// Each row kind against each column format: the editor, its read-only flag, text colour, bold, hint.
TEST(ChooseCellEditor, SelectionTable) {
    struct Case {
        const char* rowKind;
        TColumnFormat format;
        bool columnReadOnly;
        bool buttonExists;
        CellEditorKind kind;
        bool readOnly;
        gui::TColor color;
        bool bold;
        const char* hint;
    };
    const gui::TColor text = gui::clWindowText;
    // Row kinds t, a, - and \x81 always get a text editor with the free-data hint whatever the
    // format; only t stays read-only over a read-only column, and an unknown kind x acts like a
    // plain row.
    const Case cases[] = {
        {"", cfString, false, true, CellEditorKind::Text, false, text, false, "Beliebige Daten"},
        {"", cfNumber, false, false, CellEditorKind::Numeric, false, text, false, "Numerische Daten"},
        {"", cfdblocate, false, true, CellEditorKind::Lookup, false, text, false, "F2 F3"},
        {"", cfcombo, false, true, CellEditorKind::PickList, false, text, false, "F2"},
        {"", cfDate, false, true, CellEditorKind::Text, false, text, false, "Beliebige Daten"},
        {"", cfNumber, true, false, CellEditorKind::Numeric, true, text, false, "Numerische Daten"},
        {"t", cfNumber, false, true, CellEditorKind::Text, false, gui::clRed, true, "Beliebige Daten"},
        {"t", cfcombo, true, true, CellEditorKind::Text, true, gui::clRed, true, "Beliebige Daten"},
        {"a", cfNumber, true, true, CellEditorKind::Text, false, gui::clGray, false, "Beliebige Daten"},
        {"-", cfdblocate, true, true, CellEditorKind::Text, false, text, true, "Beliebige Daten"},
        {"\x81", cfcombo, true, true, CellEditorKind::Text, false, gui::clBlue, true, "Beliebige Daten"},
        {"x", cfcombo, false, true, CellEditorKind::PickList, false, text, false, "F2"},
    };
    for (const Case& c : cases) {
        grid::CellSituation s;
        s.RowKind = c.rowKind;
        s.Format = c.format;
        s.ColumnReadOnly = c.columnReadOnly;
        s.ButtonExists = c.buttonExists;
        const grid::CellEditorChoice e = grid::ChooseCellEditor(s);
        const std::string where = std::string("row \"") + c.rowKind + "\" format " + std::to_string(c.format);
        EXPECT_STREQ(KindName(e.Kind), KindName(c.kind)) << where;
        EXPECT_EQ(e.ReadOnly, c.readOnly) << where;
        EXPECT_EQ(e.TextColor, c.color) << where;
        EXPECT_EQ(e.Bold, c.bold) << where;
        EXPECT_EQ(e.Hint, c.hint) << where;
    }
}

// A combo with a button is pick-only and without one it is editable, and it reports a button
// either way; lookup columns always have one, number columns never do, and a number editor takes 9
// characters, or 4 for integers.
TEST(ChooseCellEditor, ButtonsEditableAndLengths) {
    grid::CellSituation s;
    s.Format = cfcombo;
    s.ButtonExists = true;
    EXPECT_FALSE(grid::ChooseCellEditor(s).Editable);
    s.ButtonExists = false;
    EXPECT_TRUE(grid::ChooseCellEditor(s).Editable);
    EXPECT_TRUE(grid::ChooseCellEditor(s).ButtonExist);
    s.Format = cfNumber;
    EXPECT_FALSE(grid::ChooseCellEditor(s).ButtonExist);
    EXPECT_EQ(grid::ChooseCellEditor(s).MaxLength, 9);
    s.NumericKind = deInteger;
    EXPECT_EQ(grid::ChooseCellEditor(s).MaxLength, 4);
    s.Format = cfdblocate;
    s.ButtonExists = false;
    EXPECT_TRUE(grid::ChooseCellEditor(s).ButtonExist);
}

TEST(ChooseCellEditor, ReadOnlyModeSecondLineAndNoEditor) {
    grid::CellSituation s;
    // Read-only mode makes even an a row read-only, although over a read-only column alone it
    // stays editable.
    s.RowKind = "a";
    s.ReadOnlyMode = true;
    EXPECT_TRUE(grid::ChooseCellEditor(s).ReadOnly);
    s = {};
    // A second-line editor ignores the column's read-only flag; only SecondReadOnly makes it
    // read-only.
    s.SecondLineEdit = true;
    s.ColumnReadOnly = true;
    grid::CellEditorChoice second = grid::ChooseCellEditor(s);
    EXPECT_EQ(second.Kind, CellEditorKind::SecondLine);
    EXPECT_FALSE(second.ReadOnly);
    EXPECT_EQ(second.Hint, "F8, F2 bearbeiten");
    s.SecondReadOnly = true;
    EXPECT_TRUE(grid::ChooseCellEditor(s).ReadOnly);
    s = {};
    // Blocked editing and a situation without a column both give no editor at all.
    s.EditingBlocked = true;
    EXPECT_EQ(grid::ChooseCellEditor(s).Kind, CellEditorKind::None);
    s = {};
    s.HasColumn = false;
    EXPECT_EQ(grid::ChooseCellEditor(s).Kind, CellEditorKind::None);
}

TEST(EditorStartText, NumberCellsShowTheirValueInTheEditMask) {
    numbers::ResetSettings(numbers::NumberSettings{});
    grid::CellSituation s;
    s.Format = cfNumber;
    // With a mask, a number is shown in it, so 12,5 becomes 12,50; a text without a number comes
    // out as the mask's ,00, and without a mask trailing zeros go, so 7,50 becomes 7,5.
    EXPECT_EQ(grid::EditorStartText(s, "#######.00", "12,5"), "12,50");
    EXPECT_EQ(grid::EditorStartText(s, "#######.00", "abc"), ",00");
    EXPECT_EQ(grid::EditorStartText(s, "0.###", "3"), "3");
    EXPECT_EQ(grid::EditorStartText(s, "", "7,50"), "7,5");
    s.NumericKind = deInteger;
    // Integer cells, sum rows and string columns start with the text unchanged.
    EXPECT_EQ(grid::EditorStartText(s, "#######.00", "12,5"), "12,5");
    s.NumericKind = deCurrency;
    s.RowKind = "t";
    EXPECT_EQ(grid::EditorStartText(s, "#######.00", "12,5"), "12,5");
    s.RowKind = "";
    s.Format = cfString;
    EXPECT_EQ(grid::EditorStartText(s, "#######.00", "12,5"), "12,5");
}
