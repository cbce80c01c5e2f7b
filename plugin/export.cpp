// The module's single export: the host calls it with the name of the exchange area it has filled.
#include <cstdint>
#include <cstdio>
#include <string>

#include "gridcontrol/access/factory.h"
#include "gridcontrol/find_interface.h"
#include "platform/core/scope_exit.h"
#include "platform/gui/application.h"
#include "platform/gui/guard.h"
#include "platform/gui/plain_message.h"
#include "plugin/function1.h"
#include "ui/cursors/animated_cursors.h"
#include "ui/skin/color_wrapper.h"

namespace {
// The skin applicator is found by its class name when a window is created; it is known from the moment
// the library is loaded.
[[maybe_unused]] const bool kColorWrapperRegistered = (ui::RegisterColorWrapper(), true);
// The find bar and the grid finder are there for forms that derive from them by name.
[[maybe_unused]] const bool kFindFormsRegistered = (gridcontrol::RegisterFindForms(), true);
}  // namespace

namespace {

// Where the host gives the module no screen, the toolkit would end the host's process on the first window:
// the module says so on standard error, the only channel left, and does nothing else.
bool ScreenAvailable() noexcept {
    const char* reason = nullptr;
    switch (gui::CheckScreen()) {
        case gui::ScreenCheck::Available:
            return true;
        case gui::ScreenCheck::NoDisplay:
            reason = "kein Bildschirm (weder DISPLAY noch WAYLAND_DISPLAY noch QT_QPA_PLATFORM ist gesetzt)";
            break;
        case gui::ScreenCheck::NoGuiApplication:
            reason = "das Programm hat ein Anwendungsobjekt ohne Fenster";
            break;
    }
    std::fprintf(stderr, "Vorlux: Kalkulation kann nicht angezeigt werden: %s.\n", reason);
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
    if (!ScreenAvailable()) return 0;
    gui::Guarded([name] { Run(name); }, [](const std::string& error) { gui::ShowPlainMessage(error); });
    return 0;
}
