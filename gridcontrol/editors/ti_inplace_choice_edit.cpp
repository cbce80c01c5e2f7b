/*
 * Fits the choice edit into a grid cell: it is frameless, the grid sets its text area, and each
 * key, character and change is offered to the grid's link, keys before the edit's own handling and
 * changes after it.
 */
#include "gridcontrol/editors/ti_inplace_choice_edit.h"

#include "gridcontrol/editors/inplace_text_rect.h"
#include "platform/gui/text.h"

namespace gridcontrol {

TI_InplaceChoiceEdit::TI_InplaceChoiceEdit(QWidget* parent) : TI_ChoiceEdit(parent) {
    SetDrawStyle(fsNone);
}

std::string TI_InplaceChoiceEdit::EditorText() const {
    return gui::FromQString(text());
}

void TI_InplaceChoiceEdit::SetTextRect(const QRect& rect) {
    textRect_ = rect;
    UpdateTextRect();
}

void TI_InplaceChoiceEdit::UpdateTextRect() {
    // A null rect falls back to the base layout.
    if (textRect_.isNull()) return TI_ChoiceEdit::UpdateTextRect();
    SetLineEditTextRect(*this, textRect_);
    PlaceButton();
}

void TI_InplaceChoiceEdit::KeyDown(gui::KeyInfo& key) {
    if (Link.KeyDown) Link.KeyDown(key);
    // The link consumes a key by setting it to 0, and then the edit never sees it.
    if (key.key) TI_ChoiceEdit::KeyDown(key);
}

void TI_InplaceChoiceEdit::KeyPress(QChar& ch) {
    if (Link.KeyPress) Link.KeyPress(ch);
    if (!ch.isNull()) TI_ChoiceEdit::KeyPress(ch);
}

void TI_InplaceChoiceEdit::TextChanged() {
    TI_ChoiceEdit::TextChanged();
    if (Link.Changed) Link.Changed();
}

}  // namespace gridcontrol
