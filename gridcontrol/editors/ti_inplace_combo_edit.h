#pragma once
// TI_InplaceComboEdit: the grid's pick-list editor. Editable (free text with completion) when its column
// has no button, list-only otherwise: then a letter picks an item, Delete and Backspace do nothing, and
// cut, paste and clear are ignored. An accepted choice from the list reaches the grid at once.
#include "gridcontrol/control/cell_editor.h"
#include "gridcontrol/editors/inplace_caret.h"
#include "gridcontrol/editors/inplace_link.h"
#include "gridcontrol/editors/ti_custom_combo_box.h"

namespace gridcontrol {

class TI_InplaceComboEdit : public TI_CustomComboBox, public CellEditor {
    Q_OBJECT

  public:
    explicit TI_InplaceComboEdit(QWidget* parent = nullptr);

    InplaceLink Link;
    bool Editable() const { return style_ == csFreeText; }
    void SetEditable(bool on);

    QWidget* EditorWidget() override { return this; }
    std::string EditorText() const override;
    int ButtonWidth() const override { return TI_CustomComboBox::ButtonWidth(); }
    void SetTextRect(const QRect& rect) override;
    EditorCaret Caret() const override { return LineEditCaret(*this); }
    void SetCaret(int start, int end) override { SetLineEditCaret(*this, start, end); }
    void UpdateTextRect() override;

  protected:
    void ChoiceAccepted() override;
    void KeyDown(gui::KeyInfo& key) override;
    void KeyPress(QChar& ch) override;
    void TextChanged() override;
    void contextMenuEvent(QContextMenuEvent* e) override;

  private:
    TComboStyle style_ = csFreeText;
    QRect textRect_;
};

}  // namespace gridcontrol
