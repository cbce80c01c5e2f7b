#include "gridcontrol/popups/cancel_mode.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "gridcontrol/popups/popup_activation.h"

namespace gridcontrol {

namespace {

class CancelModeWatch : public QObject {
  public:
    void Add(QWidget* control, CancelModeListener* listener) {
        std::erase_if(watched_, [](const Watched& w) { return w.control.isNull(); });
        watched_.push_back({control, listener});
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                Notify(widget);
                break;
            case QEvent::WindowDeactivate:
                if (widget->isWindow()) NotifyDeactivated();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    // Copies of the list: a handler may make or free controls.
    void Notify(QWidget* pressed) {
        const std::vector<Watched> watched = watched_;
        for (const Watched& w : watched)
            if (w.control && w.listener->IsDroppedDown()) w.listener->CancelMode(pressed);
    }

    // The activation went elsewhere than to the control's window or one of the popups (a popup that the
    // window system activated when it showed hands it on when it loses it).
    void NotifyDeactivated() {
        if (ActiveWindowIsPopup()) return;
        const QWidget* active = QApplication::activeWindow();
        const std::vector<Watched> watched = watched_;
        for (const Watched& w : watched)
            if (w.control && w.listener->IsDroppedDown() && w.control->window() != active)
                w.listener->CancelMode(nullptr);
    }

    // The listener is the control itself or lives as long as it: it is asked only while the control does.
    struct Watched {
        QPointer<QWidget> control;
        CancelModeListener* listener;
    };
    std::vector<Watched> watched_;
};

QPointer<CancelModeWatch> watch;

}  // namespace

void WatchCancelMode(QWidget* control, CancelModeListener* listener) {
    if (!QCoreApplication::instance()) return;
    if (!watch) {
        watch = new CancelModeWatch;
        watch->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch);
    }
    watch->Add(control, listener);
}

}  // namespace gridcontrol
