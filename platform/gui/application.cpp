#include "platform/gui/application.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/core/paths.h"
#include "platform/gui/fonts.h"

namespace gui {

namespace {

std::string Env(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr ? std::string(value) : std::string();
}

bool IsSet(const char* variable) {
    return !Env(variable).empty();
}

// The platforms the toolkit tries, in order, when QT_QPA_PLATFORM does not name them: the X server, with
// the Wayland compositor first in a Wayland session that is not GNOME's.
std::string DefaultPlatforms() {
    const QString desktop = QString::fromLocal8Bit(Env("XDG_CURRENT_DESKTOP") + " " + Env("DESKTOP_SESSION"));
    const bool gnome = desktop.contains(QLatin1String("gnome"), Qt::CaseInsensitive);
    return Env("XDG_SESSION_TYPE") == "wayland" && !gnome ? "wayland;xcb" : "xcb";
}

// The folders the toolkit looks for platform plug-ins in.
QStringList PlatformPluginDirs() {
    QStringList dirs;
    if (IsSet("QT_QPA_PLATFORM_PLUGIN_PATH"))
        dirs << QString::fromLocal8Bit(Env("QT_QPA_PLATFORM_PLUGIN_PATH"));
    for (const QString& dir :
         QString::fromLocal8Bit(Env("QT_PLUGIN_PATH")).split(QDir::listSeparator(), Qt::SkipEmptyParts))
        dirs << dir + "/platforms";
    dirs << QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms";
    const std::string exeDir = core::ExecutableDir();
    if (!exeDir.empty()) dirs << QString::fromStdString(exeDir) + "platforms";
    return dirs;
}

bool NamesPlatform(const QJsonObject& metaData, const QString& name) {
    const QJsonArray keys = metaData.value("MetaData").toObject().value("Keys").toArray();
    for (const QJsonValue& key : keys)
        if (key.toString().compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Read from the plug-ins' own descriptions; none of them is loaded.
bool PlatformInstalled(const QString& name) {
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins())
        if (NamesPlatform(plugin.metaData(), name)) return true;
    for (const QString& dir : PlatformPluginDirs())
        for (const QFileInfo& file : QDir(dir).entryInfoList(QDir::Files))
            if (NamesPlatform(QPluginLoader(file.absoluteFilePath()).metaData(), name)) return true;
    return false;
}

// Connects to the X server as the platform plug-in would, through the same client library; without that
// library the plug-in cannot start either.
bool XServerAnswers() {
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    static void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (xcb == nullptr) return false;
    auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    if (connect == nullptr || hasError == nullptr || disconnect == nullptr) return false;
    void* connection = connect(nullptr, nullptr);
    const bool answers = connection != nullptr && hasError(connection) == 0;
    if (connection != nullptr) disconnect(connection);
    return answers;
}

// The compositor's socket: WAYLAND_DISPLAY (default "wayland-0"), relative to XDG_RUNTIME_DIR.
bool WaylandCompositorAnswers() {
    if (IsSet("WAYLAND_SOCKET")) return true;
    std::string path = IsSet("WAYLAND_DISPLAY") ? Env("WAYLAND_DISPLAY") : "wayland-0";
    if (path[0] != '/') {
        if (!IsSet("XDG_RUNTIME_DIR")) return false;
        path = Env("XDG_RUNTIME_DIR") + "/" + path;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

bool ShowsToNobody(const QString& name) {
    for (const char* invisible : {"offscreen", "minimal", "minimalegl"})
        if (name.compare(QLatin1String(invisible), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// What starting one entry of the platform list (a name, optionally followed by ":" and arguments) would
// give.
ScreenReport TryPlatform(const QString& entry, bool hostDrivesWindows) {
    const QString name = entry.section(':', 0, 0);
    if (!PlatformInstalled(name)) return {ScreenCheck::NoSuchPlatform, name.toStdString()};
    if (name.compare(QLatin1String("xcb"), Qt::CaseInsensitive) == 0 && !XServerAnswers())
        return {ScreenCheck::DisplayUnreachable, Env("DISPLAY")};
    if (name.startsWith(QLatin1String("wayland"), Qt::CaseInsensitive) && !WaylandCompositorAnswers())
        return {ScreenCheck::DisplayUnreachable,
                IsSet("WAYLAND_DISPLAY") ? Env("WAYLAND_DISPLAY") : "wayland-0"};
    if (ShowsToNobody(name) && !hostDrivesWindows) return {ScreenCheck::NobodySees, name.toStdString()};
    return {ScreenCheck::Available, name.toStdString()};
}

}  // namespace

ScreenReport CheckScreen(bool hostDrivesWindows) {
    if (QCoreApplication::instance() != nullptr)
        return {qobject_cast<QApplication*>(QCoreApplication::instance()) ? ScreenCheck::Available
                                                                          : ScreenCheck::NoGuiApplication,
                {}};
    if (!IsSet("QT_QPA_PLATFORM") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
        return {ScreenCheck::NoDisplay, {}};
    const std::string platforms = IsSet("QT_QPA_PLATFORM") ? Env("QT_QPA_PLATFORM") : DefaultPlatforms();
    // The toolkit takes the first entry that starts; when none does, it ends the process. The first
    // entry's reason is the one the user is told.
    std::optional<ScreenReport> first;
    for (const QString& entry : QString::fromLocal8Bit(platforms).split(';', Qt::SkipEmptyParts)) {
        const ScreenReport report = TryPlatform(entry, hostDrivesWindows);
        // A platform that shows windows to nobody still starts: the toolkit stops looking there.
        if (report.check == ScreenCheck::Available || report.check == ScreenCheck::NobodySees) return report;
        if (!first) first = report;
    }
    return first.value_or(ScreenReport{ScreenCheck::NoSuchPlatform, platforms});
}

bool OnApplicationThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || app->thread() == QThread::currentThread();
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
