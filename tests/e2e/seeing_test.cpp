// What a person sees through the reference host: a skin file beside the host recolours the function
// window, its debug output lists the controls of every window that opens, and the preview view records
// its pane heights beside the host when the call ends.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/profile.h"
#include "plugin/param_table.h"
#include "plugin/param_table_text.h"
#include "tests/plugin/order_fixture.h"
#include "tests/register/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace order_fixture;

std::string Order(bool net) {
    plugin::ParamTable t;
    for (auto [k, v] : {std::pair{"Netto", net ? "1" : "0"},
                        {"DM", "0"},
                        {"CANCOMPRESS", "0"},
                        {"CPSTEUERHIGH", "19"},
                        {"CPSTEUERLOW", "7"},
                        {"ADRESSNAME", "Muster AG"}})
        t.AddRow(plugin::ParamRow{k, std::nullopt, v});
    t.AddRow(plugin::ParamRow{"DATA", OrderLines({Article("2", "10,00", "7")}), std::nullopt});
    return plugin::ParamTableToText(t);
}

// A host installation of its own: calchost and the module in a temporary folder, so that the skin file,
// the dump folder and "UserMode.INI" beside the host are this test's.
class HostFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::path build = std::getenv("VORLUX_BUILD_DIR");
        fs::copy_file(build / "Vorlux.so", dir.File("Vorlux.so"));
        fs::copy_file(build / "calchost", dir.File("calchost"));
        fs::permissions(dir.File("calchost"), fs::perms::owner_all);
    }
    register_test::ProgramResult Run(const std::string& order, const std::vector<std::string>& extra) {
        dir.Write("order.txt", order);
        std::vector<std::string> args = extra;
        args.push_back(dir.File("order.txt"));
        auto r = register_test::RunProgram(dir.File("calchost"), args);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        return r;
    }
    testing_support::TempDir dir;
};

TEST_F(HostFolder, SkinBesideTheHostRecoloursPanelAndButtonsInTheScreenshot) {
    dir.Write("calchost.SKM", "TPanel_Color=clRed\r\nTFlatButton_Color=clLime\r\n");
    Run(Order(true), {"--cancel", "--screenshot", dir.File("shot.png")});
    QImage shot(QString::fromStdString(dir.File("shot.png")));
    ASSERT_FALSE(shot.isNull());
    const int panelTop = shot.height() - 38;
    EXPECT_EQ(shot.pixelColor(10, panelTop + 19), QColor(255, 0, 0)) << "the button panel";
    EXPECT_EQ(shot.pixelColor(296 + 6, panelTop + 5 + 20), QColor(0, 255, 0)) << "the Abbrechen button";
    EXPECT_EQ(shot.pixelColor(434 + 6, panelTop + 5 + 20), QColor(0, 255, 0)) << "the Übernehmen button";
}

TEST_F(HostFolder, WithoutSkinTheWindowKeepsItsLook) {
    Run(Order(true), {"--cancel", "--screenshot", dir.File("shot.png")});
    QImage shot(QString::fromStdString(dir.File("shot.png")));
    ASSERT_FALSE(shot.isNull());
    EXPECT_NE(shot.pixelColor(10, shot.height() - 19), QColor(255, 0, 0));
}

TEST_F(HostFolder, DebugOutputDumpsEveryWindowThatOpens) {
    dir.Write("calchost.SKM", "DEBUGOUTPUT");
    Run(Order(false), {"--cancel"});  // refused: not in net amounts, so the message box opens too
    const std::string function = dir.Read("DEBUGSKIN/FFunction1-DEBUG.DAT");
    EXPECT_EQ(function.rfind("FFunction1.\r\n", 0), 0u) << function;
    for (const char* name : {"Panel1\r\n", "fca\r\n", "fca_abort\r\n", "PageControl1\r\n", "HTMLabel1\r\n"})
        EXPECT_NE(function.find(name), std::string::npos) << name;
    const std::string view = dir.Read("DEBUGSKIN/FSmartDataGridView-DEBUG.DAT");
    EXPECT_EQ(view,
              "FSmartDataGridView.\r\nRTOP\r\nSplitterX1\r\nDataGridOrder\r\nSplitterX2\r\nRBOTTOM\r\n");
    const std::string box = dir.Read("DEBUGSKIN/FKT_BOX-DEBUG.DAT");
    EXPECT_EQ(box.rfind("FKT_BOX.\r\n", 0), 0u) << box;
    EXPECT_NE(box.find("FB_BREAK2\r\n"), std::string::npos) << box;
}

TEST_F(HostFolder, CancelledCallLeavesBothPaneHeightsBesideTheHost) {
    dir.Write("UserMode.INI", "[MODE]\r\nAndere=5\r\n");
    Run(Order(true), {"--cancel"});
    core::IniFile ini(dir.File("UserMode.INI"));
    EXPECT_EQ(ini.ReadInteger("MODE", "SmartDataGridInternalPreview.TopText.Height.", 0), 37);
    EXPECT_EQ(ini.ReadInteger("MODE", "SmartDataGridInternalPreview.BottomText.Height.", 0), 50);
    EXPECT_EQ(ini.ReadInteger("MODE", "Andere", 0), 5);
}

}  // namespace
