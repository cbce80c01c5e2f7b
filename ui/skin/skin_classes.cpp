/*
 * Builds, once, a table that ties library class names to the skin keys each class reads, and to
 * the property and value kind each key sets. FindSkinRow walks the rows in table order and returns
 * the first one that Matches the control's class list, so an earlier row shadows any later row
 * that would also match. IsLibraryForm applies the same test to the first row alone.
 */
#include "ui/skin/skin_classes.h"

namespace ui {

namespace {

constexpr SkinValueKind kColor = SkinValueKind::Color;
constexpr SkinValueKind kInteger = SkinValueKind::Integer;

// Rows 11 and 12: the flat buttons, each kind with class defaults of its own name.
std::vector<SkinEntry> FlatButtonEntries(const std::string& kind) {
    // Ten entries for each kind: Visible, which has no class default, then six colour keys and
    // three integer keys. For kind "TFlatButton" the key "ColorDown" falls back to
    // "TFlatButton_ColorDown".
    std::vector<SkinEntry> entries{{"Visible", "Visible", kInteger, ""}};
    for (const char* key :
         {"Color", "ColorDown", "ColorFocused", "ColorBorder", "ColorHighLight", "ColorShadow"})
        entries.push_back({key, key, kColor, kind + "_" + key});
    // This is the one entry where key and property differ: the file key is "ROUND" and the
    // property set is "Round".
    entries.push_back({"ROUND", "Round", kInteger, kind + "_ROUND"});
    entries.push_back({"Margin", "Margin", kInteger, kind + "_Margin"});
    entries.push_back({"Spacing", "Spacing", kInteger, kind + "_Spacing"});
    return entries;
}

std::vector<SkinClassRow> BuildTable() {
    // Row order matters. The form row must stay first for IsLibraryForm, and the derived
    // popup-menu row is only tried after every row above it. The grid row looks up its class
    // defaults under "TI_DBGrid_" names, not under its own class name.
    return {
        {{"TForm"}, true, {{"Color", "Color", kColor, "Form_Color"}}},
        {{"TI_CustomChoiceEdit", "TI_FloatEdit", "TDCCustomComboBox", "TDCComboBox", "TDCCustomChoiceEdit"},
         false,
         {{"DrawStyle", "DrawStyle", kInteger, "TDCCustomChoiceEdit_DrawStyle"},
          {"Visible", "Visible", kInteger, ""},
          {"Color", "Color", kColor, "TDCCustomChoiceEdit_Color"}}},
        {{"TPageControl"}, false, {{"Visible", "Visible", kInteger, ""}}},
        {{"TStringGrid"}, false, {{"Color", "Color", kColor, "TStringGrid_Color"}}},
        {{"TScrollBox"}, false, {{"Color", "Color", kColor, "TScrollBox_Color"}}},
        {{"TRichEditWithLinks"}, false, {{"Color", "Color", kColor, "TRichEditWithLinks_Color"}}},
        {{"TPanel"},
         false,
         {{"BevelInner", "BevelInner", kInteger, "TPanel_BevelInner"},
          {"BevelOuter", "BevelOuter", kInteger, "TPanel_BevelOuter"},
          {"Visible", "Visible", kInteger, ""},
          {"Color", "Color", kColor, "TPanel_Color"}}},
        {{"THTMLabel"}, false, {{"Color", "Color", kColor, "THTMLabel_Color"}}},
        {{"TAdvStringGrid"},
         false,
         {{"Color", "Color", kColor, "TI_DBGrid_Color"},
          {"FixedColor", "FixedColor", kColor, "TI_DBGrid_FixedColor"},
          {"BorderStyle", "BorderStyle", kInteger, "TI_DBGrid_BorderStyle"}}},
        {{"TFlatPanel"},
         false,
         {{"Visible", "Visible", kInteger, ""},
          {"Color", "Color", kColor, "TFlatPanel_Color"},
          {"ColorHighLight", "ColorHighLight", kColor, "TFlatPanel_ColorHighLight"},
          {"ColorShadow", "ColorShadow", kColor, "TFlatPanel_ColorShadow"}}},
        {{"TFlatButton"}, false, FlatButtonEntries("TFlatButton")},
        {{"TFlatSpeedButton"}, false, FlatButtonEntries("TFlatSpeedButton")},
        {{"ToxPopupMenu"},
         true,
         {{"Color", "Color", kColor, "MENUPOP_Color"},
          {"FirstColor", "FirstColor", kColor, "MENUPOP_FirstColor"}}},
        {{"ToxMenu"},
         false,
         {{"Color", "Color", kColor, "MENU_Color"}, {"FirstColor", "FirstColor", kColor, "MENU_FirstColor"}}},
    };
}

// The list holds the exact class first, then its ancestors. A row that is not derived looks only
// at the exact class, so {"TMyPanel", "TPanel"} misses the TPanel row. A derived row accepts any
// entry, so {"TMainForm", "TForm"} hits the TForm row. An empty list matches nothing.
bool Matches(const SkinClassRow& row, const QStringList& classes) {
    if (classes.isEmpty()) return false;
    if (!row.derived) return row.classes.contains(classes.front());
    for (const QString& c : classes)
        if (row.classes.contains(c)) return true;
    return false;
}

}  // namespace

const std::vector<SkinClassRow>& SkinClassTable() {
    // Built on the first call and kept for the life of the process; the function-local static
    // makes that first build thread-safe.
    static const std::vector<SkinClassRow> table = BuildTable();
    return table;
}

const SkinClassRow* FindSkinRow(const QStringList& libraryClasses) {
    for (const SkinClassRow& row : SkinClassTable())
        if (Matches(row, libraryClasses)) return &row;
    return nullptr;
}

bool IsLibraryForm(const QStringList& libraryClasses) {
    // Tests only the first row, which BuildTable makes the TForm row; the table is never empty, so
    // front() is defined.
    return Matches(SkinClassTable().front(), libraryClasses);
}

}  // namespace ui
