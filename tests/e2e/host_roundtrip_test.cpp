// The module through the reference host, on an order whose lines already carry the full rate: cancelling
// returns the area byte for byte, and accepting returns every row, cell, second line and payload byte as
// the host sent them, plus the reply row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "plugin/param_table.h"
#include "plugin/param_table_text.h"
#include "plugin/payload_compression.h"
#include "tests/e2e/order_files.h"
#include "tests/plugin/order_fixture.h"
#include "tests/register/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace order_fixture;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Compressed(const std::string& bytes) {
    core::MemoryStream src(bytes), dst;
    plugin::CompressStream(src, dst);
    return dst.Bytes();
}

// Lines at the full rate with their sums as the module computes them, and texts that must survive.
std::string FullRateOrder(bool compress) {
    Row a = Article("12,5", "38,90", "19");
    a.cells[kSum] = "486,25";
    a.cells[kText] = "Fliesen \"Wei\xDF\" 30%%";
    a.second = "inkl. Kleber%cund Fugenmasse";
    Row b = Article("6", "44,50", "19", "5");
    b.cells[kSum] = "253,65";
    Row marker = Text("\x81", "Zwischensumme");
    marker.cells[kSum] = "739,90";
    const std::string lines =
        OrderLines({Text("t", "Bad \xC4nderung"), a, b, Text("a", "Alternativ"), marker});
    plugin::ParamTable t;
    for (auto [k, v] : {std::pair{"Netto", "1"},
                        {"DM", "0"},
                        {"CANCOMPRESS", compress ? "1" : "0"},
                        {"CPSTEUERHIGH", "19"},
                        {"CPSTEUERLOW", "7"},
                        {"CalcFileName", "B-17.CAL"},
                        {"Unbekannt", "bleibt"}})
        t.AddRow(plugin::ParamRow{k, std::nullopt, v});
    t.AddRow(plugin::ParamRow{"DATA", compress ? Compressed(lines) : lines, std::nullopt});
    t.AddRow(
        plugin::ParamRow{"RTFFOOT", std::string("{\\rtf1 Fu\\'dfzeile des Auftrags\\par}"), std::nullopt});
    return plugin::ParamTableToText(t);
}

// An order of other hosts' order lines: parameters that let the window work, the lines uncompressed.
std::string OrderOf(const std::string& lines) {
    plugin::ParamTable t;
    for (auto [k, v] : {std::pair{"Netto", "1"},
                        {"DM", "0"},
                        {"CANCOMPRESS", "0"},
                        {"CPSTEUERHIGH", "19"},
                        {"CPSTEUERLOW", "7"},
                        {"CalcFileName", "B-17.CAL"}})
        t.AddRow(plugin::ParamRow{k, std::nullopt, v});
    t.AddRow(plugin::ParamRow{"DATA", lines, std::nullopt});
    return plugin::ParamTableToText(t);
}

class HostRoundTrip : public ::testing::Test {
  protected:
    void SetUp() override {
        // A module directory of its own, without a footer file: the editor stays empty and the host's
        // footer comes back unchanged.
        fs::path build = std::getenv("VORLUX_BUILD_DIR");
        fs::copy_file(build / "Vorlux.so", module.File("Vorlux.so"));
        calchost = (build / "calchost").string();
    }
    std::string Run(const std::string& order, const char* drive, std::vector<std::string> extra = {}) {
        work.Write("order.txt", order);
        std::vector<std::string> args{"--module", module.File("Vorlux.so"), drive, "--out",
                                      work.File("area.bin")};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(work.File("order.txt"));
        auto r = register_test::RunProgram(calchost, args);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        std::string area = ReadFile(work.File("area.bin"));
        EXPECT_EQ(area.size(), 1000000u);
        return area;
    }
    testing_support::TempDir module, work;
    std::string calchost;
};

}  // namespace

TEST_F(HostRoundTrip, CancelReturnsTheAreaByteForByte) {
    for (bool compress : {true, false}) {
        const std::string order = FullRateOrder(compress);
        const std::string area = Run(order, "--cancel");
        EXPECT_TRUE(area == order + std::string(1000000 - order.size(), '\0')) << "compress " << compress;
    }
}

TEST_F(HostRoundTrip, AcceptWithoutChangesReturnsEveryByteAndTheReply) {
    for (bool compress : {true, false}) {
        const std::string order = FullRateOrder(compress);
        const std::string area = Run(order, "--accept");
        const std::string text = area.substr(0, area.find('\0'));
        EXPECT_TRUE(text == order + "\"ACTION\",,\"WRITE\",\r\n") << "compress " << compress << "\n" << text;
        EXPECT_EQ(area.find_first_not_of('\0', text.size()), std::string::npos);
    }
}

// An area left under the host's name (by a killed host whose process number came round again, or by another
// program) is neither used nor changed: the host creates the next free name and the call runs as always.
TEST_F(HostRoundTrip, AnAreaAlreadyThereUnderTheNameIsLeftAlone) {
    const std::string taken = "vorlux_taken_" + std::to_string(getpid());
    const int fd = shm_open(("/" + taken).c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
    ASSERT_GE(fd, 0);
    const std::string mine = "someone else's area";
    ASSERT_EQ(write(fd, mine.data(), mine.size()), static_cast<ssize_t>(mine.size()));
    const std::string order = FullRateOrder(false);
    const std::string area = Run(order, "--accept", {"--area-name", taken});
    EXPECT_EQ(area.substr(0, order.size()), order);
    std::string left(64, '\0');
    const ssize_t got = pread(fd, left.data(), left.size(), 0);
    close(fd);
    shm_unlink(("/" + taken).c_str());
    EXPECT_EQ(left.substr(0, static_cast<size_t>(got)), mine);
}

// Order lines as other hosts write them, accepted: the area that comes back is the host's table with the
// lines of the ".expected" file and the reply row. A header that names fewer columns, another order or
// columns of the host's own loses no cell and no second line; a line whose amounts are no numbers keeps
// its sum and still gets the full rate. Lines without a header block are refused: the area stays as the
// host wrote it.
TEST_F(HostRoundTrip, OrderLinesOfOtherHostsComeBackAsExpected) {
    const struct {
        const char* name;
        bool refused;
    } orders[] = {
        {"fewer_columns", false}, {"other_order", false}, {"not_numbers", false}, {"no_header", true}};
    for (const auto& o : orders) {
        SCOPED_TRACE(o.name);
        const std::string lines = order_files::Lines(o.name);
        ASSERT_FALSE(lines.empty());
        const std::string order = OrderOf(lines);
        const std::string area = Run(order, "--accept");
        const std::string expected =
            o.refused ? order : OrderOf(order_files::Expected(o.name)) + "\"ACTION\",,\"WRITE\",\r\n";
        EXPECT_TRUE(area == expected + std::string(1000000 - expected.size(), '\0'));
        // The order lines as they came back, to read in a failure.
        plugin::ParamTable back;
        plugin::ParamTableFromText(area, back);
        EXPECT_TRUE(back.Locate("DATA"));
        EXPECT_EQ(back.FieldAsText(plugin::ParamField::ValueA),
                  o.refused ? lines : order_files::Expected(o.name));
    }
}
