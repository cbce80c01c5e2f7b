/*
 * Makes the choice editor a lookup editor. The ellipsis button and an unshifted F2 both pass the
 * editor to the grid's Lookup callback, but not while ReadOnlyMode reports true.
 */
#include "gridcontrol/editors/ti_inplace_grid_edit.h"

namespace gridcontrol {

TI_InplaceGridEdit::TI_InplaceGridEdit(QWidget* parent) : TI_InplaceChoiceEdit(parent) {
    SetButtonChoiceStyle(btsEllipsis);
}

void TI_InplaceGridEdit::ButtonClick(bool) {
    HideErrorHint();
    CallLookup();
}

void TI_InplaceGridEdit::KeyDown(gui::KeyInfo& key) {
    if (key.key == kKeyF2 && key.shift == 0) {
        CallLookup();
        // Zeroing the key marks it as handled, so it does not go on to the base handling.
        key.key = 0;
        return;
    }
    TI_InplaceChoiceEdit::KeyDown(key);
}

void TI_InplaceGridEdit::CallLookup() {
    if (Link.ReadOnlyMode && Link.ReadOnlyMode()) return;
    if (Link.Lookup) Link.Lookup(this);
}

}  // namespace gridcontrol
