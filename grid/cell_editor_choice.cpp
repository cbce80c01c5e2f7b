/*
 * Chooses an editor in fixed steps. ChooseCellEditor returns the empty choice (Kind None) when
 * editing is blocked or there is no column, and the second-line editor when the second line is
 * edited. Otherwise ByFormat picks the editor from the column format, and ApplyRowLook then sets
 * colour, bold and read-only by row kind. EditorStartText decides the opening text separately and
 * shares IsNonArticleKind, so non-article rows open with their raw text.
 */
#include "grid/cell_editor_choice.h"

#include "numbers/number_format.h"

namespace grid {

namespace {

const std::string kCommentRow = "\x81";

CellEditorChoice SecondLine(const CellSituation& s) {
    CellEditorChoice c;
    c.Kind = CellEditorKind::SecondLine;
    // The second-line editor ignores the column's read-only flag and the row kind; only
    // SecondReadOnly or the read-only mode lock it.
    c.ReadOnly = s.SecondReadOnly || s.ReadOnlyMode;
    c.Hint = "F8, F2 bearbeiten";
    return c;
}

CellEditorChoice ByFormat(const CellSituation& s) {
    CellEditorChoice c;
    // Non-article rows always get the text editor, even in number, lookup or pick-list columns.
    if (IsNonArticleKind(s.RowKind)) {
        c.Kind = CellEditorKind::Text;
        c.Hint = "Beliebige Daten";
        return c;
    }
    switch (s.Format) {
        case cfNumber:
            c.Kind = CellEditorKind::Numeric;
            c.ButtonExist = s.ButtonExists;
            // A deInteger column allows 4 typed characters; every other numeric kind allows 9.
            c.MaxLength = s.NumericKind == deInteger ? 4 : 9;
            c.Hint = "Numerische Daten";
            break;
        case cfdblocate:
            c.Kind = CellEditorKind::Lookup;
            c.ButtonExist = true;
            c.Hint = "F2 F3";
            break;
        case cfcombo:
            c.Kind = CellEditorKind::PickList;
            c.ButtonExist = true;
            c.Editable = !s.ButtonExists;
            c.Hint = "F2";
            break;
        default:
            c.Kind = CellEditorKind::Text;
            c.Hint = "Beliebige Daten";
            break;
    }
    return c;
}

// The looks and the read-only rule that every editor but the second-line one shares.
void ApplyRowLook(const CellSituation& s, CellEditorChoice& c) {
    const std::string& k = s.RowKind;
    c.Bold = k == "t" || k == "-" || k == kCommentRow;
    if (k == "t") c.TextColor = gui::clRed;
    if (k == "a") c.TextColor = gui::clGray;
    if (k == kCommentRow) c.TextColor = gui::clBlue;
    const bool rowOverrides = k == "-" || k == "a" || k == kCommentRow;
    // ApplyRowLook sets ReadOnly after ByFormat, so this assignment decides it. Rows "-", "a" and
    // byte 0x81 stay editable in a read-only column, while "t" rows do not; the read-only mode
    // locks every row.
    c.ReadOnly = (s.ColumnReadOnly && !rowOverrides) || s.ReadOnlyMode;
}

}  // namespace

bool IsNonArticleKind(const std::string& rowKind) {
    return rowKind == "-" || rowKind == "t" || rowKind == "a" || rowKind == kCommentRow;
}

CellEditorChoice ChooseCellEditor(const CellSituation& s) {
    if (s.EditingBlocked || !s.HasColumn) return {};
    if (s.SecondLineEdit) return SecondLine(s);
    CellEditorChoice c = ByFormat(s);
    ApplyRowLook(s, c);
    return c;
}

}  // namespace grid

namespace grid {

std::string EditorStartText(const CellSituation& s, const std::string& editMask,
                            const std::string& cellText) {
    // For example, "abc" in a deFloat article cell opens as 0 in the edit mask, or in the general
    // form when the mask is empty; a deInteger cell opens as "abc".
    if (s.SecondLineEdit || s.Format != cfNumber || IsNonArticleKind(s.RowKind) || s.NumericKind == deInteger)
        return cellText;
    const long double value = numbers::ParseFloatOrZero(cellText);
    return editMask.empty() ? numbers::FloatToStrGeneral(value) : numbers::FormatFloat(editMask, value);
}

}  // namespace grid
