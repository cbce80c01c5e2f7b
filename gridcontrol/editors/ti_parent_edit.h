#pragma once
// TI_ParentEdit: the edit family's published edit properties over the mask edit: the text alignment and
// the exit events (CanEmpty, OnKillFocus, OnShowError and OnGetErrorHint live in the base).
#include "gridcontrol/editors/ti_custom_mask_edit.h"

namespace gridcontrol {

enum TEditAlignment { eaLeftJustify, eaRightJustify, eaCenter };

class TI_ParentEdit : public TI_CustomMaskEdit {
    Q_OBJECT

  public:
    explicit TI_ParentEdit(QWidget* parent = nullptr) : TI_CustomMaskEdit(parent) {}

    TEditAlignment Alignment() const { return alignment_; }
    void SetAlignment(TEditAlignment alignment) {
        alignment_ = alignment;
        setAlignment((alignment == eaRightJustify ? Qt::AlignRight
                      : alignment == eaCenter     ? Qt::AlignHCenter
                                                  : Qt::AlignLeft) |
                     Qt::AlignVCenter);
        UpdateTextRect();
    }

  private:
    TEditAlignment alignment_ = eaLeftJustify;
};

}  // namespace gridcontrol
