// A user at the keyboard, for hosts that have no way to drive the module's window themselves: loaded into
// a host process with LD_PRELOAD, it starts with the application object that the module creates and
// accepts every window of the module (F3) and answers every message with its default button.
#include <QCoreApplication>
#include <QWidget>

#include "tools/calchost/modal_driver.h"

namespace {

void StartAcceptingUser() {
    auto* user = new host::ModalDriver([](QWidget* modal) {
        const bool message = host::ModalDriver::IsMessage(modal);
        host::ModalDriver::PressKey(modal, message ? Qt::Key_Return : Qt::Key_F3);
    });
    user->setParent(QCoreApplication::instance());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartAcceptingUser)
