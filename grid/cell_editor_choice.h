#pragma once
// Which in-place editor the order-line grid opens for a cell, and with which settings: by the row's kind
// and the column's format. A plain function of the cell's situation, so the whole table can be checked
// without a window.
#include <string>

#include "grid/column.h"
#include "platform/gui/color.h"

namespace grid {

enum class CellEditorKind { None, SecondLine, Text, Numeric, Lookup, PickList };

struct CellSituation {
    bool EditingBlocked = false;  // the grid's editing is blocked, or it has no columns
    bool HasColumn = true;        // the cursor column has a column definition
    bool SecondLineEdit = false;
    bool SecondReadOnly = false;
    bool ReadOnlyMode = false;
    std::string RowKind;  // "" for an article row, "t", "a", "-", byte 0x81
    TColumnFormat Format = cfString;
    bool ColumnReadOnly = false;
    bool ButtonExists = true;
    TEditDataType_ NumericKind = deCurrency;
};

struct CellEditorChoice {
    CellEditorKind Kind = CellEditorKind::None;
    bool ReadOnly = false;
    gui::TColor TextColor = gui::clWindowText;
    bool Bold = false;
    std::string Hint;  // shown only while the editor is not read-only
    bool ButtonExist = false;
    bool Editable = false;  // the pick-list: free text exactly when its column has no button
    int MaxLength = 0;      // the numeric editor: the most characters the user may type
};

CellEditorChoice ChooseCellEditor(const CellSituation& s);

// The row kinds that are no article rows: "-", "t", "a" and byte 0x81.
bool IsNonArticleKind(const std::string& rowKind);

}  // namespace grid

namespace grid {

// The text an editor opens with: a number cell of an article row (deFloat, deCurrency) shows its value in
// the column's edit mask (a text that is no number as 0); every other cell its text unchanged.
std::string EditorStartText(const CellSituation& s, const std::string& editMask, const std::string& cellText);

}  // namespace grid
