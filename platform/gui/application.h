#pragma once
// The application object inside a library: created on first use when the host has none, kept for the
// library's life.
#include <string>

class QApplication;

namespace gui {

// Whether this process can show windows. The toolkit ends the whole process when it is asked for a window
// without a screen (no display, a display that does not answer, a platform plug-in that is not there), so
// a library asks this before it creates anything.
enum class ScreenCheck {
    Available,
    NoDisplay,           // no application object yet, and none of DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM
    DisplayUnreachable,  // the display the platform would use does not answer (detail: its name)
    NoSuchPlatform,      // the platform named is not installed (detail: its name)
    NobodySees,          // the platform shows windows to nobody (detail: its name)
    NoGuiApplication,    // the host's application object is one without windows
};
struct ScreenReport {
    ScreenCheck check = ScreenCheck::Available;
    std::string detail;
};
// `hostDrivesWindows`: the host drives the windows itself (presses their keys from its own code), so a
// platform that shows them to nobody is a screen all the same. Only asked when no application object
// exists yet: a host with an application object of its own runs its own event loop.
ScreenReport CheckScreen(bool hostDrivesWindows);

// Whether the caller runs on the thread the application object lives in (true when there is none yet).
// Windows and their event loop work on that thread only; from any other a modal window never ends.
bool OnApplicationThread();

// Returns the running application, creating one when the process has none. Never null. Only where
// CheckScreen says Available.
QApplication* EnsureApplication();

}  // namespace gui
