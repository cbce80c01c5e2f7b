#pragma once
// TI_FloatEdit: the numeric edit with its data type, value, draw style, read-only flag and button published.
#include "gridcontrol/editors/ti_custom_float_edit.h"

namespace gridcontrol {

class TI_FloatEdit : public TI_CustomFloatEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ DoubleValue WRITE SetDoubleValue)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(bool ButtonExist READ ButtonExist WRITE SetButtonExist)

  public:
    explicit TI_FloatEdit(QWidget* parent = nullptr) : TI_CustomFloatEdit(parent) {}

    double DoubleValue() const { return static_cast<double>(Value()); }
    void SetDoubleValue(double value) { SetValue(value); }
};

}  // namespace gridcontrol
