/*
 * Chooses a monitor for a new window and computes where the window goes on it. ChooseMonitor
 * prefers the monitor the host named. Without one, it takes the first monitor that holds more than
 * half of the active window. If no monitor qualifies, PlaceOnMonitor falls back to the monitor the
 * platform puts the window on. ComputePlacement is pure arithmetic over the rectangles gathered
 * here. The creation hook then marks forms with a help context and hands the window to the skin
 * applicator by name.
 */
#include "platform/gui/placement.h"

#include <QVariant>
#include <QWidget>
#include <cstdlib>

#include "platform/gui/form.h"
#include "platform/gui/monitors.h"
#include "platform/gui/registry.h"

namespace gui {

namespace {

int& Preferred() {
    // -1 means no monitor has been named.
    static int monitor = -1;
    return monitor;
}

// Both axes must exceed half. A 800x600 window with 500x400 on the monitor qualifies, because 500
// > 400 and 400 > 300.
bool CoversMoreThanHalf(const Rect& monitor, const Rect& r) {
    Rect cut = monitor.Intersected(r);
    if (cut.IsEmpty()) return false;
    return cut.Width() > std::abs(r.Width()) / 2 && cut.Height() > std::abs(r.Height()) / 2;
}

// In an area from 0,0 to 1920,1040, an 800x600 window goes to 560,220. A 2000-wide window would
// start at x -40, so it is clamped to 0 and cut to 1920 wide.
Rect Centre(const Rect& area, Rect w) {
    int width = w.Width();
    int height = w.Height();
    int x = area.left + (area.Width() - width) / 2;
    int y = area.top + (area.Height() - height) / 2;
    // A window larger than the area starts at the area's edge (its caption stays reachable) and is cut.
    if (x < area.left) x = area.left;
    if (y < area.top) y = area.top;
    if (area.bottom < y + height) height = area.bottom - y;
    if (area.right < x + width) width = area.right - x;
    return Rect::FromSize(x, y, width, height);
}

}  // namespace

int PreferredMonitor() {
    return Preferred();
}
void SetPreferredMonitor(int monitor) {
    Preferred() = monitor;
}
void ResetPreferredMonitor() {
    Preferred() = -1;
}

MonitorChoice ChooseMonitor() {
    const Desktop& desktop = CurrentDesktop();
    const int count = desktop.MonitorCount();
    const int preferred = Preferred();
    // A preferred index outside the current monitors (or above 255) is ignored and the active
    // window decides instead.
    if (preferred != -1 && preferred >= 0 && preferred < count && preferred <= 255)
        return {preferred, desktop.MonitorBounds(preferred), preferred == 0};
    std::optional<Rect> window = desktop.ActiveWindowBounds();
    // Without an active or modal window, no monitor qualifies and the index stays empty.
    if (!window) return {};
    for (int i = 0; i < count; ++i) {
        Rect m = desktop.MonitorBounds(i);
        if (CoversMoreThanHalf(m, *window)) return {i, m, i == 0};
    }
    return {};
}

Rect ComputePlacement(const PlacementInput& in) {
    const Rect& w = in.window;
    const Rect& m = in.monitor;
    const int width = w.Width();
    const int height = w.Height();
    // The first monitor centres within the work area so task bars stay clear. Other monitors
    // centre within their full bounds.
    if (in.centred) return Centre(in.isFirst ? in.workArea : m, w);
    int x = w.left;
    int y = w.top;
    if (m.right < w.left + width) x = w.left + m.left;
    // Offsets are taken relative to the monitor. With a monitor starting at x 1920, a window at
    // left 100 moves to 2020.
    if (m.left > w.left) x = m.left + w.left;
    if (x < m.left) x = m.left;
    if (m.bottom < w.top + height) y = m.bottom - height;
    if (m.top > w.top) y = m.top;
    // On the first monitor the window is pushed back inside the work area, as far as its size
    // allows.
    if (in.isFirst) {
        const Rect& a = in.workArea;
        if (x < a.left) x = a.left;
        if (y < 0) y = 0;
        if (x + width > a.right) x = std::max(0, a.right - width);
        if (y + height > a.bottom) y = std::max(0, a.bottom - height);
    }
    return Rect::FromSize(x, y, width, height);
}

bool HasBorder(const QWidget* window) {
    if (!window || !window->isWindow()) return false;
    if (window->windowFlags() & Qt::FramelessWindowHint) return false;
    QVariant style = window->property("BorderStyle");
    // A window without a "BorderStyle" property counts as bordered.
    return !style.isValid() || style.toInt() != bsNone;
}

void PlaceOnMonitor(QWidget* window) {
    if (!HasBorder(window)) return;
    const bool centred = window->property("Position").toInt() == poScreenCenter;
    const Desktop& desktop = CurrentDesktop();
    PlacementInput in;
    in.window = WindowBounds(*window);
    in.centred = centred;
    MonitorChoice choice = ChooseMonitor();
    // The platform's own choice replaces an empty index and is treated as the first monitor.
    if (!choice.index) {
        choice.bounds = desktop.MonitorBounds(desktop.MonitorFromRect(in.window));
        choice.isFirst = true;
    }
    in.monitor = choice.bounds;
    in.isFirst = choice.isFirst;
    in.workArea = desktop.WorkArea();
    // Switching the position to designed after the first centring keeps the window where it was
    // put on later placements.
    if (centred) SetPublishedProperty(window, "Position", poDesigned);
    SetWindowBounds(*window, ComputePlacement(in));
}

void FormCreateHook(QWidget* window, bool place) {
    if (!window) return;
    if (qobject_cast<Form*>(window)) SetPublishedProperty(window, "HelpContext", 1);
    if (place && HasBorder(window)) PlaceOnMonitor(window);
    // Looked up by class name, so the window works whether or not a skin applicator is registered.
    InvokeRegisteredOperation("TColorWrapper", "SetProperties", window);
}

}  // namespace gui
