#include "ui/skin/color_wrapper.h"

#include <QWidget>
#include <filesystem>

#include "platform/core/paths.h"
#include "platform/core/safe_file.h"
#include "platform/gui/form.h"
#include "platform/gui/library_class.h"
#include "platform/gui/registry.h"
#include "platform/gui/text.h"
#include "ui/skin/skin_classes.h"

namespace ui {

namespace {

std::string NameOf(const QObject* object) {
    return gui::FromQString(object->objectName());
}

// A control of the form is a widget that stands in for a class of the library. Qt's own inner widgets
// (viewports, scroll-bar containers, tab stacks, scroll buttons) are none; the walk passes through them.
bool IsControl(const QObject* object) {
    return !gui::LibraryClasses(object).isEmpty();
}

// The controls directly below `parent`, seen through Qt's inner widgets, in creation order.
std::vector<QWidget*> Controls(const QObject* parent) {
    std::vector<QWidget*> out;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget) continue;
        if (IsControl(widget)) {
            out.push_back(widget);
        } else {
            for (QWidget* inner : Controls(widget)) out.push_back(inner);
        }
    }
    return out;
}

void SetOrdinal(QObject* control, const std::string& property, qint64 value) {
    const char* name = property.c_str();
    if (control->metaObject()->indexOfProperty(name) >= 0) {
        gui::SetPublishedProperty(control, name, QVariant::fromValue(value));
        return;
    }
    // Every control of the library has Visible; Qt calls it "visible".
    if (property == "Visible")
        if (auto* widget = qobject_cast<QWidget*>(control)) widget->setVisible(value != 0);
}

// True when the text is a valid value of the entry's kind (and then the property is set).
bool ApplyValue(QObject* control, const SkinEntry& entry, const std::string& text) {
    if (entry.kind == SkinValueKind::Color) {
        auto color = ParseSkinColor(text);
        if (!color) return false;
        SetOrdinal(control, entry.property, *color);
        return true;
    }
    auto integer = ParseSkinInteger(text);
    if (!integer) return false;
    SetOrdinal(control, entry.property, *integer);
    return true;
}

// ownName: the name the control's own entries start with ("Form" or "Form.Control").
void ApplyTable(QObject* control, const std::string& ownName, const SkinFile& skin) {
    const SkinClassRow* row = FindSkinRow(gui::LibraryClasses(control));
    if (!row) return;
    for (const SkinEntry& entry : row->entries) {
        auto own = skin.Value(ownName + "|" + entry.key);
        if (own && ApplyValue(control, entry, *own)) continue;
        if (entry.classDefault.empty()) continue;
        if (auto fallback = skin.Value(entry.classDefault)) ApplyValue(control, entry, *fallback);
    }
}

// Depth first. An error on one control ends the walk of its remaining siblings; the level above goes on.
void Walk(const QObject* parent, const std::string& prefix, const SkinFile& skin) {
    try {
        for (QWidget* control : Controls(parent)) {
            ApplyTable(control, prefix + NameOf(control), skin);
            Walk(control, prefix, skin);
        }
    } catch (...) {
    }
}

void CollectNames(const QObject* parent, std::vector<std::string>& names) {
    for (QWidget* control : Controls(parent)) {
        names.push_back(NameOf(control));
        CollectNames(control, names);
    }
}

void WriteDump(QWidget* form, const std::string& dumpDir) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path dir = fs::path(dumpDir) / "DEBUGSKIN";
    fs::create_directories(dir, error);
    std::string text;
    for (const std::string& line : SkinNameList(form)) text += line + "\r\n";
    // The dump folder sits beside the host, where other users may plant a name: never written through.
    core::SaveFileSafely((dir / (NameOf(form) + "-DEBUG.DAT")).string(), text);
}

}  // namespace

std::vector<std::string> SkinNameList(QWidget* form) {
    std::vector<std::string> names{NameOf(form) + "."};
    CollectNames(form, names);
    return names;
}

void ApplySkin(QWidget* form, const SkinFile& skin, const std::string& dumpDir) {
    if (!form || skin.Empty()) return;
    try {
        // The skin reaches every control the window has, also those it would make only later.
        if (auto* window = qobject_cast<gui::Form*>(form)) window->MakeDeferredParts();
        const std::string formName = NameOf(form);
        ApplyTable(form, formName, skin);
        Walk(form, formName + ".", skin);
        if (skin.DebugOutput()) WriteDump(form, dumpDir);
    } catch (...) {
    }
}

void TColorWrapper::SetProperties(QWidget* form) {
    try {
        const std::string path = SkinFilePath();
        if (path.empty() || !core::FileExists(path)) return;
        ApplySkin(form, ReadSkinFile(path), core::ExecutableDir());
    } catch (...) {
    }
}

void RegisterColorWrapper() {
    gui::RegisterClass("TColorWrapper", &TColorWrapper::staticMetaObject);
}

}  // namespace ui
