#include "platform/gui/keys.h"

#include <QKeyEvent>

namespace gui {

namespace {

int KeyCode(int qtKey, bool keypad) {
    if (keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return VK_NUMPAD0 + (qtKey - Qt::Key_0);
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
            return VK_MENU;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Asterisk:
            return keypad ? VK_MULTIPLY : 187;
        case Qt::Key_Plus:
            return keypad ? VK_ADD : 187;
        case Qt::Key_Minus:
            return keypad ? VK_SUBTRACT : 189;
        case Qt::Key_Slash:
            return keypad ? VK_DIVIDE : 191;
        case Qt::Key_Period:
            return keypad ? VK_DECIMAL : 190;
        case Qt::Key_Comma:
            return keypad ? VK_DECIMAL : 188;
        case Qt::Key_Semicolon:
            return 186;
        case Qt::Key_Equal:
            return 187;
        case Qt::Key_NumberSign:
            return 191;
        default:
            return 0;
    }
}

// The keys of the main keyboard's digit row have the codes '0' to '9' on every layout, also with Shift,
// where Qt names them by the character they type ("@" or '"' for Shift+2, "(" or "*" for Shift+8). Only
// the key's position tells them: the native scan code, or, on Windows, the native virtual key itself.
int DigitRowKey(const QKeyEvent& event) {
    if (event.modifiers() & Qt::KeypadModifier) return 0;
#ifdef _WIN32
    const quint32 vk = event.nativeVirtualKey();
    return vk >= '0' && vk <= '9' ? static_cast<int>(vk) : 0;
#else
    // X11 and Wayland key codes: the evdev codes of the keys "1" to "9" and "0" (2 to 11), plus 8.
    constexpr quint32 kKeyOne = 10, kKeyZero = 19;
    const quint32 code = event.nativeScanCode();
    if (code < kKeyOne || code > kKeyZero) return 0;
    return code == kKeyZero ? '0' : static_cast<int>('1' + (code - kKeyOne));
#endif
}

}  // namespace

KeyInfo TranslateKey(const QKeyEvent& event) {
    KeyInfo info;
    Qt::KeyboardModifiers m = event.modifiers();
    info.key = KeyCode(event.key(), m & Qt::KeypadModifier);
    if (const int digit = DigitRowKey(event)) info.key = digit;
    if (m & Qt::ShiftModifier || event.key() == Qt::Key_Backtab) info.shift |= ssShift;
    if (m & Qt::AltModifier) info.shift |= ssAlt;
    if (m & Qt::ControlModifier) info.shift |= ssCtrl;
    if (!event.text().isEmpty()) info.ch = event.text().at(0);
    return info;
}

void KeyReceiver::KeyUp(int&, unsigned) {}

namespace {

// Runs the default handling on a copy carrying only what survived, and reports whether it accepted it.
bool RunDefault(const DefaultKeyHandling& handling, QEvent::Type type, int key, Qt::KeyboardModifiers m,
                const QString& text, bool autoRepeat) {
    if (!handling) return false;
    QKeyEvent e(type, key, m, text, autoRepeat);
    e.setAccepted(false);
    handling(e);
    return e.isAccepted();
}

// Backspace, Enter and Tab do their work in an edit with the character they type, not with the key-down:
// the key a character-only event stands for, or 0.
int KeyOfCharacter(QChar ch) {
    switch (ch.unicode()) {
        case '\b':
            return Qt::Key_Backspace;
        case '\r':
            return Qt::Key_Return;
        case '\t':
            return Qt::Key_Tab;
        default:
            return 0;
    }
}

}  // namespace

void DeliverKeyPress(QKeyEvent& event, KeyReceiver& receiver, const DefaultKeyHandling& defaultHandling) {
    const KeyInfo info = TranslateKey(event);
    const Qt::KeyboardModifiers m = event.modifiers();
    const bool repeat = event.isAutoRepeat();
    bool accepted = false;
    if (event.key() != 0) {
        int key = info.key != 0 ? info.key : VK_NONAME;
        receiver.KeyDown(key, info.shift);
        if (key == 0)
            accepted = true;
        else if (KeyOfCharacter(info.ch) == 0)
            accepted = RunDefault(defaultHandling, QEvent::KeyPress, event.key(), m, QString(), repeat);
    }
    if (!info.ch.isNull()) {
        QChar ch = info.ch;
        receiver.KeyPress(ch);
        if (ch.isNull()) {
            accepted = true;
        } else {
            // Only Shift and the keypad go with a character: a Ctrl or Alt would make the default handling
            // read it as a shortcut rather than as typing.
            const Qt::KeyboardModifiers typing = m & (Qt::ShiftModifier | Qt::KeypadModifier);
            accepted |= RunDefault(defaultHandling, QEvent::KeyPress, KeyOfCharacter(ch), typing, QString(ch),
                                   repeat);
        }
    }
    event.setAccepted(accepted);
}

void DeliverKeyRelease(QKeyEvent& event, KeyReceiver& receiver, const DefaultKeyHandling& defaultHandling) {
    const KeyInfo info = TranslateKey(event);
    int key = info.key != 0 ? info.key : VK_NONAME;
    receiver.KeyUp(key, info.shift);
    event.setAccepted(key == 0 || RunDefault(defaultHandling, QEvent::KeyRelease, event.key(),
                                             event.modifiers(), event.text(), event.isAutoRepeat()));
}

QKeyEvent* NewCharEvent(QChar ch) {
    return new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
}

bool IsFocusChainTab(const QEvent& event) {
    if (event.type() != QEvent::KeyPress) return false;
    const auto& k = static_cast<const QKeyEvent&>(event);
    if (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    return k.key() == Qt::Key_Tab || k.key() == Qt::Key_Backtab;
}

}  // namespace gui
