/*
 * Stacks the find bar above the order's view with no margins. Key presses anywhere in the window
 * pass through an application-wide event filter into HostKey before the focused widget sees them.
 */
#include "tools/orderview/order_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "grid/data_grid.h"
#include "grid/order_line_finder.h"
#include "grid/smart_data_grid_view.h"

namespace orderview {

OrderWindow::OrderWindow() : view_(new TFSmartDataGridView(this)) {
    finder_ = new grid::OrderLineFinder(*view_->DataGridOrder, this);
    finder_->setWindowFlags(Qt::Widget);  // a bar inside the window, not a window of its own
    finder_->setFixedHeight(gridcontrol::kFindBarHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(finder_);
    layout->addWidget(view_, 1);
    setWindowTitle(QStringLiteral("orderview"));
    // The filter sits on the application, so it sees keys before the grid or the term box does.
    // The destructor removes it again.
    qApp->installEventFilter(this);
}

OrderWindow::~OrderWindow() {
    qApp->removeEventFilter(this);
}

bool OrderWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    // Only keys aimed at this window's widgets are taken. A true result from HostKey swallows the
    // key.
    if (!isAncestorOf(static_cast<QWidget*>(watched))) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return HostKey(key->key(), key->modifiers());
}

bool OrderWindow::HostKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool inTermBox = finder_->DCCfullS->isAncestorOf(focusWidget());
    if (key == Qt::Key_F3 && modifiers == Qt::NoModifier) {
        finder_->DCCfullS->setFocus();
        return true;
    }
    // A running search is checked before the term box, so Escape there cancels the search and
    // keeps the focus in place.
    if (key == Qt::Key_Escape && finder_->Searching()) {
        finder_->fcaClick();
        return true;
    }
    if (key == Qt::Key_Escape && inTermBox) {
        view_->DataGridOrder->setFocus();
        return true;
    }
    if ((key == Qt::Key_Right || key == Qt::Key_Left) && modifiers == Qt::AltModifier) {
        (key == Qt::Key_Right ? finder_->fbnext : finder_->fbprev)->Click();
        return true;
    }
    return false;
}

}  // namespace orderview
