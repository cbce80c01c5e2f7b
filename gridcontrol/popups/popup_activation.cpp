/*
 * Reports whether the application's active window is a TI_PopupWindow or a TI_PopupListBox, and
 * false when no window is active.
 */
#include "gridcontrol/popups/popup_activation.h"

#include <QApplication>

#include "gridcontrol/popups/popup_list_box.h"
#include "gridcontrol/popups/popup_window.h"

namespace gridcontrol {

bool ActiveWindowIsPopup() {
    QWidget* active = QApplication::activeWindow();
    return qobject_cast<TI_PopupWindow*>(active) || qobject_cast<TI_PopupListBox*>(active);
}

}  // namespace gridcontrol
