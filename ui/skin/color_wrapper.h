#pragma once
// TColorWrapper: the skin applicator. An installation recolours the module's windows by placing a skin
// file beside the host's executable; when a window is created, its creation hook finds this class by its
// registered name "TColorWrapper" and calls SetProperties with the window. Nothing here ever raises: a
// missing, unreadable or senseless skin file leaves the window as designed.
#include <QObject>
#include <string>
#include <vector>

#include "ui/skin/skin_file.h"

class QWidget;

namespace ui {

class TColorWrapper : public QObject {
    Q_OBJECT

  public:
    Q_INVOKABLE TColorWrapper() = default;
    // Applies the skin file of the running program to the form and every control it owns. Works on the
    // form alone: the instance carries nothing.
    Q_INVOKABLE void SetProperties(QWidget* form);
};

// Registers TColorWrapper under its class name in the process-wide class registry.
void RegisterColorWrapper();

// The steps of SetProperties with the file and the dump folder's parent given: applies `skin` to the form
// and its controls, and when the skin asks for debug output writes the control names to
// dumpDir + "DEBUGSKIN/" + form name + "-DEBUG.DAT". Errors are swallowed.
void ApplySkin(QWidget* form, const SkinFile& skin, const std::string& dumpDir);

// The form's name line ("Form.") and the names of its controls, depth first, as the dump lists them.
std::vector<std::string> SkinNameList(QWidget* form);

}  // namespace ui
