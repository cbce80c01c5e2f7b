#pragma once
// A key script: what the order viewer types into the grid. Words separated by blanks; each is a key name
// with optional modifiers ("Down", "F2", "Enter", "Ctrl+Delete", "Shift+Tab", "Ctrl+C") or quoted text
// typed character by character ("\"12,50\""; \" and \\ inside quotes stand for " and \).
#include <QString>
#include <Qt>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace orderview {

struct KeyStroke {
    int key = 0;  // Qt::Key
    Qt::KeyboardModifiers modifiers;
    QString text;  // the character the key types, if any
    bool operator==(const KeyStroke&) const = default;
};

// Raises std::invalid_argument naming the word that is no key.
std::vector<KeyStroke> ParseKeyScript(std::string_view script);

// Presses and releases each key on the widget that has the focus (the editor once one is open), or on
// `fallback` when nothing has it, letting the application handle what each key set off.
void SendKeys(const std::vector<KeyStroke>& keys, QWidget* fallback);

// The syntax, for --help.
extern const char kKeyScriptHelp[];

}  // namespace orderview
