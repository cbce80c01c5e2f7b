#pragma once
// TI_InplaceGridEdit: the grid's lookup editor. F2 and its ellipsis button call the grid's lookup
// routine, unless the grid is read-only; otherwise a plain text editor.
#include "gridcontrol/editors/ti_inplace_choice_edit.h"

namespace gridcontrol {

class TI_InplaceGridEdit : public TI_InplaceChoiceEdit {
    Q_OBJECT

  public:
    explicit TI_InplaceGridEdit(QWidget* parent = nullptr);

    void ButtonClick(bool realPress) override;

  protected:
    void KeyDown(gui::KeyInfo& key) override;

  private:
    void CallLookup();
};

}  // namespace gridcontrol
