/*
 * Runs the pick-list editor in a cell. The editable flag switches the combo style, keys are
 * checked against the list-only rules, and what remains goes to the grid's link before the combo
 * handles it.
 */
#include "gridcontrol/editors/ti_inplace_combo_edit.h"

#include "gridcontrol/editors/inplace_text_rect.h"
#include "platform/gui/text.h"

namespace gridcontrol {

namespace {

// Cut, paste and clear by key: ignored where the text may only come from the list.
bool ChangesText(const gui::KeyInfo& key) {
    // The modifier state must match exactly, so Ctrl+Shift+X does not count.
    const bool ctrl = key.shift == gui::ssCtrl;
    const bool shift = key.shift == gui::ssShift;
    return key.key == gui::VK_DELETE || key.key == gui::VK_BACK ||
           (ctrl && (key.key == 'X' || key.key == 'V')) ||
           (shift && (key.key == gui::VK_INSERT || key.key == gui::VK_DELETE));
}

}  // namespace

TI_InplaceComboEdit::TI_InplaceComboEdit(QWidget* parent) : TI_CustomComboBox(parent) {
    SetDrawStyle(fsNone);
}

void TI_InplaceComboEdit::SetEditable(bool on) {
    // style_ is kept so that Editable can read it back.
    style_ = on ? csFreeText : csListOnly;
    SetStyle(style_);
}

std::string TI_InplaceComboEdit::EditorText() const {
    return gui::FromQString(text());
}

void TI_InplaceComboEdit::SetTextRect(const QRect& rect) {
    textRect_ = rect;
    UpdateTextRect();
}

void TI_InplaceComboEdit::UpdateTextRect() {
    if (textRect_.isNull()) return TI_CustomComboBox::UpdateTextRect();
    SetLineEditTextRect(*this, textRect_);
    PlaceButton();
}

void TI_InplaceComboEdit::ChoiceAccepted() {
    // An accepted choice reaches the grid through the link at once, without waiting for the editor
    // to be left.
    if (Link.ComboAccepted) Link.ComboAccepted();
}

void TI_InplaceComboEdit::KeyDown(gui::KeyInfo& key) {
    // While the list is open, keys go straight to the combo and bypass the list-only check and the
    // grid.
    if (IsDroppedDown()) return TI_CustomComboBox::KeyDown(key);
    if (!Editable() && ChangesText(key)) {
        key.key = 0;
        return;
    }
    // Ctrl+T and Ctrl+Z skip the grid's link and go to the combo alone.
    const bool bypass = key.shift == gui::ssCtrl && (key.key == 'T' || key.key == 'Z');
    if (!bypass && Link.KeyDown) Link.KeyDown(key);
    if (key.key) TI_CustomComboBox::KeyDown(key);
}

void TI_InplaceComboEdit::KeyPress(QChar& ch) {
    // The Backspace character is dropped as well, since consuming its key-down does not stop the
    // character.
    if (!Editable() && ch.unicode() == '\b') {
        ch = QChar();
        return;
    }
    if (Link.KeyPress) Link.KeyPress(ch);
    if (!ch.isNull()) TI_CustomComboBox::KeyPress(ch);
}

void TI_InplaceComboEdit::TextChanged() {
    TI_CustomComboBox::TextChanged();
    if (Link.Changed) Link.Changed();
}

void TI_InplaceComboEdit::contextMenuEvent(QContextMenuEvent* e) {
    // A list-only editor shows no context menu, so cut and paste cannot come that way either.
    if (Editable()) TI_CustomComboBox::contextMenuEvent(e);
}

}  // namespace gridcontrol
