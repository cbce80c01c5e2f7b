/*
 * Finds the other members of a button's group among its parent's direct children and raises any of
 * them that are down.
 */
#include "ui/buttons/flat_button_group.h"

#include "ui/buttons/flat_button.h"

namespace ui {

std::vector<TFlatButton*> GroupSiblings(const TFlatButton& button) {
    std::vector<TFlatButton*> out;
    if (button.GroupIndex() == 0 || !button.parentWidget()) return out;
    for (TFlatButton* other : button.parentWidget()->findChildren<TFlatButton*>(Qt::FindDirectChildrenOnly))
        if (other != &button && other->GroupIndex() == button.GroupIndex()) out.push_back(other);
    return out;
}

void RaiseGroupSiblings(const TFlatButton& button) {
    for (TFlatButton* other : GroupSiblings(button)) {
        if (!other->Down()) continue;
        other->SetAllowAllUp(true);  // so that it may be raised
        other->SetDown(false);
        // The raised sibling ends up with the calling button's AllowAllUp, not the value it had
        // before.
        other->SetAllowAllUp(button.AllowAllUp());
    }
}

}  // namespace ui
