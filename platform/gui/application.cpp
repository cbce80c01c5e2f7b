#include "platform/gui/application.h"

#include <QApplication>
#include <cstdlib>
#include <string_view>

#include "platform/gui/fonts.h"

namespace gui {

namespace {

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Whether one entry of the platform list (a name, optionally followed by ":" and arguments) can start.
// The two display servers need their connection; every other plug-in (offscreen, minimal, a frame buffer,
// a remote one) brings its own screen.
bool PlatformCanStart(std::string_view entry) {
    const std::string_view name = entry.substr(0, entry.find(':'));
    if (name == "xcb") return IsSet("DISPLAY");
    if (name.substr(0, 7) == "wayland") return IsSet("WAYLAND_DISPLAY");
    return !name.empty();
}

bool AnyPlatformCanStart(std::string_view list) {
    while (!list.empty()) {
        const size_t end = list.find(';');
        if (PlatformCanStart(list.substr(0, end))) return true;
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return false;
}

}  // namespace

ScreenCheck CheckScreen() {
    if (QCoreApplication::instance() != nullptr)
        return qobject_cast<QApplication*>(QCoreApplication::instance()) ? ScreenCheck::Available
                                                                         : ScreenCheck::NoGuiApplication;
    if (IsSet("QT_QPA_PLATFORM"))
        return AnyPlatformCanStart(std::getenv("QT_QPA_PLATFORM")) ? ScreenCheck::Available
                                                                   : ScreenCheck::NoDisplay;
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") ? ScreenCheck::Available : ScreenCheck::NoDisplay;
}

QApplication* EnsureApplication() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) {
        // QApplication keeps references to argc and argv for its whole life.
        static int argc = 1;
        static char name[] = "Vorlux";
        static char* argv[] = {name, nullptr};
        static QApplication* created = new QApplication(argc, argv);
        app = created;
    }
    RegisterSystemFonts();
    return app;
}

}  // namespace gui
