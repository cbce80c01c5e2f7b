// The module's single export: the host calls it with the name of the exchange area it has filled.
#include <vorlux/vorlux.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gridcontrol/access/factory.h"
#include "gridcontrol/find/find_interface.h"
#include "platform/core/log_line.h"
#include "platform/core/scope_exit.h"
#include "platform/gui/application.h"
#include "platform/gui/guard.h"
#include "platform/gui/plain_message.h"
#include "plugin/function1.h"
#include "plugin/param_table.h"
#include "plugin/payload_compression.h"
#include "ui/cursors/animated_cursors.h"
#include "ui/skin/color_wrapper.h"

// The header hosts compile against states the module's own figures; a change on either side breaks the build.
static_assert(VORLUX_AREA_SIZE == plugin::kExchangeSize);
static_assert(VORLUX_PARAM_TEXT_MAX == plugin::kParamTextLimit);
static_assert(VORLUX_DATA_INFLATED_MAX == plugin::kMaxInflatedSize);
static_assert(VORLUX_ORDER_LINES_MAX == plugin::kMaxOrderLines);
static_assert(std::string_view(VORLUX_VERSION) == VORLUX_PROJECT_VERSION);
static_assert(std::string_view(VORLUX_ENTRY_NAME) == "CalcModuleRun");

namespace {
// The skin applicator is found by its class name when a window is created; it is known from the moment
// the library is loaded.
[[maybe_unused]] const bool kColorWrapperRegistered = (ui::RegisterColorWrapper(), true);
// The find bar and the grid finder are there for forms that derive from them by name.
[[maybe_unused]] const bool kFindFormsRegistered = (gridcontrol::RegisterFindForms(), true);
}  // namespace

namespace {

// Every line the module writes to the host's log carries its name.
[[maybe_unused]] const bool kLogNamed = (core::SetLogName("Vorlux"), true);

// A host that drives the module's windows from its own code (presses their keys) sets this, so that the
// module runs on a platform that shows its windows to nobody.
constexpr const char kDrivenByHost[] = "VORLUX_DRIVEN_BY_HOST";

bool HostDrivesWindows() {
    const char* value = std::getenv(kDrivenByHost);
    return value != nullptr && std::string_view(value) == "1";
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Why the module cannot show its window, or "" when it can.
std::string WhyNoScreen() {
    const gui::ScreenReport screen = gui::CheckScreen(HostDrivesWindows());
    switch (screen.check) {
        case gui::ScreenCheck::Available:
            return {};
        case gui::ScreenCheck::NoDisplay:
            return "kein Bildschirm (weder DISPLAY noch WAYLAND_DISPLAY noch QT_QPA_PLATFORM ist gesetzt)";
        case gui::ScreenCheck::DisplayUnreachable:
            return "kein Bildschirm (die Anzeige " + Quoted(screen.detail) + " ist nicht erreichbar)";
        case gui::ScreenCheck::NoSuchPlatform:
            return "kein Bildschirm (die Plattform " + Quoted(screen.detail) + " ist nicht vorhanden)";
        case gui::ScreenCheck::NobodySees:
            return "kein Bildschirm (auf der Plattform " + Quoted(screen.detail) +
                   " sieht niemand das Fenster; ein Programm, das das Fenster selbst bedient, setzt " +
                   kDrivenByHost + "=1)";
        case gui::ScreenCheck::NoGuiApplication:
            return "das Programm hat ein Anwendungsobjekt ohne Fenster";
    }
    return {};
}

// Where the host gives the module no screen, the toolkit would end the host's process on the first window;
// from a thread other than the application object's, the window's loop would never end. The module says
// so on standard error, the only channel left, and does nothing else.
bool CanShowWindow() noexcept {
    try {
        std::string reason = WhyNoScreen();
        if (reason.empty() && !gui::OnApplicationThread())
            reason =
                "Aufruf aus einem anderen Thread als dem des Anwendungsobjekts (jeder Aufruf muss aus "
                "dem Thread kommen, in dem das Anwendungsobjekt lebt)";
        if (reason.empty()) return true;
        core::WriteLogLine("Kalkulation kann nicht angezeigt werden: " + reason + ".");
    } catch (...) {
        core::WriteLogLine("Kalkulation kann nicht angezeigt werden.");
    }
    return false;
}

void Run(const char* name) {
    gui::KeepMemoryReserve();
    gui::EnsureApplication();
    gridcontrol::access::InstallAccessibility();
    // The cursor table needs the application object, so the module's cursors are registered on the first
    // call rather than when the library is mapped.
    ui::RegisterModuleCursors();
    auto window = plugin::TFCalcBasisClass::Create<plugin::TFFunction1>();
    const core::ScopeExit close([&] { window->CloseExchange(); });
    window->OpenExchange(name != nullptr ? std::string(name) : std::string());
    window->exec();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t CalcModuleRun(const char* name) noexcept {
    if (!CanShowWindow()) return VORLUX_RESULT_DONE;
    gui::Guarded([name] { Run(name); },
                 [](const std::string& error) {
                     core::WriteLogLine(error);
                     gui::ShowPlainMessage(error);
                 });
    return VORLUX_RESULT_DONE;
}
