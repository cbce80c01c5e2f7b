#include "tools/orderview/key_script.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <stdexcept>

#include "platform/core/strings.h"

namespace orderview {

const char kKeyScriptHelp[] =
    "Key script (--keys): words separated by blanks, sent to the grid in order.\n"
    "  a key name:    Up Down Left Right Home End PageUp PageDown Enter Escape Tab Backspace\n"
    "                 Delete Insert Space F1 .. F12, or a single letter or digit\n"
    "  with modifiers: Ctrl+, Shift+ and Alt+ in front, e.g. Ctrl+Delete, Shift+Tab, Ctrl+Home\n"
    "  quoted text:   \"12,50\" types each character; \\\" and \\\\ inside the quotes give \" and \\\n"
    "Names are matched without regard to case. Example: --keys 'Down Down F2 \"Schraube M8\" Enter'\n";

namespace {

struct NamedKey {
    const char* name;
    int key;
    const char* text;
};

constexpr NamedKey kKeys[] = {
    {"UP", Qt::Key_Up, ""},
    {"DOWN", Qt::Key_Down, ""},
    {"LEFT", Qt::Key_Left, ""},
    {"RIGHT", Qt::Key_Right, ""},
    {"HOME", Qt::Key_Home, ""},
    {"END", Qt::Key_End, ""},
    {"PAGEUP", Qt::Key_PageUp, ""},
    {"PAGEDOWN", Qt::Key_PageDown, ""},
    {"ENTER", Qt::Key_Return, "\r"},
    {"RETURN", Qt::Key_Return, "\r"},
    {"ESCAPE", Qt::Key_Escape, "\x1b"},
    {"ESC", Qt::Key_Escape, "\x1b"},
    {"TAB", Qt::Key_Tab, "\t"},
    {"BACKSPACE", Qt::Key_Backspace, "\b"},
    {"DELETE", Qt::Key_Delete, ""},
    {"DEL", Qt::Key_Delete, ""},
    {"INSERT", Qt::Key_Insert, ""},
    {"INS", Qt::Key_Insert, ""},
    {"SPACE", Qt::Key_Space, " "},
};

KeyStroke NamedStroke(const std::string& word, const std::string& name) {
    const std::string upper = core::AsciiUpper(name);
    for (const NamedKey& k : kKeys)
        if (upper == k.name) return {k.key, {}, QString::fromLatin1(k.text)};
    if (upper.size() >= 2 && upper.size() <= 3 && upper[0] == 'F') {
        const int n = core::StrToIntDef(upper.substr(1), 0);
        if (n >= 1 && n <= 12) return {Qt::Key_F1 + n - 1, {}, {}};
    }
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        const char c = upper[0];
        return {c, {}, QString(QChar(name[0]))};
    }
    throw std::invalid_argument("not a key: " + word);
}

KeyStroke KeyWord(const std::string& word) {
    Qt::KeyboardModifiers modifiers;
    std::string rest = word;
    for (;;) {
        const size_t plus = rest.find('+');
        if (plus == std::string::npos || plus + 1 == rest.size()) break;
        const std::string mod = core::AsciiUpper(rest.substr(0, plus));
        if (mod == "CTRL")
            modifiers |= Qt::ControlModifier;
        else if (mod == "SHIFT")
            modifiers |= Qt::ShiftModifier;
        else if (mod == "ALT")
            modifiers |= Qt::AltModifier;
        else
            throw std::invalid_argument("not a modifier: " + word);
        rest = rest.substr(plus + 1);
    }
    KeyStroke stroke = NamedStroke(word, rest);
    stroke.modifiers = modifiers;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) stroke.text.clear();
    if ((modifiers & Qt::ShiftModifier) && stroke.text.size() == 1 && stroke.text[0].isLetter())
        stroke.text = stroke.text.toUpper();
    else if (!(modifiers & Qt::ShiftModifier) && stroke.text.size() == 1 && stroke.text[0].isLetter())
        stroke.text = stroke.text.toLower();
    return stroke;
}

// Quoted text from `i` (at the opening quote) to the closing one; each character one stroke.
void QuotedText(std::string_view s, size_t& i, std::vector<KeyStroke>& out) {
    std::string text;
    for (++i; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        text += s[i];
    }
    if (i >= s.size()) throw std::invalid_argument("unterminated quoted text");
    ++i;
    for (QChar c : QString::fromUtf8(text)) {
        int key = c.toUpper().unicode();
        out.push_back({key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c)});
    }
}

}  // namespace

std::vector<KeyStroke> ParseKeyScript(std::string_view s) {
    std::vector<KeyStroke> out;
    size_t i = 0;
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) {
            ++i;
        } else if (s[i] == '"') {
            QuotedText(s, i, out);
        } else {
            size_t end = i;
            while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
            out.push_back(KeyWord(std::string(s.substr(i, end - i))));
            i = end;
        }
    }
    return out;
}

namespace {

// The widget a key goes to: the one with the focus. A popup the platform activated (the offscreen one
// activates every window it shows, a drop-down list or a balloon too) leaves the application without a
// focus widget; the key then goes where the window system would send it, to the focus of the window.
QWidget* KeyTarget(QWidget* fallback) {
    if (QWidget* w = QApplication::focusWidget()) return w;
    if (QWidget* w = fallback ? fallback->window()->focusWidget() : nullptr) return w;
    return fallback;
}

// The offscreen platform activates every window it shows, a drop-down list or a balloon too, and leaves
// no window active when such a popup closes. The window system would have kept the viewer's window
// active: a window that takes no input (the find bar's balloon) never keeps the activation, and with no
// window active the viewer's window gets it back.
void KeepViewerActive(QWidget* fallback) {
    QWidget* active = QApplication::activeWindow();
    const bool inputless = active && active->windowFlags().testFlag(Qt::WindowTransparentForInput);
    if (!fallback || (active && !inputless)) return;
    fallback->window()->activateWindow();
    QApplication::processEvents();
}

}  // namespace

void SendKeys(const std::vector<KeyStroke>& keys, QWidget* fallback) {
    for (const KeyStroke& k : keys) {
        QWidget* target = KeyTarget(fallback);
        if (!target) return;
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
        QApplication::sendEvent(target, &press);
        QApplication::processEvents();
        target = KeyTarget(fallback);
        QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
        QApplication::sendEvent(target, &release);
        QApplication::processEvents();
        KeepViewerActive(fallback);
    }
}

}  // namespace orderview
