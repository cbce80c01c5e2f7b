#pragma once
// The application object inside a library: created on first use when the host has none, kept for the
// library's life.
class QApplication;

namespace gui {

// Whether this process can show windows. The toolkit ends the whole process when it is asked for a window
// without a screen, so a library asks this before it creates anything.
enum class ScreenCheck {
    Available,
    NoDisplay,         // no application object yet, and no display the platform plug-in could open
    NoGuiApplication,  // the host's application object is one without windows
};
ScreenCheck CheckScreen();

// Returns the running application, creating one when the process has none. Never null. Only where
// CheckScreen says Available.
QApplication* EnsureApplication();

}  // namespace gui
