#pragma once
// Cancel-mode notifications for the choice edits: while an edit's drop-down is open, a mouse press on
// any control tells the edit which control was pressed, and its window losing the activation (to a
// window that is not one of the family's popups) tells it with no control. The edit decides whether its
// drop-down closes.
namespace gridcontrol {

class TI_CustomChoiceEdit;

// The edit hears the notifications for as long as it lives.
void WatchCancelMode(TI_CustomChoiceEdit* edit);

}  // namespace gridcontrol
