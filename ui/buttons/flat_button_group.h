#pragma once
// Groups of flat buttons: the buttons under one parent with the same non-zero GroupIndex, of which at
// most one is down.
#include <vector>

namespace ui {

class TFlatButton;

// The other buttons of the button's group (none without a group index or a parent).
std::vector<TFlatButton*> GroupSiblings(const TFlatButton& button);

// Raises every other down button of the group; they take over the button's AllowAllUp.
void RaiseGroupSiblings(const TFlatButton& button);

}  // namespace ui
