// The skin applicator: the skin file's names and values, the class table, the walk over a form's
// controls, the debug dump, and the registered class as the window-creation hook finds it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTabWidget>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>

#include "platform/core/paths.h"
#include "platform/core/scope_exit.h"
#include "platform/gui/form.h"
#include "platform/gui/library_class.h"
#include "platform/gui/panel.h"
#include "platform/gui/registry.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/ui_test_support.h"
#include "ui/buttons/flat_button.h"
#include "ui/messagebox/html_message_box.h"
#include "ui/skin/color_wrapper.h"
#include "ui/skin/skin_file.h"

namespace {

using testing_support::TempDir;
using ui::ParseSkinColor;
using ui::ParseSkinInteger;
using ui::SkinFile;

TEST(SkinFile, NamesMatchWithoutCaseAndTheFirstLineWins) {
    SkinFile skin("tpanel_color=clRed\r\nTPANEL_COLOR=clLime\nForm_Color=1\rLast=2");
    EXPECT_EQ(skin.Value("TPanel_Color"), "clRed");
    EXPECT_EQ(skin.Value("form_color"), "1");
    EXPECT_EQ(skin.Value("last"), "2");
    EXPECT_FALSE(skin.Value("Missing"));
}

TEST(SkinFile, SpacesAroundTheEqualSignNeverMatch) {
    SkinFile skin("TPanel_Color = clRed\nForm_Color =clRed\n");
    EXPECT_FALSE(skin.Value("TPanel_Color"));
    EXPECT_FALSE(skin.Value("Form_Color"));
    EXPECT_FALSE(ParseSkinColor(*skin.Value("TPanel_Color ")));  // " clRed" is no colour name
}

TEST(SkinFile, DebugOutputOnlyAsTheExactFirstLine) {
    EXPECT_TRUE(SkinFile("DEBUGOUTPUT").DebugOutput());
    EXPECT_TRUE(SkinFile("DEBUGOUTPUT\r\nA=1").DebugOutput());
    EXPECT_FALSE(SkinFile("debugoutput\nA=1").DebugOutput());
    EXPECT_FALSE(SkinFile("A=1\nDEBUGOUTPUT").DebugOutput());
    EXPECT_FALSE(SkinFile("DEBUGOUTPUT ").DebugOutput());
    EXPECT_FALSE(SkinFile("DEBUGOUTPUT").Empty());
    EXPECT_TRUE(SkinFile("").Empty());
}

TEST(SkinValues, Colors) {
    struct Case {
        const char* text;
        std::optional<uint32_t> value;
    } cases[] = {
        {"clRed", 0x0000FF},      {"CLRED", 0x0000FF},          {"clbtnface", 0x8000000F},
        {"clInfoBk", 0x80000018}, {"clNavy", 0x800000},         {"$00FF00", 0x00FF00},
        {"0x00FF00", 0x00FF00},   {"65280", 0x00FF00},          {"$80000005", 0x80000005},
        {"clRedd", std::nullopt}, {"", std::nullopt},           {"12abc", std::nullopt},
        {"$", std::nullopt},      {"$1FFFFFFFF", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseSkinColor(c.text), c.value) << c.text;
}

TEST(SkinValues, IntegersWithMinusOneMeaningNone) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"0", 0},
        {"2", 2},
        {"$10", 16},
        {"0x10", 16},
        {"-1", std::nullopt},
        {"clRed", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseSkinInteger(c.text), c.value) << c.text;
}

// A small form: two panels, a panel inside a panel, a flat button in it, a tab control whose page is a
// panel standing in for a tab sheet.
struct SkinForm {
    SkinForm() {
        uitest::EnsureApp();
        form = std::make_unique<gui::Form>();
        form->setObjectName("FTest");
        panel1 = Make<gui::Panel>(form.get(), "Panel1");
        panel2 = Make<gui::Panel>(form.get(), "Panel2");
        inner = Make<gui::Panel>(panel1, "Inner");
        button = Make<ui::TFlatButton>(inner, "Button1");
        tabs = Make<QTabWidget>(form.get(), "PageControl1");
        gui::ReplaceLibraryClass(tabs, {"TPageControl"});
        sheet = new gui::Panel;
        sheet->setObjectName("TabSheet1");
        gui::ReplaceLibraryClass(sheet, {"TTabSheet"});
        tabs->addTab(sheet, "Seite");
    }
    template <typename T>
    static T* Make(QWidget* parent, const char* name) {
        auto* w = new T(parent);
        w->setObjectName(name);
        return w;
    }
    std::unique_ptr<gui::Form> form;
    gui::Panel *panel1, *panel2, *inner, *sheet;
    ui::TFlatButton* button;
    QTabWidget* tabs;
};

TEST(ApplySkin, ClassDefaultsReachEveryControlWithoutItsOwnEntry) {
    SkinForm f;
    ui::ApplySkin(f.form.get(),
                  SkinFile("TPanel_Color=clRed\nFTest.Panel2|Color=clLime\nFTest.Inner|Color=$FF0000"), "");
    EXPECT_EQ(f.panel1->Color(), 0x0000FFu);
    EXPECT_EQ(f.panel2->Color(), 0x00FF00u);
    EXPECT_EQ(f.inner->Color(), 0xFF0000u);  // owned by a panel, addressed with the form's name
    EXPECT_EQ(f.sheet->Color(), gui::clBtnFace) << "a tab sheet is no panel, whatever Qt class stands in";
}

TEST(ApplySkin, FormEntryWinsOverFormColor) {
    SkinForm f;
    ui::ApplySkin(f.form.get(), SkinFile("Form_Color=clRed\nFTest|Color=clAqua"), "");
    EXPECT_EQ(f.form->Color(), 0xFFFF00u);
    SkinForm g;
    ui::ApplySkin(g.form.get(), SkinFile("Form_Color=clRed\nOther|Color=clAqua"), "");
    EXPECT_EQ(g.form->Color(), 0x0000FFu);
}

TEST(ApplySkin, InvalidOwnValueFallsBackToTheClassDefault) {
    SkinForm f;
    ui::ApplySkin(f.form.get(),
                  SkinFile("FTest.Button1|Color=purple-ish\nTFlatButton_Color=clYellow\n"
                           "FTest.Button1|ColorDown=clTeal\nTFlatButton_ColorDown=clRed\n"
                           "FTest.Button1|Margin=-1\nTFlatButton_Margin=7\nTFlatButton_Spacing=x"),
                  "");
    EXPECT_EQ(f.button->Color(), 0x00FFFFu);
    EXPECT_EQ(f.button->ColorDown(), 0x808000u);
    EXPECT_EQ(f.button->Margin(), 7);
    EXPECT_EQ(f.button->Spacing(), ui::TFlatButton().Spacing());
}

TEST(ApplySkin, VisibleZeroHidesAndOtherValuesChangeNothing) {
    SkinForm f;
    f.form->show();
    ui::ApplySkin(f.form.get(),
                  SkinFile("FTest.Panel1|Visible=0\nFTest.Panel2|Visible=-1\nFTest.PageControl1|Visible=abc\n"
                           "FTest.Button1|Visible=0"),
                  "");
    EXPECT_FALSE(f.panel1->isVisible());
    EXPECT_TRUE(f.panel2->isVisible());
    EXPECT_TRUE(f.tabs->isVisible());
    EXPECT_TRUE(f.button->isHidden());
}

TEST(ApplySkin, DebugOutputAloneWritesTheNamesDepthFirst) {
    SkinForm f;
    TempDir dir;
    ui::ApplySkin(f.form.get(), SkinFile("DEBUGOUTPUT"), dir.Path());
    const std::string expected =
        "FTest.\r\nPanel1\r\nInner\r\nButton1\r\nPanel2\r\nPageControl1\r\nTabSheet1\r\n";
    EXPECT_EQ(dir.Read("DEBUGSKIN/FTest-DEBUG.DAT"), expected);
    // The file is replaced, not appended to.
    ui::ApplySkin(f.form.get(), SkinFile("DEBUGOUTPUT"), dir.Path());
    EXPECT_EQ(dir.Read("DEBUGSKIN/FTest-DEBUG.DAT"), expected);
}

// The dump folder lies beside the host, where other users may plant a link under the dump's name: the
// dump is not written through it, and the file it points to stays as it was.
TEST(ApplySkin, DebugOutputWritesNoPlantedLink) {
    SkinForm f;
    TempDir dir;
    dir.Write("victim", "secret");
    std::filesystem::create_directory(dir.File("DEBUGSKIN"));
    std::filesystem::create_symlink(dir.File("victim"), dir.File("DEBUGSKIN/FTest-DEBUG.DAT"));
    ui::ApplySkin(f.form.get(), SkinFile("DEBUGOUTPUT"), dir.Path());
    EXPECT_EQ(dir.Read("victim"), "secret");
}

// The skin is read for every window: a FIFO under its name is no skin, at once.
TEST(SkinFile, AFifoIsNoSkinWithoutWaiting) {
    TempDir dir;
    const std::string fifo = dir.File("calchost.SKM");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto read = std::async(std::launch::async, [&] { return ui::ReadSkinFile(fifo).Empty(); });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // releases the reader held by the FIFO
        if (fd >= 0) close(fd);
        read.wait();
        FAIL() << "reading waited";
    }
    EXPECT_TRUE(read.get());
}

TEST(ApplySkin, GarbageAndEmptyFilesChangeNothing) {
    SkinForm f;
    const std::string garbage("\0\xFF=\x81|Color=\n==\r\r\n|=clRed\nTPanel_Color\n", 36);
    ui::ApplySkin(f.form.get(), SkinFile(garbage), "");
    ui::ApplySkin(f.form.get(), SkinFile(""), "");
    EXPECT_EQ(f.panel1->Color(), gui::clBtnFace);
    EXPECT_EQ(f.form->Color(), gui::clBtnFace);
}

// The real path: the skin file beside this test's executable, found through the class registry as the
// window-creation hook finds it.
class SkinBesideExecutable : public ::testing::Test {
  protected:
    void SetUp() override {
        ui::RegisterColorWrapper();
        path_ = ui::SkinFilePath();
        ASSERT_FALSE(path_.empty());
    }
    void TearDown() override {
        std::filesystem::remove(path_);
        std::filesystem::remove_all(core::ExecutableDir() + "DEBUGSKIN");
    }
    void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    std::string path_;
};

TEST_F(SkinBesideExecutable, PathIsTheExecutableWithSkmAppended) {
    EXPECT_EQ(path_, core::ExecutablePath() + ".SKM");
}

TEST_F(SkinBesideExecutable, RegisteredApplicatorColoursAWindow) {
    SkinForm f;
    Write("TPanel_Color=clRed\n");
    EXPECT_TRUE(gui::InvokeRegisteredOperation("TColorWrapper", "SetProperties", f.form.get()));
    EXPECT_EQ(f.panel1->Color(), 0x0000FFu);
}

// A skin file saved under another letter case ("<program>.skm") is the skin file all the same.
TEST_F(SkinBesideExecutable, FileUnderAnotherLetterCaseColoursAWindow) {
    const std::string lower = core::ExecutablePath() + ".skm";
    std::ofstream(lower, std::ios::binary) << "TPanel_Color=clRed\n";
    const core::ScopeExit removeIt([&] { std::filesystem::remove(lower); });
    EXPECT_EQ(ui::SkinFilePath(), lower);
    SkinForm f;
    EXPECT_TRUE(gui::InvokeRegisteredOperation("TColorWrapper", "SetProperties", f.form.get()));
    EXPECT_EQ(f.panel1->Color(), 0x0000FFu);
}

TEST_F(SkinBesideExecutable, MissingFileChangesNothing) {
    SkinForm f;
    std::filesystem::remove(path_);
    EXPECT_TRUE(gui::InvokeRegisteredOperation("TColorWrapper", "SetProperties", f.form.get()));
    EXPECT_EQ(f.panel1->Color(), gui::clBtnFace);
}

TEST_F(SkinBesideExecutable, UnreadableFileChangesNothing) {
    SkinForm f;
    std::filesystem::create_directory(path_);  // a folder where the file should be: reading fails
    EXPECT_TRUE(gui::InvokeRegisteredOperation("TColorWrapper", "SetProperties", f.form.get()));
    EXPECT_EQ(f.panel1->Color(), gui::clBtnFace);
}

// The message box runs the hook once its panels and buttons exist: the skin reaches its buttons, while
// the button panels keep the face colour.
TEST_F(SkinBesideExecutable, MessageBoxButtonsAreSkinnedAndItsButtonPanelsAreNot) {
    uitest::EnsureApp();
    Write("DEBUGOUTPUT\nTFlatButton_Color=clLime\nTPanel_Color=clRed\nFKT_BOX.FP_help|Color=clYellow\n");
    ui::TFKT_BOX box;
    EXPECT_EQ(box.FB_OK->Color(), 0x00FF00u);
    EXPECT_EQ(box.FB_BREAK2->Color(), 0x00FF00u);
    EXPECT_EQ(box.FP_help->Color(), 0x00FFFFu);
    EXPECT_EQ(box.Pmsg->Color(), gui::clBtnFace);
    EXPECT_EQ(box.Pquestion->Color(), gui::clBtnFace);
    std::ifstream dump(core::ExecutableDir() + "DEBUGSKIN/FKT_BOX-DEBUG.DAT");
    std::string first;
    std::getline(dump, first);
    EXPECT_EQ(first, "FKT_BOX.\r");
}

}  // namespace
