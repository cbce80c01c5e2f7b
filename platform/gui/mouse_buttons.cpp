/*
 * Tracks the right mouse button through one application-wide event filter. The filter records
 * whether a right press was the latest input and whether the right button is still down.
 * RightButtonClickedSinceAsked reads both values and clears the press, so each click is reported
 * at most once.
 */
#include "platform/gui/mouse_buttons.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

namespace gui {

namespace {

class ButtonWatch : public QObject {
  public:
    bool rightPressed = false;  // since the previous question, with nothing newer after it
    bool rightHeld = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                const bool right = static_cast<QMouseEvent*>(e)->button() == Qt::RightButton;
                // Any other button pressed after the right one overwrites the flag, so that
                // button's press becomes the newer input.
                rightPressed = right;
                rightHeld = rightHeld || right;
                break;
            }
            case QEvent::MouseButtonRelease:
                // Only a right-button release ends the hold; releases of other buttons leave it
                // unchanged.
                if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) rightHeld = false;
                break;
            case QEvent::KeyPress:
                // A key typed after the right press makes the press stale.
                rightPressed = false;
                break;
            default:
                break;
        }
        // The filter only observes: the base implementation returns false, so every event still
        // reaches its target.
        return QObject::eventFilter(watched, e);
    }
};

QPointer<ButtonWatch> watch;

}  // namespace

void WatchMouseButtons() {
    if (watch || !QCoreApplication::instance()) return;
    watch = new ButtonWatch;
    // Parented to the application, the filter dies with it and the QPointer turns null, so the
    // query then answers false.
    watch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}

bool RightButtonClickedSinceAsked() {
    if (!watch) return false;
    const bool clicked = watch->rightPressed && !watch->rightHeld;
    // Cleared whether or not the click counted, so the same press is never reported twice.
    watch->rightPressed = false;
    return clicked;
}

}  // namespace gui
