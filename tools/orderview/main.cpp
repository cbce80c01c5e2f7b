// orderview: shows an order in the module's own view, visible. It opens an exchange-area file or a raw
// order-line payload, can type a key script into the grid, save a screenshot and save the lines.
#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "grid/data_grid.h"
#include "grid/smart_data_grid_view.h"
#include "gridcontrol/access/factory.h"
#include "gridcontrol/find/find_interface.h"
#include "platform/core/stream.h"
#include "platform/gui/application.h"
#include "platform/gui/text.h"
#include "tools/orderview/key_script.h"
#include "tools/orderview/mouse_script.h"
#include "tools/orderview/order_display.h"
#include "tools/orderview/order_input.h"
#include "tools/orderview/order_window.h"

namespace {

// Printed with the key and mouse script help on stdout for --help, and on stderr whenever the
// arguments cannot be parsed.
const char kUsage[] =
    "usage: orderview [--edit] [--units LIST] [--calculator] [--keys KEYS] [--mouse STEPS]\n"
    "                 [--screenshot FILE.png] [--save-data FILE] [--size WxH] AREA_OR_DATA\n"
    "\n"
    "Shows the order of AREA_OR_DATA in the module's own view, under a find bar bound to its lines: the two\n"
    "text panes, the splitters and the order-line grid set up as the function window sets it (second lines\n"
    "on, the module's number settings, the currency display of the order's parameters). AREA_OR_DATA is an "
    "exchange-area file (the input\n"
    "calchost takes) or a raw order-line payload; compressed payloads are read too.\n"
    "\n"
    "  --edit              lift the view's read-only mode: cells can be edited, rows inserted and deleted\n"
    "                      (Enter past the last column, Down on the last line, Ctrl+Insert, Ctrl+Delete)\n"
    "  --units LIST        the units the \"Einheit\" pick-list offers, separated by commas "
    "(\"Stk,m,m\xC2\xB2\"),\n"
    "                      as a host may give them; the module's own view has none\n"
    "  --calculator        the amount columns \"Stueck\" and \"Einzelbetrag\" get the calculator button\n"
    "                      (Alt+Down or F2 opens it, Enter accepts, Escape cancels)\n"
    "  --keys KEYS         type the key script KEYS into the grid after loading (syntax below)\n"
    "  --mouse STEPS       then do the mouse script STEPS on the grid (syntax below)\n"
    "  --screenshot FILE   save what the window shows, after the keys, as PNG\n"
    "  --save-data FILE    save the grid's lines (its SaveToStream output) after the keys\n"
    "  --size WxH          the window's size (default 900x420)\n"
    "  --help              show this text and end\n"
    "  --version           show the version and end\n"
    "\n"
    "The find bar: F3 takes the term box, Enter there searches every cell and second line of the lines,\n"
    "Alt+Right and Alt+Left step the grid's cursor to the next and previous line found, Escape goes back\n"
    "to the grid (or cancels a running search).\n"
    "\n"
    "Without a display orderview runs offscreen; it then ends after the keys, the screenshot and the save.\n"
    "With a display and neither --screenshot nor --save-data the window stays open until it is closed.\n"
    "Exit code 0 on success, 2 for bad arguments, 3 when the input cannot be read or a file not written.\n"
    "\n";

// Command-line settings; an empty string means the option was not given, and the size defaults to
// 900x420.
struct Options {
    bool edit = false;
    bool calculator = false;
    std::string units;
    std::string keys, mouse, screenshot, saveData, input;
    int width = 900, height = 420;
};

// "900x420" gives 900 and 420. A missing x, or a side that atoi reads as 0 or less (as in
// "abcx420"), fails, and that makes the arguments bad.
bool ParseSize(const std::string& text, Options& o) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    o.width = std::atoi(text.substr(0, x).c_str());
    o.height = std::atoi(text.substr(x + 1).c_str());
    return o.width > 0 && o.height > 0;
}

// Arguments are read left to right, so --version and --help end the program the moment they are
// reached, unless an earlier argument has already failed. The first word not starting with '-' is
// the input. A second such word, a missing option value or no input at all makes the arguments
// bad.
bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the option's value and skips it; false when the option is the
        // last argument.
        auto value = [&](std::string& target) {
            if (i + 1 >= argc) return false;
            target = argv[++i];
            return true;
        };
        std::string size;
        if (a == "--version") {
            std::cout << "orderview (Vorlux) " VORLUX_PROJECT_VERSION "\n";
            std::exit(0);
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage << orderview::kKeyScriptHelp << orderview::kMouseScriptHelp;
            std::exit(0);
        } else if (a == "--edit") {
            o.edit = true;
        } else if (a == "--calculator") {
            o.calculator = true;
        } else if (a == "--units") {
            if (!value(o.units)) return false;
        } else if (a == "--keys") {
            if (!value(o.keys)) return false;
        } else if (a == "--mouse") {
            if (!value(o.mouse)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--save-data") {
            if (!value(o.saveData)) return false;
        } else if (a == "--size") {
            if (!value(size) || !ParseSize(size, o)) return false;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "orderview: unknown option " << a << "\n";
            return false;
        } else if (o.input.empty()) {
            o.input = a;
        } else {
            return false;
        }
    }
    return !o.input.empty();
}

// The units of --units, given in UTF-8 like the rest of the command line, as the grid's 8-bit texts.
std::vector<std::string> UnitList(const std::string& list) {
    // Splits at commas, skipping empty parts, and trims each unit, so "Stk,,m " gives Stk and m.
    std::vector<std::string> units;
    for (const QString& unit : QString::fromStdString(list).split(',', Qt::SkipEmptyParts))
        units.push_back(gui::FromQString(unit.trimmed()));
    return units;
}

// Reads the whole file as bytes with no line-end translation, since a payload may be compressed.
bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    bytes = buffer.str();
    return true;
}

// Saves into memory first, so nothing is written to path when the grid cannot save. The file is
// then truncated, and the result tells whether the write succeeded.
bool SaveLines(TDataGrid& grid, const std::string& path) {
    core::MemoryStream stream;
    if (!grid.SaveToStream(stream)) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << stream.Bytes();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::cerr << kUsage << orderview::kKeyScriptHelp << orderview::kMouseScriptHelp;
        return 2;
    }
    std::vector<orderview::KeyStroke> keys;
    std::vector<orderview::MouseStep> mouse;
    // Both scripts are parsed before any window exists, so a bad script ends with code 2 without
    // showing anything.
    try {
        keys = orderview::ParseKeyScript(o.keys);
    } catch (const std::invalid_argument& e) {
        std::cerr << "orderview: --keys: " << e.what() << "\n";
        return 2;
    }
    try {
        mouse = orderview::ParseMouseScript(o.mouse);
    } catch (const std::invalid_argument& e) {
        std::cerr << "orderview: --mouse: " << e.what() << "\n";
        return 2;
    }
    // Without an X11 or Wayland display, Qt is sent to the offscreen platform unless
    // QT_QPA_PLATFORM already names one. This must happen before QApplication is built, because Qt
    // picks its platform then.
    const bool headless = !getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY");
    if (headless && !getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string bytes;
    // The input is read before the application starts, so an unreadable file gives code 3 with no
    // window.
    if (!ReadFile(o.input, bytes)) {
        std::cerr << "orderview: cannot read " << o.input << "\n";
        return 3;
    }

    QApplication app(argc, argv);
    app.setApplicationName("orderview");
    gui::EnsureApplication();
    gridcontrol::access::InstallAccessibility();
    orderview::OrderWindow window;
    TFSmartDataGridView& view = window.View();
    // The find bar's height is added so the requested size is left for the order's view.
    window.resize(o.width, o.height + gridcontrol::kFindBarHeight);
    // A partly read order is still shown; only a warning is printed, and the exit code is
    // unaffected.
    if (!orderview::ShowOrder(view, orderview::ReadOrderInput(bytes), o.edit))
        std::cerr << "orderview: the grid could not read all of the lines; showing the rows it read\n";
    if (!o.units.empty()) orderview::OfferUnits(*view.DataGridOrder, UnitList(o.units));
    if (o.calculator) orderview::OfferCalculator(*view.DataGridOrder);
    window.show();
    window.activateWindow();
    // The grid gets the focus, and the pending show and activation events are handled before
    // typing so the first key reaches it. The grid is also where keys go when no widget has the
    // focus.
    view.DataGridOrder->setFocus();
    QApplication::processEvents();
    orderview::SendKeys(keys, view.DataGridOrder);
    // Mouse steps run after all the keys.
    orderview::SendMouse(mouse, *view.DataGridOrder);
    // Second lines settle their rows' heights over a paint or two.
    for (int i = 0; i < 3; ++i) {
        // grab paints the window into an image without needing a screen, so the settling works
        // offscreen too.
        window.grab();
        QApplication::processEvents();
    }
    // The screenshot and the save are both tried even when the first fails; either failure makes
    // the exit code 3.
    int status = 0;
    if (!o.screenshot.empty() && !window.grab().save(QString::fromStdString(o.screenshot))) {
        std::cerr << "orderview: cannot write " << o.screenshot << "\n";
        status = 3;
    }
    if (!o.saveData.empty() && !SaveLines(*view.DataGridOrder, o.saveData)) {
        std::cerr << "orderview: cannot write " << o.saveData << "\n";
        status = 3;
    }
    // Offscreen, or when a screenshot or save was asked for, the program ends here. Only a visible
    // run without outputs enters the event loop and stays until the window is closed.
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    if (offscreen || !o.screenshot.empty() || !o.saveData.empty()) return status;
    return app.exec();
}
