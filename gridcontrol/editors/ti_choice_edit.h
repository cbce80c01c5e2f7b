#pragma once
// TI_ChoiceEdit: the choice edit with its properties published; the text, lookup and pick-list editors of
// the grid start from here.
#include "gridcontrol/editors/ti_custom_choice_edit.h"

namespace gridcontrol {

class TI_ChoiceEdit : public TI_CustomChoiceEdit {
    Q_OBJECT
    Q_PROPERTY(bool MultiLine READ MultiLine WRITE SetMultiLine)
    Q_PROPERTY(bool ButtonExist READ ButtonExist WRITE SetButtonExist)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)

  public:
    explicit TI_ChoiceEdit(QWidget* parent = nullptr) : TI_CustomChoiceEdit(parent) {}
};

}  // namespace gridcontrol
