#pragma once
// The edit family's enumerations and private messages.

#include "platform/gui/keys.h"

namespace gridcontrol {

// F2, which opens an edit's drop-down (and calls the lookup editor's routine).
inline constexpr int kKeyF2 = gui::VK_F1 + 1;

enum TDrawStyle { fcsNormal, fsFlat, fsNone, fsSingle };
enum TButtonChoiceStyle { btsForm, btsCombo, btsEllipsis, btsCustom };
enum TButtonStyle { esNormal, esDropDown };

// Closes (wParam 0, lParam 1 to accept) or opens (wParam 1) an edit's drop-down.
inline constexpr int kDropDownMessage = 1629;
// The command the pick-list editor sends its grid when a choice from its list was accepted.
inline constexpr int kComboAcceptedCommand = 10017;

// The background of the grid's in-place editors (light gray).
inline constexpr unsigned kInplaceEditorColor = 14013909;

}  // namespace gridcontrol
