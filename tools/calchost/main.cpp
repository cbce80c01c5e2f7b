// calchost: the reference host. It creates an exchange area, fills it with an order, loads the module,
// calls CalcModuleRun, and prints what came back.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/core/profile.h"
#include "plugin/param_table_text.h"
#include "plugin/payload_compression.h"
#include "tools/calchost/modal_driver.h"
#include "tools/calchost/order_report.h"

namespace {

// The default area size, which matches the figure in the usage text; --area-size replaces it.
constexpr size_t kAreaSize = 1000000;

const char kUsage[] =
    "usage: calchost [--module PATH | --registry DIR] [--accept | --cancel] [--screenshot FILE.png]\n"
    "                [--out AREA_OUT] [--no-screen | --core-app] [--area-size N] [--call-name NAME]\n"
    "                [--area-name NAME] [--from-thread]\n"
    "                AREA_IN\n"
    "\n"
    "Creates a shared-memory exchange area of 1,000,000 bytes, fills it from AREA_IN (a raw area file, or a\n"
    "shorter parameter-table text that is padded with zero bytes), loads the module and calls "
    "CalcModuleRun.\n"
    "\n"
    "  --module PATH       the module to load (default: Vorlux.so beside calchost)\n"
    "  --registry DIR      load the module that Kelmar registered in DIR (VorluxUSERCALC.INI, GLOBAL/DLL)\n"
    "  --accept            accept the module's window (F3); message boxes are answered with their default;\n"
    "                      a window still open after the accept is cancelled\n"
    "  --cancel            cancel the module's window (Escape)\n"
    "  --screenshot FILE   save the module's window as PNG just before the accept or cancel\n"
    "  --settings          switch the module's window to its settings page before the screenshot\n"
    "  --out AREA_OUT      write the whole area after the call to this file\n"
    "  --report[=json]     instead of the returned table, print what the module changed: each order line\n"
    "                      with its tax rate and sum before and after, the lines left alone and why, the\n"
    "                      footer and the totals; as JSON with --report=json\n"
    "  --no-screen         be a host without a screen: no application object of calchost's own and no\n"
    "                      offscreen platform chosen; the environment (DISPLAY, ...) is what the module "
    "gets\n"
    "  --core-app          be a host whose application object has no windows (QCoreApplication)\n"
    "  --area-size N       create the area with N bytes instead of 1,000,000 (a host that got it wrong)\n"
    "  --call-name NAME    pass NAME to CalcModuleRun instead of the area's own name\n"
    "  --area-name NAME    create the area under NAME (default calchost_<process number>); when an area\n"
    "                      of that name is already there, the first free NAME_1, NAME_2, ...\n"
    "  --from-thread       call CalcModuleRun from a second thread of calchost's, not from the thread its\n"
    "                      application object lives in (a host that got the thread rule wrong)\n"
    "  --help              show this text and end\n"
    "  --version           show the version and end\n"
    "\n"
    "Without a display calchost runs offscreen; without --accept it then cancels.\n"
    "Exit code 0 when the call ran, 2 for bad arguments, 3 when the area or the module cannot be used.\n";

// Holds the command line as parsed. The area size stays text until main converts it. For report,
// drive and host, a later flag overrides an earlier one.
struct Options {
    std::string module, registry, screenshot, out, in, callName, areaSize, areaName;
    enum { NoReport, TextReport, JsonReport } report = NoReport;
    enum { None, Accept, Cancel } drive = None;
    bool settingsPage = false;
    bool fromThread = false;
    enum { Widgets, NoScreen, CoreApp } host = Widgets;
};

std::string Utf8(const std::string& cp1252) {
    return core::Cp1252ToUtf8(cp1252);
}

// The named area, removed again when the host is done. An area of that name that is already there (left
// by a host that was killed, whose process number came round again, or another program's) is never
// opened: the host takes the name with the first free number behind it instead.
class Area {
  public:
    // Tries the name itself and then name_1 up to name_99. O_EXCL makes each try fail on an
    // existing area instead of opening it. Any error other than "exists" stops the search at once.
    Area(const std::string& name, size_t size) : size_(size) {
        int fd = -1;
        for (int n = 0; fd < 0 && n < 100; ++n) {
            name_ = n == 0 ? name : name + "_" + std::to_string(n);
            fd = shm_open(("/" + name_).c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd < 0) throw std::runtime_error("cannot create the shared-memory area /" + name_);
        // From here on the destructor removes the name again.
        created_ = true;
        bool ok = ftruncate(fd, static_cast<off_t>(size_)) == 0;
        // The mapping is shared, so whatever the module writes through its own mapping of the name
        // is visible here. Closing the descriptor afterwards leaves the mapping in place.
        void* p = ok ? mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
        close(fd);
        if (p == MAP_FAILED) throw std::runtime_error("cannot map the shared-memory area /" + name_);
        view_ = static_cast<char*>(p);
    }
    // Unmaps and removes the name, so after a normal run no area is left behind under that name.
    ~Area() {
        if (view_) munmap(view_, size_);
        if (created_) shm_unlink(("/" + name_).c_str());
    }
    const std::string& Name() const { return name_; }
    char* Data() { return view_; }
    size_t Size() const { return size_; }

  private:
    std::string name_;
    size_t size_;
    bool created_ = false;
    char* view_ = nullptr;
};

// Returns false for a missing option value, an unknown option or a second input path. --version
// and --help end the process as soon as they are met, whatever follows.
bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Consumes the next argument as the option's value; at the end of the list it reports
        // failure instead.
        auto value = [&](std::string& target) {
            if (i + 1 >= argc) return false;
            target = argv[++i];
            return true;
        };
        if (a == "--version") {
            std::cout << "calchost (Vorlux) " VORLUX_PROJECT_VERSION "\n";
            std::exit(0);
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else if (a == "--module") {
            if (!value(o.module)) return false;
        } else if (a == "--registry") {
            if (!value(o.registry)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--out") {
            if (!value(o.out)) return false;
        } else if (a == "--report") {
            o.report = Options::TextReport;
        } else if (a == "--report=json") {
            o.report = Options::JsonReport;
        } else if (a == "--settings") {
            o.settingsPage = true;
        } else if (a == "--accept") {
            o.drive = Options::Accept;
        } else if (a == "--cancel") {
            o.drive = Options::Cancel;
        } else if (a == "--area-size") {
            if (!value(o.areaSize)) return false;
        } else if (a == "--call-name") {
            if (!value(o.callName)) return false;
        } else if (a == "--area-name") {
            if (!value(o.areaName)) return false;
        } else if (a == "--no-screen") {
            o.host = Options::NoScreen;
        } else if (a == "--from-thread") {
            o.fromThread = true;
        } else if (a == "--core-app") {
            o.host = Options::CoreApp;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "calchost: unknown option " << a << "\n";
            return false;
        } else if (o.in.empty()) {
            o.in = a;
        } else {
            return false;
        }
    }
    // The input file is required, and --module and --registry together are rejected.
    return !o.in.empty() && (o.module.empty() || o.registry.empty());
}

// The library a registration names: "DLL" in section "GLOBAL" of the module's own file in `dir`.
std::string RegisteredModule(const std::string& dir) {
    // A missing file or key yields an empty name, which main turns into exit code 3.
    std::string ini = core::WithTrailingBackslash(dir) + "VorluxUSERCALC.INI";
    std::string module = core::IniFile(ini).ReadString("GLOBAL", "DLL", "");
    if (module.empty()) std::cerr << "calchost: no module registered in " << ini << " (GLOBAL/DLL)\n";
    return module;
}

// Reads the area as parameter-table text, lists each row, then decodes the order lines. It ends by
// stating whether the module asked for a write-back.
void PrintSummary(const std::string& area) {
    plugin::ParamTable table;
    plugin::ParamTableFromText(area, table);
    bool written = false;
    std::cout << "returned table: " << table.RecordCount() << " rows\n";
    for (const auto& row : table.Rows()) {
        // A row without an identifier prints as "(null)".
        std::string ident = row.Ident.value_or("(null)");
        std::cout << "  " << Utf8(ident);
        if (row.ValueB) std::cout << " = \"" << Utf8(*row.ValueB) << "\"";
        if (row.ValueA) std::cout << "  [payload " << row.ValueA->size() << " bytes]";
        std::cout << "\n";
        // RTF payloads are shown as their first 240 characters, followed by "..." when there is
        // more.
        if (row.ValueA && row.ValueA->rfind("{\\rtf", 0) == 0) {
            const std::string& rtf = *row.ValueA;
            std::cout << "    " << Utf8(rtf.substr(0, 240)) << (rtf.size() > 240 ? "..." : "") << "\n";
        }
        // Only ACTION with exactly WRITE counts as a write-back.
        if (ident == "ACTION" && row.ValueB.value_or("") == "WRITE") written = true;
    }
    if (table.Locate("DATA")) {
        // The order lines, decoded whether or not they were compressed, one text line each.
        core::MemoryStream src(table.FieldAsText(plugin::ParamField::ValueA)), lines;
        // Decompresses when needed and otherwise passes the bytes through, so plain and compressed
        // order lines print alike.
        plugin::DecompressStream(src, lines);
        std::cout << "order lines (DATA):\n";
        std::istringstream text(lines.Bytes());
        for (std::string l; std::getline(text, l);) {
            // Strips the carriage return so CRLF and LF lines print the same.
            if (!l.empty() && l.back() == '\r') l.pop_back();
            std::cout << "  | " << Utf8(l) << "\n";
        }
    }
    std::cout << (written ? "ACTION = WRITE came back: the order was written back\n"
                          : "no ACTION = WRITE: the area is as the host left it\n");
}

// The most address space the process took up to now, as the kernel counts it for a memory limit
// (ulimit -v).
void PrintPeakMemory(std::ostream& out) {
    // If /proc is unavailable or has no VmPeak line, nothing is printed. substr(7) drops the
    // "VmPeak:" label and keeps the value with its unit.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmPeak:", 0) == 0) out << "peak address space: " << line.substr(7) << "\n";
}

}  // namespace

// Exit codes are 2 for bad arguments and 3 when the input, the area or the module cannot be used.
// It is 0 once the call has run, whatever CalcModuleRun returned.
int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::cerr << kUsage;
        return 2;
    }
    // A screen counts as present when either an X or a Wayland display is named.
    const bool headless = !getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY");
    // Offscreen is chosen only for the default widgets host, and only when no platform has been
    // set. With --no-screen or --core-app the environment stays exactly as given.
    if (headless && !getenv("QT_QPA_PLATFORM") && o.host == Options::Widgets)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const bool offscreen =
        std::string(getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "") == "offscreen";
    // Offscreen, nobody could answer the module's window, so a run without --accept or --cancel
    // cancels rather than waiting.
    if (o.drive == Options::None && offscreen) {
        std::cerr << "calchost: no display and no --accept/--cancel: cancelling\n";
        o.drive = Options::Cancel;
    }
    // A registry directory replaces any --module path with the module registered there.
    if (!o.registry.empty()) {
        o.module = RegisteredModule(o.registry);
        if (o.module.empty()) return 3;
    }
    if (o.module.empty()) o.module = core::ExecutableDir() + "Vorlux.so";

    std::ifstream in(o.in, std::ios::binary);
    if (!in) {
        std::cerr << "calchost: cannot read " << o.in << "\n";
        return 3;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string input = buffer.str();
    // strtoul stops at the first non-digit, so "abc" gives 0, which is refused with the usage
    // text, while "12abc" gives 12.
    const size_t areaSize = o.areaSize.empty() ? kAreaSize : std::strtoul(o.areaSize.c_str(), nullptr, 10);
    if (areaSize == 0) {
        std::cerr << kUsage;
        return 2;
    }
    if (input.size() > areaSize) {
        std::cerr << "calchost: " << o.in << " is larger than the area (" << areaSize << " bytes)\n";
        return 3;
    }

    // The application object is created before the module is loaded and lives outside the try
    // block, so the area is removed before the application goes away.
    std::unique_ptr<QCoreApplication> app;
    if (o.host == Options::Widgets) app = std::make_unique<QApplication>(argc, argv);
    if (o.host == Options::CoreApp) app = std::make_unique<QCoreApplication>(argc, argv);
    if (app) app->setApplicationName("calchost");
    try {
        Area area(o.areaName.empty() ? "calchost_" + std::to_string(getpid()) : o.areaName, areaSize);
        // The whole area is zeroed first, so shorter input is padded: a 300-byte text leaves
        // 999,700 zero bytes behind it.
        std::memset(area.Data(), 0, area.Size());
        std::memcpy(area.Data(), input.data(), input.size());

        // RTLD_NOW resolves all of the module's symbols at load time, so an unresolved dependency
        // fails here rather than during the call.
        void* lib = dlopen(o.module.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            std::cerr << "calchost: cannot load the module: " << dlerror() << "\n";
            return 3;
        }
        using RunFn = int32_t (*)(const char*);
        auto run = reinterpret_cast<RunFn>(dlsym(lib, "CalcModuleRun"));
        if (!run) {
            std::cerr << "calchost: " << o.module << " has no export CalcModuleRun\n";
            return 3;
        }

        // This state is captured by reference in the driver callback and carries over between its
        // visits.
        bool shot = false, pageSwitched = false, accepted = false;
        // Collects the message texts the module showed, for the order report.
        host::CallSeen seen;
        QPointer<QWidget> lastMessage;  // null again once that window is gone
        std::unique_ptr<host::ModalDriver> driver;
        // Only the widgets host has windows to drive; the other two hosts run the module without
        // key presses.
        if (o.host == Options::Widgets)
            driver = std::make_unique<host::ModalDriver>([&](QWidget* modal) {
                // Message boxes get their default answer through Return. If a screenshot is still
                // pending, the first window of any kind is saved.
                if (host::ModalDriver::IsMessage(modal)) {
                    const std::string message = host::ModalDriver::MessageText(modal).toStdString();
                    std::cerr << "message: " << message << "\n";
                    // The driver comes back every second while the window stays: each window once.
                    if (modal != lastMessage) seen.messages.push_back(message);
                    lastMessage = modal;
                    if (!o.screenshot.empty() && !shot)
                        shot = modal->grab().save(QString::fromStdString(o.screenshot));
                    host::ModalDriver::PressKey(modal, Qt::Key_Return);
                    return;
                }
                // On the first visit the callback only switches pages. The screenshot waits for
                // the next visit, when the settings page is showing.
                if (o.settingsPage && !pageSwitched) {
                    // As a click on the second tab; the driver comes back a second later, when the page
                    // shows.
                    if (auto* pages = modal->findChild<QTabWidget*>()) pages->setCurrentIndex(1);
                    pageSwitched = true;
                    return;
                }
                // shot stays false if saving fails, so the next visit tries again.
                if (!o.screenshot.empty() && !shot)
                    shot = modal->grab().save(QString::fromStdString(o.screenshot));
                // A window still open after the accept (an error was shown) is cancelled, as a user would.
                const bool accept = o.drive == Options::Accept && !accepted;
                if (accept) accepted = true;
                if (accept) host::ModalDriver::PressKey(modal, Qt::Key_F3);
                if (o.drive != Options::None && !accept) host::ModalDriver::PressKey(modal, Qt::Key_Escape);
            });

        // calchost presses the keys of the module's windows itself.
        if (driver) setenv("VORLUX_DRIVEN_BY_HOST", "1", 1);
        // Normally the area's actual name, which may carry a _N suffix; --call-name passes any
        // other text instead.
        const std::string callName = o.callName.empty() ? area.Name() : o.callName;
        int32_t result = -1;
        // The thread is joined before result is read, so the assignment inside the lambda has
        // completed.
        if (o.fromThread)
            std::thread([&] { result = run(callName.c_str()); }).join();
        else
            result = run(callName.c_str());
        // With a report, standard output carries the report alone (scripts read the JSON from it).
        std::ostream& notes = o.report == Options::NoReport ? std::cout : std::cerr;
        notes << "CalcModuleRun returned " << result << "\n";
        PrintPeakMemory(notes);
        if (!o.screenshot.empty())
            notes << (shot ? "screenshot saved to " : "no screenshot taken for ") << o.screenshot << "\n";

        // Copies the full area, trailing zeros included, as it stands after the call.
        std::string after(area.Data(), area.Size());
        if (!o.out.empty()) {
            // An existing output file is truncated, not appended to.
            std::ofstream out(o.out, std::ios::binary | std::ios::trunc);
            out.write(after.data(), static_cast<std::streamsize>(after.size()));
        }
        // A failure while summarising is reported but leaves the exit code at 0, because the call
        // has already run.
        try {
            if (o.report == Options::NoReport) {
                PrintSummary(after);
            } else {
                // Compares the input as sent with the area as returned, along with the messages
                // the driver recorded.
                const host::OrderReport report = host::CompareOrders(input, after, seen);
                std::cout << (o.report == Options::JsonReport ? host::ReportJson(report)
                                                              : host::ReportText(report));
            }
        } catch (const std::exception& e) {
            // The area is written out already; a host short of memory still ends in order.
            std::cerr << "calchost: no summary of the returned table: " << e.what() << "\n";
        }
    } catch (const std::exception& e) {
        // Reached when the area cannot be created or mapped.
        std::cerr << "calchost: " << e.what() << "\n";
        return 3;
    }
    // The module's return value does not affect the exit code; it appears only in the printed
    // note.
    return 0;
}
