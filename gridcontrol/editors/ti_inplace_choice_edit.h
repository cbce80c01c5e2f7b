#pragma once
// TI_InplaceChoiceEdit: the grid's plain single-line text editor. Keys go to the grid first; typed
// characters to the grid's key-press event and then into the text.
#include "gridcontrol/control/cell_editor.h"
#include "gridcontrol/editors/inplace_caret.h"
#include "gridcontrol/editors/inplace_link.h"
#include "gridcontrol/editors/ti_choice_edit.h"

namespace gridcontrol {

class TI_InplaceChoiceEdit : public TI_ChoiceEdit, public CellEditor {
    Q_OBJECT

  public:
    explicit TI_InplaceChoiceEdit(QWidget* parent = nullptr);

    InplaceLink Link;

    QWidget* EditorWidget() override { return this; }
    std::string EditorText() const override;
    int ButtonWidth() const override { return TI_ChoiceEdit::ButtonWidth(); }
    void SetTextRect(const QRect& rect) override;
    EditorCaret Caret() const override { return LineEditCaret(*this); }
    void SetCaret(int start, int end) override { SetLineEditCaret(*this, start, end); }
    void UpdateTextRect() override;

  protected:
    void KeyDown(gui::KeyInfo& key) override;
    void KeyPress(QChar& ch) override;
    void TextChanged() override;

  private:
    QRect textRect_;
};

}  // namespace gridcontrol
