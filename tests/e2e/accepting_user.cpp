// A user at the keyboard, for hosts that have no way to drive the module's window themselves: loaded into
// a host process with LD_PRELOAD, it starts with the application object that the module creates and
// accepts every window of the module (F3) and answers every message with its default button.
#include <QCoreApplication>
#include <QWidget>
#include <cstdlib>

#include "tools/calchost/modal_driver.h"

namespace {

// The host's windows are driven from here: the module may show them where nobody sees them (offscreen).
[[maybe_unused]] const bool kDrivenByHost = (setenv("VORLUX_DRIVEN_BY_HOST", "1", 1), true);

void StartAcceptingUser() {
    auto* user = new host::ModalDriver([](QWidget* modal) {
        const bool message = host::ModalDriver::IsMessage(modal);
        host::ModalDriver::PressKey(modal, message ? Qt::Key_Return : Qt::Key_F3);
    });
    user->setParent(QCoreApplication::instance());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartAcceptingUser)
