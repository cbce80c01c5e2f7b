#pragma once
// Keys in the window system's vocabulary: virtual-key codes with a shift state. A QKeyEvent is
// translated here, in one place; handlers consume a key by setting its code to 0.
#include <QChar>
#include <functional>

class QEvent;
class QKeyEvent;

namespace gui {

enum VirtualKey : int {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_NUMPAD0 = 96,
    VK_MULTIPLY = 106,
    VK_ADD = 107,
    VK_SUBTRACT = 109,
    VK_DECIMAL = 110,
    VK_DIVIDE = 111,
    VK_F1 = 112,
    VK_F3 = 114,
    VK_F12 = 123,
    VK_NONAME = 252,  // a key without a code of its own here (an accented letter, a dead key)
};

enum ShiftState : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };

struct KeyInfo {
    int key = 0;         // virtual-key code; 0 = consumed
    unsigned shift = 0;  // ShiftState bits
    QChar ch;            // the character the key types, if any
};

KeyInfo TranslateKey(const QKeyEvent& event);

// The window system delivers a key in two phases: the key-down, then the character it types. A handler
// may consume either (key or character set to 0); consuming the key-down does not stop the character,
// which still reaches the key-press phase. A control implements the phases; DeliverKeyPress and
// DeliverKeyRelease play a Qt key event through them.
class KeyReceiver {
  public:
    virtual ~KeyReceiver() = default;
    virtual void KeyDown(int& key, unsigned shift) = 0;
    virtual void KeyPress(QChar& ch) = 0;
    virtual void KeyUp(int& key, unsigned shift);
};

// The control's own (default) handling of what survived a phase, as a key event: after the key-down
// phase an event without the character, after the key-press phase a character-only event (key 0). As in
// the window system's edits, Backspace, Enter and Tab do their work with the character: their key-down
// has no default handling, and their character comes with their key. The handling leaves the event
// accepted when it used it.
using DefaultKeyHandling = std::function<void(QKeyEvent&)>;

// Runs the key-down phase (skipped for a character-only event, key 0, as posted by a control that hands
// a typed character on), the default handling of a surviving key-down, the key-press phase when the key
// types a character, and the default handling of a surviving character. The event ends accepted when a
// phase consumed something or a default handling accepted what it was given.
void DeliverKeyPress(QKeyEvent& event, KeyReceiver& receiver, const DefaultKeyHandling& defaultHandling);
void DeliverKeyRelease(QKeyEvent& event, KeyReceiver& receiver, const DefaultKeyHandling& defaultHandling);

// A character-only key event as DeliverKeyPress takes it: the character that a control hands on.
QKeyEvent* NewCharEvent(QChar ch);

// Qt hands Tab and Shift+Tab (without Ctrl or Alt) to the focus chain before the control's key handling.
// A control that wants Tab asks this in its event() and delivers such an event to its key handling itself.
bool IsFocusChainTab(const QEvent& event);

}  // namespace gui
