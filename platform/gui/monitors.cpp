/*
 * Picks the desktop in force and answers monitor questions from Qt's screens. A Desktop installed
 * by a test takes over from the built-in ScreenDesktop for as long as it is set. Each
 * ScreenDesktop query reads the screen list again with the primary screen moved to the front, so
 * an index means the same monitor in MonitorBounds, MonitorWorkArea and MonitorFromRect at the
 * moment of asking. WindowBounds and SetWindowBounds convert between a widget and its outer
 * rectangle.
 */
#include "platform/gui/monitors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace gui {

namespace {

std::unique_ptr<Desktop>& Installed() {
    // Empty until SetDesktop installs a replacement; resetting it to null falls back to the real
    // screens.
    static std::unique_ptr<Desktop> desktop;
    return desktop;
}

QList<QScreen*> OrderedScreens() {
    QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    // The primary screen is moved only when it is actually in the list, which makes it index 0 and
    // leaves the other screens in Qt's order.
    if (primary && screens.removeOne(primary)) screens.prepend(primary);
    return screens;
}

}  // namespace

Desktop& CurrentDesktop() {
    static ScreenDesktop screens;
    return Installed() ? *Installed() : screens;
}

void SetDesktop(std::unique_ptr<Desktop> desktop) {
    Installed() = std::move(desktop);
}

int ScreenDesktop::MonitorCount() const {
    return static_cast<int>(OrderedScreens().size());
}

Rect ScreenDesktop::MonitorBounds(int index) const {
    QList<QScreen*> screens = OrderedScreens();
    // An out-of-range index yields an empty Rect rather than failing.
    if (index < 0 || index >= screens.size()) return {};
    return Rect::FromQRect(screens[index]->geometry());
}

Rect ScreenDesktop::MonitorWorkArea(int index) const {
    QList<QScreen*> screens = OrderedScreens();
    if (index < 0 || index >= screens.size()) return {};
    return Rect::FromQRect(screens[index]->availableGeometry());
}

Rect ScreenDesktop::WorkArea() const {
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? Rect::FromQRect(primary->availableGeometry()) : Rect{};
}

// A monitor holding the rectangle's centre wins at once. Otherwise the monitor with the largest
// overlap wins, and ties keep the lower index.
int ScreenDesktop::MonitorFromRect(const Rect& r) const {
    QList<QScreen*> screens = OrderedScreens();
    QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    int best = 0;
    // Starting below zero means monitor 0 is chosen even when the rectangle touches no monitor and
    // every overlap is zero.
    long long bestArea = -1;
    for (int i = 0; i < screens.size(); ++i) {
        Rect s = Rect::FromQRect(screens[i]->geometry());
        if (s.Contains(centre.x(), centre.y())) return i;
        Rect cut = s.Intersected(r);
        long long area = static_cast<long long>(cut.Width()) * cut.Height();
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    return best;
}

std::optional<Rect> ScreenDesktop::ActiveWindowBounds() const {
    QWidget* w = QApplication::activeWindow();
    // A modal dialog may be active while no window counts as the active one, so it is asked for
    // next.
    if (!w) w = QApplication::activeModalWidget();
    if (!w) return std::nullopt;
    return WindowBounds(*w);
}

Rect WindowBounds(const QWidget& window) {
    QRect frame = window.frameGeometry();
    return Rect::FromQRect(frame);
}

void SetWindowBounds(QWidget& window, const Rect& bounds) {
    // The frame's extra size, for example a 810x630 frame around an 800x600 client gives 10x30.
    // Bounds of 1000x700 then resize the client to 990x670, so the outer size matches the bounds
    // that were asked for.
    QSize extra = window.frameGeometry().size() - window.geometry().size();
    window.move(bounds.left, bounds.top);
    window.resize(std::max(0, bounds.Width() - extra.width()), std::max(0, bounds.Height() - extra.height()));
}

}  // namespace gui
