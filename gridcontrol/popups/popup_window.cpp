/*
 * Gives the edit popups a frameless, always-on-top tool window that shows without taking the
 * activation. bounds_ follows the real geometry through the move and resize events. ShowPopup
 * passes bounds_, the anchor's screen rectangle and the monitors' work areas to PlacePopup. It
 * keeps the fit result, moves the window, calls PlacementChanged and only then shows the window.
 */
#include "gridcontrol/popups/popup_window.h"

#include <QMoveEvent>

#include "gridcontrol/popups/popup_placement.h"
#include "platform/gui/monitors.h"
#include "platform/gui/window_message.h"

namespace gridcontrol {

TI_PopupWindow::TI_PopupWindow(QWidget* anchor)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      anchor_(anchor) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    bounds_ = gui::Rect::FromQRect(geometry());
}

void TI_PopupWindow::SetPlacementKind(int kind) {
    kind_ = kind;
    if (isVisible()) ShowPopup();
}

void TI_PopupWindow::SetBounds(const gui::Rect& bounds) {
    setGeometry(bounds.ToQRect());
    bounds_ = bounds;
}

void TI_PopupWindow::ShowPopup() {
    std::optional<PopupAnchor> anchor;
    if (anchor_) {
        QWidget* outer = anchor_;
        QPoint topLeft = outer->mapToGlobal(QPoint(0, 0));
        anchor = PopupAnchor{gui::Rect::FromSize(topLeft.x(), topLeft.y(), outer->width(), outer->height()),
                             topLeft};
    }
    // For kind 0, bounds_ is also the position, so the window stays where it was last set or
    // moved.
    PopupPlacement p = PlacePopup(kind_, bounds_, anchor, fit_, MonitorWorkAreas());
    if (p.result) result_ = *p.result;
    move(p.position);
    // Subclasses see the new position and result_ before the window becomes visible.
    PlacementChanged();
    show();
    raise();
    shown_ = true;
}

void TI_PopupWindow::HidePopup() {
    hide();
    shown_ = false;
}

bool TI_PopupWindow::event(QEvent* e) {
    if (gui::WindowMessage::NumberOf(e) == kSetPlacementKindMessage) {
        SetPlacementKind(static_cast<int>(static_cast<gui::WindowMessage*>(e)->WParam()));
        return true;
    }
    return QWidget::event(e);
}

void TI_PopupWindow::moveEvent(QMoveEvent* e) {
    bounds_ = gui::Rect::FromQRect(geometry());
    QWidget::moveEvent(e);
}

void TI_PopupWindow::resizeEvent(QResizeEvent* e) {
    bounds_ = gui::Rect::FromQRect(geometry());
    QWidget::resizeEvent(e);
}

std::vector<gui::Rect> MonitorWorkAreas() {
    gui::Desktop& desktop = gui::CurrentDesktop();
    std::vector<gui::Rect> areas;
    for (int i = 0; i < desktop.MonitorCount(); ++i) areas.push_back(desktop.MonitorWorkArea(i));
    // When no monitor is reported, the desktop's work area is used, so PlacePopup always gets at
    // least one area.
    if (areas.empty()) areas.push_back(desktop.WorkArea());
    return areas;
}

}  // namespace gridcontrol
