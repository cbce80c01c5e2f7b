#pragma once
// The number rules of the numeric edit, as plain functions: the characters each kind lets the user type,
// the check of a typed key, the kind's normal form of a number text, the reformatting when the edit is
// left, and the fixed-point display. The edit widget asks these and carries out the answers.
#include <bitset>
#include <optional>
#include <string>
#include <string_view>

#include "gridcontrol/control/grid_types.h"
#include "numbers/number_settings.h"

namespace gridcontrol {

// The edit error codes of the numeric edit.
inline constexpr int kErrInvalidInteger = 60680;
inline constexpr int kErrInvalidCurrency = 60681;
inline constexpr int kErrInvalidNumber = 60688;

using AllowedChars = std::bitset<256>;

// Kind, Precision and Digits of a numeric edit (its DataType without the owner).
struct FloatRules {
    TEditDataType_ Kind = deFloat;
    int Precision = -1;  // deFloat: most decimals, and the decimals normalising pads to; -1 = no limit
    int Digits = -1;     // most characters of a valid number; deCurrency typing: most decimals; -1 = none
    AllowedChars Allowed;
};

// Sets the kind as the edit's kind setter does: deInteger allows digits and "-", deCurrency also "E" and
// the separator, and both set Precision to 0; deFloat keeps the allowed characters and the precision.
void SetKind(FloatRules& rules, TEditDataType_ kind, const numbers::NumberSettings& s);

// The mask text the kind settings give ("9{%d}" or "9{%d}!(.,%1:s)%1:s9{%d}"), empty without Digits.
std::string MaskText(const FloatRules& rules, const numbers::NumberSettings& s);

// The error code of a text that is not a number of the kind.
int InvalidNumberCode(TEditDataType_ kind);

struct Normalized {
    bool Valid = false;
    std::string Text;
};

// The kind's validity check and normal form of a number text (integer unchanged, decimals padded to
// Precision or the currency decimals, deFloat decimals beyond Precision cut).
Normalized NormalizeNumber(std::string_view text, const FloatRules& rules, const numbers::NumberSettings& s);

// The edit's normal form of its text. A text that is no number becomes the kind's zero. A number that
// breaks the kind's rules is rounded to the kind's decimals first, and when only the length rule still
// fails the rounded number is kept: 12,5 in an integer edit is 13, 123 in a two-character amount edit is
// 123,00. A number is never replaced by 0.
std::string NormalizeForEdit(std::string_view text, const FloatRules& rules,
                             const numbers::NumberSettings& s);

// The normal form of a value (Value write): the value in general format, then NormalizeForEdit.
std::string ValueText(long double value, const FloatRules& rules, const numbers::NumberSettings& s);

// ---- typing ---------------------------------------------------------------------------------------

// The edit as the typing filter sees it.
struct TypingState {
    std::string Text;  // 8-bit text
    int SelStart = 0;
    int SelLength = 0;
    bool CalculatorOpen = false;
    bool GridEnter = false;  // the grid's editors let Enter through while the calculator is open
    bool Ctrl = false;
    int MaxLength = 0;  // typing only; 0 = none
};

struct TypingResult {
    bool ClearFirst = false;  // the whole text is cleared before the key is handled
    char Key = 0;             // the key the edit types (upper case); 0 = dropped
    bool Typed = false;       // the edit's typed flag is set
};

inline constexpr char kKeyBackspace = 8;
inline constexpr char kKeyEnter = 13;

// The numeric edit's key-press filter for one typed character.
TypingResult FilterTypedKey(char key, const TypingState& state, const FloatRules& rules,
                            const numbers::NumberSettings& s);

// ---- leaving the edit -----------------------------------------------------------------------------

// Not empty, only allowed characters, "-" only first, and not "-" alone (the text already trimmed).
bool IsValidCharString(std::string_view trimmed, const FloatRules& rules);

enum class LimitEvent { None, InvalidValue, LimitMin, LimitMax };

struct Limits {
    bool Check = false;
    long double Min = 0;
    long double Max = 0;
};

// The limit event that leaving the edit fires for the trimmed text.
LimitEvent CheckLimits(std::string_view trimmed, const FloatRules& rules, const Limits& limits,
                       const numbers::NumberSettings& s);

// What leaving the edit makes of the trimmed text: deInteger the text itself (the integer value in plain
// digits); deFloat and deCurrency the value to display. Nothing when a text of allowed characters is
// no number (a lone "E", two separators pasted in): the text then stays as it is.
struct Reformatted {
    std::optional<std::string> Text;
    std::optional<long double> Value;
};
Reformatted ReformatValue(std::string_view trimmed, const FloatRules& rules,
                          const numbers::NumberSettings& s);

// The base display of a value: deInteger rounded, in plain digits; deFloat and deCurrency fixed-point with
// Digits decimals. Without Digits (-1) deCurrency shows the currency decimals and deFloat the general
// form. Integer digits are never dropped for a significant-digit limit; from 1E18 on the general form.
std::string DisplayText(long double value, const FloatRules& rules, const numbers::NumberSettings& s);

// The in-place display: the grid's edit format; empty format: the base display; a 0 in an edit that may be
// empty: empty text.
std::string InplaceDisplayText(long double value, const std::string& format, bool canEmpty,
                               const FloatRules& rules, const numbers::NumberSettings& s);

std::string Trimmed(std::string_view text);

}  // namespace gridcontrol
