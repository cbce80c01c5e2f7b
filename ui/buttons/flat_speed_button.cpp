#include "ui/buttons/flat_speed_button.h"

#include "platform/gui/library_class.h"

namespace ui {

TFlatSpeedButton::TFlatSpeedButton(QWidget* parent) : TFlatButton(parent) {
    gui::SetLibraryClass(this, "TFlatSpeedButton");
    SetLayout(blGlyphLeft);
    SetTabStop(false);  // with TakesFocusOnClick false this gives Qt::NoFocus
}

}  // namespace ui
