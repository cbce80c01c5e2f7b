#pragma once
// TI_CustomComboBox: the pick-list edit. Its items drop down in a TI_PopupListBox below it; Up and Down
// step through the items, Escape brings back the last accepted choice. In the free-text style the user
// types freely and a text of three characters or more is completed from the items; in the list-only
// style a typed letter finds the next item that starts with (or else contains) it, and a letter that
// finds none opens the list.
#include <QPointer>
#include <QStringList>

#include "gridcontrol/editors/ti_custom_choice_edit.h"
#include "gridcontrol/popups/popup_list_box.h"

namespace gridcontrol {

enum TComboStyle { csFreeText = 0, csListOnly = 2 };

class TI_CustomComboBox : public TI_CustomChoiceEdit {
    Q_OBJECT

  public:
    explicit TI_CustomComboBox(QWidget* parent = nullptr);
    ~TI_CustomComboBox() override;

    const QStringList& Items() const { return items_; }
    void SetItems(const QStringList& items);
    TComboStyle Style() const { return style_; }
    void SetStyle(TComboStyle style) { style_ = style; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    int VisibleItemCount() const { return visibleCount_; }
    void SetVisibleItemCount(int count) { visibleCount_ = count; }
    int DropDownWidth() const { return dropDownWidth_; }
    void SetDropDownWidth(int width) { dropDownWidth_ = width; }
    TI_PopupListBox* List() const { return list_; }
    // The text and item index the edit returns to on Escape.
    void SetLastAccepted(const QString& text, int index);

    // Sets index, text and selection when text or index differ from the current ones.
    void SelectItem(const QString& text, int index, int selStart, int selEnd);
    // Typed-letter search; true when an item was found.
    virtual bool SearchByChar(QChar ch, int from);

    bool IsDroppedDown() const override { return list_ != nullptr; }
    QWidget* DropDownWindow() const override { return list_; }
    void ButtonCreated() override;
    void ShowDropDown() override;
    void ButtonClick(bool realPress) override;
    int MinimumWidth() const override;

  protected:
    void CloseDropDownRequest(bool accept) override;
    // After a choice from the open list was accepted (the in-place editor tells its grid).
    virtual void ChoiceAccepted() {}
    int CheckText() const override;
    void KeyDown(gui::KeyInfo& key) override;
    void KeyPress(QChar& ch) override;

  private:
    void KeyDownOpen(gui::KeyInfo& key);
    void KeyDownClosed(gui::KeyInfo& key);
    void MoveListSelection(int key);
    void ShowItem(int index);
    void Complete();

    QStringList items_;
    TComboStyle style_ = csFreeText;
    int itemIndex_ = -1;
    int visibleCount_ = 8;
    int dropDownWidth_ = 0;
    QString lastText_;
    int lastIndex_ = -1;
    QPointer<TI_PopupListBox> list_;
};

}  // namespace gridcontrol
