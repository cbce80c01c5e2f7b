#pragma once
// TI_CustomMaskEdit: the family's input-mask facility. No edit of this module sets a mask, so the mask is
// only kept: an empty mask changes nothing, and a mask that does not fit reports 60693.
#include <string>

#include "gridcontrol/editors/ti_custom_edit.h"

namespace gridcontrol {

inline constexpr int kErrMaskMismatch = 60693;

class TI_CustomMaskEdit : public TI_CustomEdit {
    Q_OBJECT

  public:
    explicit TI_CustomMaskEdit(QWidget* parent = nullptr) : TI_CustomEdit(parent) {}

    const std::string& EditMask() const { return mask_; }
    void SetEditMask(const std::string& mask);

    virtual bool IsMasked() const { return !mask_.empty(); }
    // Re-applies the mask to an emptied text.
    virtual void ApplyMask() {}
    int ErrorHintDuration() const override;

  private:
    std::string mask_;
};

}  // namespace gridcontrol
