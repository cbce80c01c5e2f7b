/*
 * Keeps at most one hint window for the module in a shared State and moves it between edits. Show
 * makes the window as a child of the edit, styles and places it, and installs a Watcher on the
 * application. Hide removes the watcher, the destroyed connection and the window. Each pointer in
 * State is a QPointer, so it reads null once its object is gone.
 */
#include "gridcontrol/editors/error_hint.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include "gridcontrol/popups/message_window.h"
#include "gridcontrol/popups/popup_activation.h"
#include "gridcontrol/popups/popup_placement.h"

namespace gridcontrol::error_hint {

namespace {

// Hides the hint on the next typed character and on a change of the active window.
class Watcher : public QObject {
  public:
    // Returns false so every event still reaches its target. A key press with no text, such as an
    // arrow or a modifier, leaves the hint up.
    bool eventFilter(QObject*, QEvent* e) override {
        const QEvent::Type t = e->type();
        const bool typed = t == QEvent::KeyPress && !static_cast<QKeyEvent*>(e)->text().isEmpty();
        const bool activation = t == QEvent::ApplicationStateChange || t == QEvent::WindowDeactivate;
        if (typed || (activation && !ActiveWindowIsPopup())) Hide();
        return false;
    }
};

struct State {
    QPointer<TI_MessageWindow> window;
    QPointer<QWidget> owner;
    QPointer<Watcher> watcher;
    QMetaObject::Connection ownerGone;
};

State& Shared() {
    static State state;
    return state;
}

void Watch() {
    State& s = Shared();
    if (s.watcher || !qApp) return;
    s.watcher = new Watcher;
    qApp->installEventFilter(s.watcher);
}

}  // namespace

TI_MessageWindow* Show(QWidget* edit, const QString& text, int ms) {
    State& s = Shared();
    // A hint for another edit is removed first, so the window is parented to the edit it is shown
    // for.
    if (s.window && s.owner != edit) Hide();
    if (!s.window) {
        s.window = new TI_MessageWindow(edit);
        s.owner = edit;
        // An edit that goes while its hint shows takes the hint with it.
        s.ownerGone = QObject::connect(edit, &QObject::destroyed, [] { Hide(); });
    }
    TI_MessageWindow* w = s.window;
    QFont f = w->font();
    f.setPointSize(8);
    w->setFont(f);
    w->SetKind(kHintInvalidValue);
    w->SetShape(kShapeBalloon);
    w->SetText(text);
    w->SetDisplayTime(ms);
    w->SetTimerOn(true);
    w->SetPlacementKind(kPlaceInAnchor);
    w->SetBounds(gui::Rect::FromSize(5, edit->height() - 9, w->width(), w->height()));
    w->ShowPopup();
    Watch();
    return w;
}

void Hide() {
    State& s = Shared();
    if (s.watcher) {
        if (qApp) qApp->removeEventFilter(s.watcher);
        s.watcher->deleteLater();
        s.watcher = nullptr;
    }
    // Dropping the connection keeps a later destruction of the old edit from hiding a hint shown
    // for another edit.
    QObject::disconnect(s.ownerGone);
    if (s.window) {
        s.window->HidePopup();
        s.window->deleteLater();
        s.window = nullptr;
    }
    s.owner = nullptr;
}

TI_MessageWindow* Current() {
    return Shared().window;
}

QWidget* Owner() {
    return Shared().owner;
}

}  // namespace gridcontrol::error_hint
