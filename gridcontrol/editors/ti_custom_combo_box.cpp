/*
 * A pick-list edit whose items drop down in a TI_PopupListBox created on demand and held in list_;
 * being dropped down simply means list_ is set. ShowDropDown builds and places the list.
 * CloseDropDownRequest takes or rejects the list's row, destroys the list and then reports an
 * accepted choice. With the list open, navigation keys, Enter and Escape act on the list. With it
 * closed, Up/Down step through the items, Escape restores the last accepted choice, and typed
 * characters are completed or searched depending on the style.
 */
#include "gridcontrol/editors/ti_custom_combo_box.h"

#include "gridcontrol/editors/pick_list_search.h"
#include "gridcontrol/popups/popup_placement.h"

namespace gridcontrol {

TI_CustomComboBox::TI_CustomComboBox(QWidget* parent) : TI_CustomChoiceEdit(parent) {
    // The base constructor could only run the base class's empty ButtonCreated, so the combo glyph
    // and drop-down button style are set here.
    ButtonCreated();
}

TI_CustomComboBox::~TI_CustomComboBox() {
    delete list_;
}

void TI_CustomComboBox::SetItems(const QStringList& items) {
    items_ = items;
    // Shrinking the list drops an index that would point past its end.
    if (itemIndex_ >= items_.size()) itemIndex_ = -1;
}

void TI_CustomComboBox::SetItemIndex(int index) {
    itemIndex_ = index >= 0 && index < items_.size() ? index : -1;
}

void TI_CustomComboBox::SetLastAccepted(const QString& text, int index) {
    lastText_ = text;
    lastIndex_ = index;
}

void TI_CustomComboBox::SelectItem(const QString& text, int index, int selStart, int selEnd) {
    // Leaving early when nothing differs avoids a setText that would raise a change and reset the
    // selection.
    if (text == this->text() && index == itemIndex_) return;
    itemIndex_ = index;
    setText(text);
    setSelection(selStart, selEnd - selStart);
}

bool TI_CustomComboBox::SearchByChar(QChar ch, int from) {
    const int found = gridcontrol::SearchByChar(items_, from, ch, isReadOnly());
    if (found < 0) return false;
    SelectItem(items_[found], found, 0, 0);
    setCursorPosition(static_cast<int>(text().size()));
    if (IsDroppedDown()) CloseDropDown(true, true);
    return true;
}

void TI_CustomComboBox::ButtonCreated() {
    SetButtonChoiceStyle(btsCombo);
    SetButtonStyle(esDropDown);
}

void TI_CustomComboBox::ShowDropDown() {
    // A second open while the list exists is ignored.
    if (list_) return;
    update();
    HideErrorHint();
    list_ = new TI_PopupListBox(this);
    list_->setFont(font());
    list_->addItems(items_);
    list_->SetVisibleItemCount(visibleCount_);
    list_->SetBorderKind(DrawStyle() == fsFlat || DrawStyle() == fsSingle ? 2 : 1);
    list_->resize(dropDownWidth_ > 0 ? dropDownWidth_ : width(), list_->WantedHeight());
    // The close is queued rather than immediate, so the list is not destroyed inside its own mouse
    // handler.
    list_->OnMouseRelease = [this](int) { CloseDropDown(true, false); };
    int start = itemIndex_;
    if (start >= 0 && items_[start].compare(text(), Qt::CaseInsensitive) == 0)
        start = FindExact(items_, text());
    list_->setCurrentRow(start);
    selectAll();
    list_->SetPlacementKind(kPlaceBelowLeft);
    list_->ShowPopup();
}

void TI_CustomComboBox::ButtonClick(bool) {
    // The button only toggles the list and never fires OnButtonClick, whatever realPress says.
    if (IsDroppedDown()) {
        CloseDropDown(false, true);
        return;
    }
    ShowDropDown();
}

int TI_CustomComboBox::MinimumWidth() const {
    if (style_ != csListOnly) return TI_CustomChoiceEdit::MinimumWidth();
    int widest = 0;
    for (const QString& item : items_) widest = std::max(widest, fontMetrics().horizontalAdvance(item));
    // A list-only edit must fit its widest item, plus the same 7 pixels and the button.
    return widest + 7 + ButtonWidth();
}

// Errors while closing are swallowed: the list goes in any case.
void TI_CustomComboBox::CloseDropDownRequest(bool accept) {
    // A plain copy is kept because list_ may clear while the choice is taken, and the list is
    // still needed afterwards.
    TI_PopupListBox* const list = list_;
    if (!list) return;
    bool accepted = false;
    try {
        const int row = list_->currentRow();
        if (accept) {
            if (row >= 0 && !isReadOnly())
                SelectItem(items_[row], row, 0, static_cast<int>(items_[row].size()));
            // Acceptance is recorded even for a read-only edit, whose text stays unchanged.
            SetLastAccepted(text(), itemIndex_);
            accepted = true;
        } else {
            deselect();
        }
    } catch (...) {
    }
    // Taking the choice can close the list from within (the text's change hides an open hint, the window
    // takes the activation back): then the list has gone already and only the acceptance is left to tell.
    if (list_ == list) {
        list->HidePopup();
        list->deleteLater();
        list_ = nullptr;
    }
    if (accepted) ChoiceAccepted();
}

int TI_CustomComboBox::CheckText() const {
    return ValidatePickListText(text(), isReadOnly(), CanEmpty(), style_ == csListOnly, itemIndex_);
}

void TI_CustomComboBox::KeyDown(gui::KeyInfo& key) {
    // While the list is open, keys skip the base handler, so OnKeyDown and F2 never see them.
    if (IsDroppedDown()) return KeyDownOpen(key);
    KeyDownClosed(key);
    if (key.key) TI_CustomChoiceEdit::KeyDown(key);
}

void TI_CustomComboBox::KeyDownOpen(gui::KeyInfo& key) {
    switch (key.key) {
        case gui::VK_PRIOR:
        case gui::VK_NEXT:
        case gui::VK_UP:
        case gui::VK_DOWN:
            MoveListSelection(key.key);
            break;
        case gui::VK_RETURN:
            CloseDropDown(true, true);
            break;
        case gui::VK_ESCAPE:
            CloseDropDown(false, true);
            break;
        default:
            return;
    }
    key.key = 0;
}

void TI_CustomComboBox::MoveListSelection(int key) {
    const int count = list_->count();
    if (count == 0) return;
    int row = list_->currentRow();
    if (row < 0) {
        row = 0;
    } else {
        // A page is one less than the visible rows, and at least 1. With 8 rows, Page Down from
        // row 3 goes to 10, clamped to the last row.
        const int page = std::max(1, list_->VisibleItemCount() - 1);
        const int step = key == gui::VK_UP      ? -1
                         : key == gui::VK_DOWN  ? 1
                         : key == gui::VK_PRIOR ? -page
                                                : page;
        row = std::clamp(row + step, 0, count - 1);
    }
    list_->setCurrentRow(row);
    if (!isReadOnly()) SelectItem(items_[row], row, 0, static_cast<int>(items_[row].size()));
}

void TI_CustomComboBox::KeyDownClosed(gui::KeyInfo& key) {
    const bool plain = key.shift == 0;
    if (key.key == gui::VK_DOWN && key.shift == gui::ssAlt) {
        ShowDropDown();
    } else if ((key.key == gui::VK_UP || key.key == gui::VK_DOWN) && plain) {
        ShowItem(StepIndex(items_, itemIndex_, text(), key.key == gui::VK_UP ? -1 : 1));
    } else if (key.key == gui::VK_DELETE && plain) {
        // The index goes because the text will no longer be that item.
        if (!isReadOnly()) itemIndex_ = -1;
        return;  // the edit deletes as usual
    } else if (key.key == gui::VK_ESCAPE && plain) {
        itemIndex_ = lastIndex_;
        setText(lastText_);
        selectAll();
    } else {
        return;
    }
    key.key = 0;
}

void TI_CustomComboBox::ShowItem(int index) {
    if (index < 0 || isReadOnly()) return;
    SelectItem(items_[index], index, 0, static_cast<int>(items_[index].size()));
}

void TI_CustomComboBox::KeyPress(QChar& ch) {
    const ushort c = ch.unicode();
    // NUL, Enter, Escape and Backspace go to the base handling unchanged.
    if (c == 0 || c == '\r' || c == 27 || c == '\b') return TI_CustomChoiceEdit::KeyPress(ch);
    const int held = itemIndex_;
    itemIndex_ = -1;
    if (style_ == csFreeText) {
        TypeChar(ch);
        // Cleared so the edit does not type the character a second time.
        ch = QChar();
        Complete();
        return;
    }
    // The list-only style: the letter chooses an item and does not stay in the text.
    const QChar typed = ch;
    ch = QChar();
    // The search starts after the held index, so repeating a letter cycles through its items. When
    // nothing is found, the index is restored.
    if (!SearchByChar(typed, held)) {
        itemIndex_ = held;
        ShowDropDown();
    }
}

// Completes a typed text of three characters or more with the first item that starts with it; the
// completed part is selected so that the next key types over it.
void TI_CustomComboBox::Complete() {
    if (isReadOnly() || cursorPosition() != text().size()) return;
    const int found = CompletionIndex(items_, text());
    if (found < 0) return;
    const int typed = static_cast<int>(text().size());
    setText(items_[found]);
    itemIndex_ = found;
    // The negative length selects the completed tail. Typing app against Apple sets the text to
    // Apple and selects le.
    setSelection(static_cast<int>(items_[found].size()), typed - static_cast<int>(items_[found].size()));
}

}  // namespace gridcontrol
