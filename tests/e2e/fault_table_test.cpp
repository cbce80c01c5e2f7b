// The faults a host installation meets, each run through the reference host and the built module as a
// user of the host would meet it: the host runs as an ordinary user (not root), so that file permissions
// hold. Every row states what the user is shown, how the host process ends, and what the area holds
// afterwards: byte for byte what the host wrote, or on acceptance exactly the host's text plus the reply
// row (the order already carries the full rate, so accepting changes nothing else), and the one line the
// module writes to the host's log (standard error) for each fault it shows.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugin/param_table.h"
#include "plugin/param_table_text.h"
#include "plugin/payload_compression.h"
#include "tests/e2e/order_files.h"
#include "tests/plugin/order_fixture.h"
#include "tests/register/run_program.h"
#include "tests/support/temp_dir.h"

// gcc says it builds with the address sanitizer through a macro, clang through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORLUX_CLANG_ASAN 1
#endif
#endif
#ifndef VORLUX_CLANG_ASAN
#define VORLUX_CLANG_ASAN 0
#endif

namespace {

namespace fs = std::filesystem;
using namespace order_fixture;

constexpr size_t kAreaSize = 1000000;
constexpr const char* kUser = "65534";  // nobody
const char kReply[] = "\"ACTION\",,\"WRITE\",\r\n";
const char kFooter[] = "{\\rtf1\\ansi Fu\\'dfzeile aus der Datei\\par}";

std::string Compressed(const std::string& bytes) {
    core::MemoryStream src(bytes), dst;
    plugin::CompressStream(src, dst);
    return dst.Bytes();
}

std::string OrderLinesAtFullRate() {
    Row a = Article("12,5", "38,90", "19");
    a.cells[kSum] = "486,25";
    a.second = "inkl. Kleber";
    return OrderLines({Text("t", "Bad"), a, Text("a", "Alternativ")});
}

// The host's table: parameters that let the window work, the given "DATA" payload, optional filler and
// footer.
std::string HostTable(const std::string& data, bool compress, const std::string& filler = {},
                      const std::string& footer = {}, const char* netto = "1") {
    plugin::ParamTable t;
    for (auto [k, v] : {std::pair{"Netto", netto},
                        {"DM", "0"},
                        {"CANCOMPRESS", compress ? "1" : "0"},
                        {"CPSTEUERHIGH", "19"},
                        {"CPSTEUERLOW", "7"},
                        {"CalcFileName", "B-17.CAL"}})
        t.AddRow(plugin::ParamRow{k, std::nullopt, v});
    t.AddRow(plugin::ParamRow{"DATA", data, std::nullopt});
    if (!filler.empty()) t.AddRow(plugin::ParamRow{"FILLER", filler, std::nullopt});
    if (!footer.empty()) t.AddRow(plugin::ParamRow{"RTFFOOT", footer, std::nullopt});
    return plugin::ParamTableToText(t);
}

// An order whose footer the module replaces by the user's file on acceptance.
std::string OrderWithFooter(const std::string& footer) {
    return HostTable(Compressed(OrderLinesAtFullRate()), true, {}, footer);
}

std::string Order() {
    return HostTable(Compressed(OrderLinesAtFullRate()), true);
}

// A table that fits the area but not once the reply row is added.
std::string OrderTooLargeForTheReply() {
    const std::string base = Order();
    size_t filler = (kAreaSize - base.size()) * 3 / 4;
    std::string text = HostTable(Compressed(OrderLinesAtFullRate()), true, std::string(filler, 'p'));
    while (text.size() + sizeof kReply - 1 <= kAreaSize || text.size() > kAreaSize) {
        filler += text.size() > kAreaSize ? -1 : 1;
        text = HostTable(Compressed(OrderLinesAtFullRate()), true, std::string(filler, 'p'));
    }
    return text;
}

std::string ManyLines(size_t lines) {
    std::string s;
    s.reserve(lines * 3);
    for (size_t i = 0; i < lines; ++i) s += "x\r\n";
    return s;
}

// The host's table around the order lines of a file of tests/e2e/orders, compressed.
std::string OrderFromFile(const char* name) {
    return HostTable(Compressed(order_files::Lines(name)), true);
}

// The same table with the order lines the module gives back, and the reply row.
std::string AcceptedOrderFromFile(const char* name) {
    return HostTable(Compressed(order_files::Expected(name)), true) + kReply;
}

std::string NotInNetAmounts() {
    std::string table = Order();
    const std::string net = "\"Netto\",,\"1\"";
    return table.replace(table.find(net), net.size(), "\"Netto\",,\"0\"");
}

const char kLinesUnreadable[] =
    "<B>Möglicher Fehler:</B><br>Die Auftragszeilen sind nicht lesbar: der Kopf mit den Spaltennamen fehlt.";

enum class AreaAfter { AsWritten, WithReply, WithFileFooterAndReply, Expected };
// Whether the footer file is one the host's user cannot write (it must stay as it was), or one the module
// may write on closing.
enum class FooterFile { Kept, MayBeWritten };

struct Installation {
    testing_support::TempDir host, module, work;
    std::string footer() const { return module.File("Vorlux.RTF"); }
};

struct Fault {
    const char* what;
    std::function<std::string()> order;  // the host's text
    std::function<void(Installation&)> arrange;
    std::vector<std::string> options;  // for calchost, besides the module and the area files
    const char* seen;                  // what the user is shown ("" for nothing)
    AreaAfter area;
    FooterFile footer = FooterFile::MayBeWritten;
    size_t areaSize = kAreaSize;
    // The module's line on standard error ("" for none); the lead-in "Vorlux: " is the row's own.
    const char* logged = "";
    std::function<void(Installation&)> check = nullptr;  // what else the installation holds afterwards
    std::function<std::string()> expected = nullptr;     // the area's text for AreaAfter::Expected
    const char* reported = "";                           // in calchost's report (with --report)
};

void Chmod(const std::string& path, mode_t mode) {
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

class FaultTable : public ::testing::Test {
  protected:
    // The host's directory holds a copy of calchost (so that the files named after the host are the
    // test's own), the module directory a copy of the module; the host's user may read both and write
    // only where the row says.
    void SetUp() override { Install(); }
    void Install() {
        in = std::make_unique<Installation>();
        const fs::path build = std::getenv("VORLUX_BUILD_DIR");
        fs::copy_file(build / "calchost", in->host.File("calchost"));
        fs::copy_file(build / "Vorlux.so", in->module.File("Vorlux.so"));
        Chmod(in->host.Path(), 0755);
        Chmod(in->module.Path(), 0777);
        Chmod(in->work.Path(), 0777);
    }

    // Runs the reference host as the unprivileged user; with a limit of address space (kilobytes) the host
    // runs under it, as a host whose memory ends would.
    register_test::ProgramResult Run(const std::string& order, const std::vector<std::string>& options,
                                     const std::vector<std::string>& environment = {},
                                     long addressSpaceKb = 0) {
        in->work.Write("order.txt", order);
        std::vector<std::string> args{"--reuid=" + std::string(kUser), "--regid=" + std::string(kUser),
                                      "--clear-groups", "/usr/bin/env"};
        args.insert(args.end(), environment.begin(), environment.end());
        if (addressSpaceKb > 0)
            args.insert(args.end(),
                        {"/bin/sh", "-c", "ulimit -v \"$0\" && exec \"$@\"", std::to_string(addressSpaceKb)});
        args.push_back(in->host.File("calchost"));
        args.insert(args.end(),
                    {"--module", in->module.File("Vorlux.so"), "--out", in->work.File("area.bin")});
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(in->work.File("order.txt"));
        return register_test::RunProgram("/usr/bin/setpriv", args);
    }

    std::string AreaAfterRun() { return in->work.Read("area.bin"); }

    std::unique_ptr<Installation> in;
};

std::string Padded(const std::string& text, size_t size = kAreaSize) {
    return text + std::string(size - text.size(), '\0');
}

const std::vector<Fault>& Faults() {
    static const std::vector<Fault> faults = {
        {"area missing",
         Order,
         nullptr,
         {"--cancel", "--call-name", "vorlux_no_such_area"},
         "Error opening file mapping object vorlux_no_such_area\r\nCode 2",
         AreaAfter::AsWritten,
         FooterFile::MayBeWritten,
         kAreaSize,
         "Vorlux: Error opening file mapping object vorlux_no_such_area Code 2\n"},
        {"area smaller than 1,000,000 bytes",
         Order,
         nullptr,
         {"--accept", "--area-size", "999999"},
         "Error mapping file",
         AreaAfter::AsWritten,
         FooterFile::MayBeWritten,
         999999,
         "Vorlux: Error mapping file calchost_"},
        {"table over the limit on write-back",
         OrderTooLargeForTheReply,
         nullptr,
         {"--accept"},
         "Kalkulation kann nicht gespeichert werden:</B><br>Auftragsdaten sind zu umfangreich",
         AreaAfter::AsWritten,
         FooterFile::MayBeWritten,
         kAreaSize,
         "Vorlux: Kalkulation kann nicht gespeichert werden: Auftragsdaten sind zu umfangreich\n"},
        // Failures of the start: the heading for unexpected errors before the message, and the window
        // closes by itself (the host's accept would find it still open and write the area back).
        {"payload over the inflate bound",
         [] { return HostTable(Compressed(std::string(plugin::kMaxInflatedSize + 1, '\n')), true); },
         nullptr,
         {"--accept"},
         "<B>Möglicher Fehler:</B><br>Die Auftragszeilen sind zu umfangreich: entpackt mehr als 67108864 "
         "Bytes.",
         AreaAfter::AsWritten,
         FooterFile::MayBeWritten,
         kAreaSize,
         "Vorlux: Möglicher Fehler: Die Auftragszeilen sind zu umfangreich: entpackt mehr als 67108864 "
         "Bytes.\n"},
        {"payload over the line bound",
         [] { return HostTable(Compressed(ManyLines(1000001)), true); },
         nullptr,
         {"--accept"},
         "<B>Möglicher Fehler:</B><br>Der Auftrag hat zu viele Zeilen: mehr als 1000000.",
         AreaAfter::AsWritten,
         FooterFile::MayBeWritten,
         kAreaSize,
         "Vorlux: Möglicher Fehler: Der Auftrag hat zu viele Zeilen: mehr als 1000000.\n"},
        {"order not in net amounts",
         [] { return HostTable(Compressed(OrderLinesAtFullRate()), true, {}, {}, "0"); },
         nullptr,
         {"--accept"},
         "Der Auftrag muss im Bearbeitungsmodus sein, und in Netto vorliegen.",
         AreaAfter::AsWritten,
         FooterFile::MayBeWritten,
         kAreaSize,
         "Vorlux: Der Auftrag muss im Bearbeitungsmodus sein, und in Netto vorliegen.\n"},
        {"footer file unreadable",
         Order,
         [](Installation& i) {
             i.module.Write("Vorlux.RTF", kFooter);
             Chmod(i.footer(), 0);
         },
         {"--accept"},
         "",
         AreaAfter::WithReply,
         FooterFile::Kept},
        {"footer file unwritable",
         Order,
         [](Installation& i) {
             i.module.Write("Vorlux.RTF", kFooter);
             Chmod(i.footer(), 0444);
         },
         {"--cancel"},
         "",
         AreaAfter::AsWritten,
         FooterFile::Kept},
        {"footer file is a directory",
         Order,
         [](Installation& i) { fs::create_directory(i.footer()); },
         {"--accept"},
         "",
         AreaAfter::WithReply,
         FooterFile::Kept},
        {"module folder read-only",
         Order,
         [](Installation& i) { Chmod(i.module.Path(), 0555); },
         {"--accept"},
         "",
         AreaAfter::WithReply,
         FooterFile::Kept},
        {"garbage footer file",
         Order,
         [](Installation& i) {
             i.module.Write("Vorlux.RTF", std::string("{\\rtf1{{{\\bin99999\x00\xff}", 20));
         },
         {"--cancel"},
         "",
         AreaAfter::AsWritten},
        // The host's skin file is named after the host's program and read by the skin applicator.
        {"garbage skin file",
         Order,
         [](Installation& i) { i.host.Write("calchost.SKM", std::string("\xff\xfe[\x00=\n\x81", 7)); },
         {"--accept"},
         "",
         AreaAfter::WithReply},
        // Order lines of hosts whose header differs from the module's own: taken by their names.
        {"header with fewer columns, SecondField among them",
         [] { return OrderFromFile("fewer_columns"); },
         nullptr,
         {"--accept"},
         "",
         AreaAfter::Expected,
         FooterFile::MayBeWritten,
         kAreaSize,
         "",
         nullptr,
         [] { return AcceptedOrderFromFile("fewer_columns"); }},
        {"header in another order, with a column of the host's own",
         [] { return OrderFromFile("other_order"); },
         nullptr,
         {"--accept"},
         "",
         AreaAfter::Expected,
         FooterFile::MayBeWritten,
         kAreaSize,
         "",
         nullptr,
         [] { return AcceptedOrderFromFile("other_order"); }},
        // Lines that cannot be taken by their names are a failure of the start, never empty rows.
        {"order lines without their header",
         [] { return OrderFromFile("no_header"); },
         nullptr,
         {"--accept", "--report"},
         kLinesUnreadable,
         AreaAfter::AsWritten,
         FooterFile::MayBeWritten,
         kAreaSize,
         "Vorlux: Möglicher Fehler: Die Auftragszeilen sind nicht lesbar: der Kopf mit den Spaltennamen "
         "fehlt.\n",
         nullptr,
         nullptr,
         "The order was not written back (start failure: Möglicher Fehler: Die Auftragszeilen sind nicht "
         "lesbar"},
        {"compressed order lines cut short",
         [] {
             const std::string whole = Compressed(OrderLinesAtFullRate());
             return HostTable(whole.substr(0, whole.size() - 8), true);
         },
         nullptr,
         {"--accept", "--report=json"},
         kLinesUnreadable,
         AreaAfter::AsWritten,
         FooterFile::MayBeWritten,
         kAreaSize,
         "Vorlux: Möglicher Fehler: Die Auftragszeilen sind nicht lesbar: der Kopf mit den Spaltennamen "
         "fehlt.\n",
         nullptr,
         nullptr,
         "\"outcome\": \"start failure: Möglicher Fehler: Die Auftragszeilen sind nicht lesbar"},
        {"empty order lines",
         [] { return HostTable("", true); },
         nullptr,
         {"--cancel", "--report"},
         "",
         AreaAfter::AsWritten,
         FooterFile::MayBeWritten,
         kAreaSize,
         "",
         nullptr,
         nullptr,
         "The order was not written back (not changed: cancelled)"},
        // Amounts that are no numbers: the sum the host sent stays, the rate is the full one.
        {"amounts that are no numbers",
         [] { return OrderFromFile("not_numbers"); },
         nullptr,
         {"--accept", "--report"},
         "",
         AreaAfter::Expected,
         FooterFile::MayBeWritten,
         kAreaSize,
         "",
         nullptr,
         [] { return AcceptedOrderFromFile("not_numbers"); },
         "sum kept: Einzelbetrag is not a number"},
        // What calchost reports for a call that changed nothing says why.
        {"cancelled order",
         Order,
         nullptr,
         {"--cancel", "--report"},
         "",
         AreaAfter::AsWritten,
         FooterFile::MayBeWritten,
         kAreaSize,
         "",
         nullptr,
         nullptr,
         "Artikel  (article line, not changed: cancelled)"},
        {"order not in net amounts",
         NotInNetAmounts,
         nullptr,
         {"--accept", "--report=json"},
         "<B>Der Auftrag muss im Bearbeitungsmodus sein, und in Netto vorliegen.",
         AreaAfter::AsWritten,
         FooterFile::MayBeWritten,
         kAreaSize,
         "Vorlux: Der Auftrag muss im Bearbeitungsmodus sein, und in Netto vorliegen.\n",
         nullptr,
         nullptr,
         "\"left_alone_because\": \"refused (not in net amounts)\""},
        // Names the module looks for are found whatever their letter case; the file keeps its name.
        {"footer file saved as vorlux.rtf",
         [] { return OrderWithFooter("{\\rtf1 alt}"); },
         [](Installation& i) { i.module.Write("vorlux.rtf", kFooter); },
         {"--accept"},
         "",
         AreaAfter::WithFileFooterAndReply,
         FooterFile::MayBeWritten,
         kAreaSize,
         "",
         [](Installation& i) {
             EXPECT_EQ(i.module.Read("vorlux.rtf"), kFooter);
             EXPECT_FALSE(fs::exists(i.footer()));
         }},
        {"pane heights file saved as usermode.ini",
         Order,
         [](Installation& i) {
             // The host's user owns the file, as it would have written it; the module writes only its own.
             i.host.Write("usermode.ini", "[MODE]\r\n");
             ASSERT_EQ(chown(i.host.File("usermode.ini").c_str(), std::stoi(kUser), std::stoi(kUser)), 0);
             Chmod(i.host.Path(), 0777);
         },
         {"--cancel"},
         "",
         AreaAfter::AsWritten,
         FooterFile::MayBeWritten,
         kAreaSize,
         "",
         [](Installation& i) {
             EXPECT_NE(i.host.Read("usermode.ini").find("SmartDataGridInternalPreview.TopText.Height."),
                       std::string::npos);
             EXPECT_FALSE(fs::exists(i.host.File("UserMode.INI")));
         }},
    };
    return faults;
}

}  // namespace

TEST_F(FaultTable, EachFaultIsToldAndLeavesTheAreaAsItShouldBe) {
    for (const Fault& f : Faults()) {
        SCOPED_TRACE(f.what);
        Install();
        if (f.arrange) f.arrange(*in);
        const std::string order = f.order();
        const std::string footerBefore = in->module.Read("Vorlux.RTF");
        const auto r = Run(order, f.options);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        const std::string area = AreaAfterRun();
        if (f.area == AreaAfter::AsWritten)
            EXPECT_TRUE(area == Padded(order, f.areaSize)) << "the area is not as the host wrote it\n"
                                                           << r.err;
        else if (f.area == AreaAfter::Expected)
            EXPECT_TRUE(area == Padded(f.expected())) << area.substr(0, area.find('\0')) << "\n" << r.err;
        else if (f.area == AreaAfter::WithReply)
            EXPECT_TRUE(area == Padded(order + kReply)) << area.substr(0, area.find('\0')) << "\n" << r.err;
        else
            EXPECT_TRUE(area == Padded(OrderWithFooter(kFooter) + kReply))
                << area.substr(0, area.find('\0')) << "\n"
                << r.err;
        // The host's log: the module's one line for a fault it showed, nothing of the module's otherwise.
        if (*f.logged)
            EXPECT_NE(r.err.find(f.logged), std::string::npos) << r.err;
        else
            EXPECT_EQ(r.err.find("Vorlux: "), std::string::npos) << r.err;
        if (f.check) f.check(*in);
        // calchost prints each message window's text after "message: ".
        if (*f.seen) {
            EXPECT_NE(r.err.find(std::string("message: ")), std::string::npos) << r.err;
        }
        if (*f.seen) {
            EXPECT_NE(r.err.find(f.seen), std::string::npos) << r.err;
        }
        if (!*f.seen) {
            EXPECT_EQ(r.err.find("message: "), std::string::npos) << r.err;
        }
        if (*f.reported) {
            EXPECT_NE(r.out.find(f.reported), std::string::npos) << r.out;
        }
        // What the host's user cannot write stays as it was.
        if (f.footer == FooterFile::Kept) {
            EXPECT_EQ(in->module.Read("Vorlux.RTF"), footerBefore);
            EXPECT_EQ(fs::is_directory(in->footer()), std::string(f.what) == "footer file is a directory");
        }
    }
}

// A host without a screen: no display in its environment, a display that does not answer, a platform that
// is not installed, one that shows the window to nobody, or an application object without windows; and a
// host that calls from another thread than its application object's. The toolkit would end the host's
// process on the first window (or the window would wait for ever), so the module says why on standard
// error and returns before it creates anything. Each host is a child process of its own.
TEST_F(FaultTable, HostWithoutAScreenIsToldOnStandardErrorAndKeepsRunning) {
    const std::vector<std::string> noDisplay{"-u", "DISPLAY",        "-u", "WAYLAND_DISPLAY",
                                             "-u", "QT_QPA_PLATFORM"};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), noDisplay.begin(), noDisplay.end());
        return more;
    };
    const struct {
        const char* what;
        std::vector<std::string> environment, options;
        const char* told;
    } hosts[] = {
        {"no display at all",
         noDisplay,
         {"--no-screen"},
         "Vorlux: Kalkulation kann nicht angezeigt werden: kein Bildschirm (weder DISPLAY"},
        {"a display server named but not there",
         with({"QT_QPA_PLATFORM=xcb"}),
         {"--no-screen"},
         "Vorlux: Kalkulation kann nicht angezeigt werden: kein Bildschirm (die Anzeige \"\" ist nicht"},
        {"DISPLAY set to a display without a server",
         with({"DISPLAY=:97"}),
         {"--no-screen"},
         "Vorlux: Kalkulation kann nicht angezeigt werden: kein Bildschirm (die Anzeige \":97\" ist nicht "
         "erreichbar).\n"},
        {"a platform that is not installed",
         with({"QT_QPA_PLATFORM=bogus"}),
         {"--no-screen"},
         "Vorlux: Kalkulation kann nicht angezeigt werden: kein Bildschirm (die Plattform \"bogus\" ist "
         "nicht "
         "vorhanden).\n"},
        {"the offscreen platform, nobody driving the window",
         with({"QT_QPA_PLATFORM=offscreen"}),
         {"--no-screen"},
         "Vorlux: Kalkulation kann nicht angezeigt werden: kein Bildschirm (auf der Plattform \"offscreen\" "
         "sieht niemand das Fenster; ein Programm, das das Fenster selbst bedient, setzt "
         "VORLUX_DRIVEN_BY_HOST=1).\n"},
        {"the minimal platform after one that is not installed",
         with({"QT_QPA_PLATFORM=bogus;minimal", "VORLUX_DRIVEN_BY_HOST=yes"}),
         {"--no-screen"},
         "Vorlux: Kalkulation kann nicht angezeigt werden: kein Bildschirm (auf der Plattform \"minimal\" "},
        {"an application object without windows",
         {},
         {"--core-app"},
         "Vorlux: Kalkulation kann nicht angezeigt werden: das Programm hat ein Anwendungsobjekt ohne "
         "Fenster.\n"},
        {"a call from another thread than the application object's",
         {},
         {"--from-thread", "--accept"},
         "Vorlux: Kalkulation kann nicht angezeigt werden: Aufruf aus einem anderen Thread als dem des "
         "Anwendungsobjekts"},
    };
    for (const auto& h : hosts) {
        SCOPED_TRACE(h.what);
        const std::string order = Order();
        const auto r = Run(order, h.options, h.environment);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("CalcModuleRun returned 0"), std::string::npos) << r.out << r.err;
        EXPECT_NE(r.err.find(h.told), std::string::npos) << r.err;
        EXPECT_TRUE(AreaAfterRun() == Padded(order));
    }
}

namespace {

// The most address space a calchost run took, as it reports it.
[[maybe_unused]] long PeakKb(const register_test::ProgramResult& r) {
    const size_t at = r.out.find("peak address space:");
    return at == std::string::npos ? -1 : std::strtol(r.out.c_str() + at + 19, nullptr, 10);
}

// Many article lines, each carrying a price and a tax rate, within both of the module's bounds: loading
// them takes memory, accepting them (a rate and a sum for every line) takes more.
[[maybe_unused]] std::string LargeOrder() {
    std::string lines = OrderLines({Text("t", "Gross")});
    const std::string line =
        "\"\",\"\",\"1\",\"\",\"A\",\"\",\"\",\"\",\"\",\"1,00\",\"7\",\"\",\"\",\"\",\"\",\"\",\"\",\r\n";
    lines.reserve(lines.size() + 500000 * line.size());
    for (int i = 0; i < 500000; ++i) lines += line;
    return HostTable(Compressed(lines), true);
}

}  // namespace

// A host under a memory limit that the order's load fits in but its acceptance does not: the user is told
// where the accept's errors are told, the window is cancelled, the host's process goes on and the area
// keeps what the host wrote. The limit lies between what the same order takes without one when cancelled
// and when accepted.
TEST_F(FaultTable, ExhaustedMemoryIsToldAndTheHostGoesOn) {
#if defined(__SANITIZE_ADDRESS__) || VORLUX_CLANG_ASAN
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#else
    const std::string order = LargeOrder();
    // One malloc arena: a thread's own arena reserves 64 MB of address space when the thread first
    // allocates, which a run may or may not do; under a limit the arena is simply not made. With one arena
    // the peaks below measure the module's own memory and repeat from run to run.
    const std::vector<std::string> oneArena{"MALLOC_ARENA_MAX=1"};
    const auto loadOnly = Run(order, {"--cancel"}, oneArena);
    const auto accepted = Run(order, {"--accept"}, oneArena);
    ASSERT_EQ(loadOnly.exitCode, 0) << loadOnly.err;
    ASSERT_EQ(accepted.exitCode, 0) << accepted.err;
    const long load = PeakKb(loadOnly), accept = PeakKb(accepted);
    ASSERT_GT(load, 0) << loadOnly.out;
    // Both peaks repeat to a few kilobytes from run to run; eight megabytes apart leave four on either side.
    ASSERT_GT(accept, load + 8 * 1024) << "accepting takes more than loading";
    const long limit = (load + accept) / 2;
    const auto r = Run(order, {"--accept"}, oneArena, limit);
    const std::string peaks = "peaks (kB): load " + std::to_string(load) + ", accept " +
                              std::to_string(accept) + ", limit " + std::to_string(limit) + "\n";
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("CalcModuleRun returned 0"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("message: "), std::string::npos) << peaks << r.err;
    EXPECT_NE(r.err.find("Zu wenig Arbeitsspeicher"), std::string::npos) << peaks << r.err;
    EXPECT_TRUE(AreaAfterRun() == Padded(order)) << "the area is not as the host wrote it";
#endif
}
