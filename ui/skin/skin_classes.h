#pragma once
// Which keys of the skin file apply to which class of control, and the property each one sets. A control
// is matched by its library class (see platform/gui/library_class.h), the first matching row applying.
#include <QStringList>
#include <string>
#include <vector>

namespace ui {

enum class SkinValueKind { Color, Integer };

struct SkinEntry {
    std::string key;       // after "Form.Component|"
    std::string property;  // the published property it sets
    SkinValueKind kind;
    std::string classDefault;  // the name looked up when the control has no entry of its own; "": none
};

struct SkinClassRow {
    QStringList classes;
    bool derived;  // the row also matches classes derived from the named ones
    std::vector<SkinEntry> entries;
};

const std::vector<SkinClassRow>& SkinClassTable();
// The row for a control's library classes (exact class first, then its ancestors); null when none.
const SkinClassRow* FindSkinRow(const QStringList& libraryClasses);
// True when the control stands in for a form of the class library (the form row matches it).
bool IsLibraryForm(const QStringList& libraryClasses);

}  // namespace ui
