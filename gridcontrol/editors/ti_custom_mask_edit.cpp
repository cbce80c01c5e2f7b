/*
 * Stores the mask and reapplies it; a mask mismatch keeps its hint up longer.
 */
#include "gridcontrol/editors/ti_custom_mask_edit.h"

namespace gridcontrol {

void TI_CustomMaskEdit::SetEditMask(const std::string& mask) {
    mask_ = mask;
    ApplyMask();
}

int TI_CustomMaskEdit::ErrorHintDuration() const {
    // 4000 ms for a mismatch, the base duration otherwise.
    return ErrorCode() == kErrMaskMismatch ? 4000 : TI_CustomEdit::ErrorHintDuration();
}

}  // namespace gridcontrol
