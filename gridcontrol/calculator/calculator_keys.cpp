/*
 * Maps a key press to a calculator button in three stages, the first stage that gives a button
 * winning. CommandKey comes first and handles keys that type nothing and the Ctrl memory
 * shortcuts. Unless Ctrl or Alt is held, CharacterKey then looks at the typed character.
 * KeyCodeTable comes last and reads the key code. CalculatorButtonForAccelerator is separate and
 * only maps the OK and Cancel letters.
 */
#include "gridcontrol/calculator/calculator_keys.h"

#include "platform/gui/keys.h"

namespace gridcontrol {

namespace {

// F9 is derived as F1 + 8, which holds only while the function-key codes run in sequence.
constexpr int kVkF9 = gui::VK_F1 + 8;
constexpr int kVkOemPlus = 187, kVkOemComma = 188, kVkOemMinus = 189, kVkOemPeriod = 190, kVkOem2 = 191;

// Relies on Digit0..Digit9 being the first ten enumerators, in order, so d in 0..9 maps to the
// matching digit button; no range check is made.
CalcButton DigitButton(int d) {
    return static_cast<CalcButton>(d);
}

// Keys that type no character, and the Ctrl combinations.
std::optional<CalcButton> CommandKey(int key, unsigned shift) {
    // Every Ctrl combination is settled here: one that is not a memory shortcut returns nothing,
    // and the caller then drops it.
    if (shift & gui::ssCtrl) {
        switch (key) {
            case 'L':
                return CalcButton::MemoryClear;
            case 'M':
                return CalcButton::MemoryStore;
            case 'Q':
                return CalcButton::MemoryAdd;
            case 'R':
                return CalcButton::MemoryRecall;
            default:
                return std::nullopt;
        }
    }
    switch (key) {
        case gui::VK_BACK:
            return CalcButton::Backspace;
        case gui::VK_RETURN:
            return CalcButton::Ok;
        case gui::VK_ESCAPE:
            return CalcButton::Cancel;
        case gui::VK_DELETE:
            return CalcButton::ClearEntry;
        case kVkF9:
            return CalcButton::Inverse;
        case gui::VK_DECIMAL:
            // Shift with the numpad decimal key means CE instead of the separator.
            if (shift & gui::ssShift) return CalcButton::ClearEntry;
            return CalcButton::Separator;
        default:
            return std::nullopt;
    }
}

std::optional<CalcButton> CharacterKey(QChar ch) {
    char16_t c = ch.unicode();
    // The digit's offset from '0' is the button: '7' gives 7, so Digit7.
    if (c >= u'0' && c <= u'9') return DigitButton(c - u'0');
    switch (c) {
        case u'/':
            return CalcButton::Divide;
        case u'*':
            return CalcButton::Multiply;
        case u'-':
            return CalcButton::Subtract;
        case u'+':
            return CalcButton::Add;
        case u'=':
            return CalcButton::Result;
        case u'%':
            return CalcButton::Percent;
        // Both comma and period enter the separator, whichever character the settings use for it.
        case u',':
        case u'.':
            return CalcButton::Separator;
        case u'r':
        case u'R':
            return CalcButton::Inverse;
        default:
            return std::nullopt;
    }
}

std::optional<CalcButton> KeyCodeTable(int key, unsigned shift) {
    const bool shifted = shift & gui::ssShift;
    if (key >= '0' && key <= '9') {
        // Only reached when the typed character named no button; on a shifted digit key, 2, 5 and
        // 8 give Sqrt, Percent and Multiply, and any other shifted digit still enters the digit.
        if (shifted && key == '2') return CalcButton::Sqrt;
        if (shifted && key == '5') return CalcButton::Percent;
        if (shifted && key == '8') return CalcButton::Multiply;
        return DigitButton(key - '0');
    }
    // Numpad digits rely on VK_NUMPAD0..VK_NUMPAD0+9 being consecutive, as the digit buttons are.
    if (key >= gui::VK_NUMPAD0 && key <= gui::VK_NUMPAD0 + 9) return DigitButton(key - gui::VK_NUMPAD0);
    switch (key) {
        case gui::VK_MULTIPLY:
            return CalcButton::Multiply;
        case gui::VK_ADD:
            return CalcButton::Add;
        case gui::VK_SUBTRACT:
            return CalcButton::Subtract;
        case gui::VK_DIVIDE:
            return CalcButton::Divide;
        case 'R':
            return CalcButton::Inverse;
        case kVkOemPlus:
            // The "=" key gives Result, and shifted it gives Add.
            return shifted ? CalcButton::Add : CalcButton::Result;
        case kVkOemComma:
        case kVkOemPeriod:
            // Ctrl and Alt never get here, so in practice it is Shift that turns these keys into
            // no button.
            if (shift & (gui::ssShift | gui::ssCtrl | gui::ssAlt)) return std::nullopt;
            return CalcButton::Separator;
        case kVkOemMinus:
            return CalcButton::Subtract;
        case kVkOem2:
            return CalcButton::Divide;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<CalcButton> CalculatorButtonForKey(int key, unsigned shift, QChar ch) {
    if (auto b = CommandKey(key, shift)) return b;
    // Any Ctrl or Alt combination not taken by CommandKey presses nothing, so Alt stays free for
    // the dialog accelerators.
    if (shift & (gui::ssCtrl | gui::ssAlt)) return std::nullopt;
    if (auto b = CharacterKey(ch)) return b;
    return KeyCodeTable(key, shift);
}

std::optional<CalcButton> CalculatorButtonForAccelerator(QChar ch) {
    // Case-insensitive: 'o' and 'O' both give Ok.
    switch (ch.toUpper().unicode()) {
        case u'O':
            return CalcButton::Ok;
        case u'C':
            return CalcButton::Cancel;
        default:
            return std::nullopt;
    }
}

}  // namespace gridcontrol
