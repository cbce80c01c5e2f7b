#include "gridcontrol/popups/cancel_mode.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "gridcontrol/popups/popup_activation.h"
#include "gridcontrol/editors/ti_custom_choice_edit.h"

namespace gridcontrol {

namespace {

class CancelModeWatch : public QObject {
  public:
    void Add(TI_CustomChoiceEdit* edit) {
        std::erase_if(edits_, [](const QPointer<TI_CustomChoiceEdit>& e) { return e.isNull(); });
        edits_.emplace_back(edit);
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
    // Copies of the list: a handler may make or free edits.
    void Notify(QWidget* pressed) {
        const std::vector<QPointer<TI_CustomChoiceEdit>> edits = edits_;
        for (const QPointer<TI_CustomChoiceEdit>& edit : edits)
            if (edit && edit->IsDroppedDown()) edit->CancelMode(pressed);
    }

    // The activation went elsewhere than to the edit's window or one of the popups (a popup that the
    // window system activated when it showed hands it on when it loses it).
    void NotifyDeactivated() {
        if (ActiveWindowIsPopup()) return;
        const QWidget* active = QApplication::activeWindow();
        const std::vector<QPointer<TI_CustomChoiceEdit>> edits = edits_;
        for (const QPointer<TI_CustomChoiceEdit>& edit : edits)
            if (edit && edit->IsDroppedDown() && edit->window() != active) edit->CancelMode(nullptr);
    }

    std::vector<QPointer<TI_CustomChoiceEdit>> edits_;
};

QPointer<CancelModeWatch> watch;

}  // namespace

void WatchCancelMode(TI_CustomChoiceEdit* edit) {
    if (!QCoreApplication::instance()) return;
    if (!watch) {
        watch = new CancelModeWatch;
        watch->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch);
    }
    watch->Add(edit);
}

}  // namespace gridcontrol
