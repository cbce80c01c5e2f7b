// The preview view: its panes, splitter bars and grid as designed, the sum-cell rule, links in the panes,
// and the pane heights written when it goes.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <memory>

#include "grid/rich_edit_with_links.h"
#include "grid/smart_data_grid_view.h"
#include "platform/core/paths.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/shell.h"
#include "tests/support/temp_dir.h"
#include "ui/splitter/splitter_x.h"

namespace {

// Each test gets a new view from SetUp, so splitter drags and text from one test do not reach the
// next.
class View : public ::testing::Test {
  protected:
    void SetUp() override {
        gui::EnsureApplication();
        view = std::make_unique<TFSmartDataGridView>();
    }
    std::unique_ptr<TFSmartDataGridView> view;
};

TEST_F(View, PanesSplittersAndGridAsDesigned) {
    // The design values: pane heights of 37 and 50 are also what the view writes out when nobody
    // resized it.
    EXPECT_EQ(view->RTOP->height(), 37);
    EXPECT_EQ(view->RBOTTOM->height(), 50);
    EXPECT_EQ(view->SplitterX1->height(), 5);
    EXPECT_EQ(view->SplitterX1->Color(), gui::RGB(254, 245, 188));
    EXPECT_TRUE(view->RTOP->isReadOnly());
    EXPECT_TRUE(view->RTOP->AutoUrlDetect());
    EXPECT_EQ(view->windowTitle(), "Vorschau");
    EXPECT_EQ(view->DataGridOrder->ColCount(), 16);
    EXPECT_TRUE(view->DataGridOrder->ReadOnlyMode());
    const TGridOptions options = view->DataGridOrder->Options();
    for (TGridOption o : {goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing})
        EXPECT_TRUE(options.Contains(o)) << o;
}

// The flag is passed by reference and set only for known columns. It goes to true for the sum
// column and false for the unit price in the same row; column 300 and column -1 leave it as it
// was, whether false or true.
TEST_F(View, OnlyTheSumColumnIsForcedInSumRows) {
    const TDataGrid& g = *view->DataGridOrder;
    bool force = false;
    view->DataGridOrderForceFormatThisCell(g.ColumnIndex("SummeBetrag"), 1, force);
    EXPECT_TRUE(force);
    view->DataGridOrderForceFormatThisCell(g.ColumnIndex("Einzelbetrag"), 1, force);
    EXPECT_FALSE(force);
    force = false;
    view->DataGridOrderForceFormatThisCell(300, 1, force);
    EXPECT_FALSE(force);
    force = true;
    view->DataGridOrderForceFormatThisCell(-1, 1, force);
    EXPECT_TRUE(force);
}

TEST_F(View, SplittersResizeTheirPanesLiveAndKeepThemAtLeastMinSize) {
    // The view must be shown with a real size; otherwise the splitters have no spare height to
    // give the panes.
    view->resize(600, 400);
    view->show();
    view->SplitterX1->DragBy(20);
    // 37 + 20 = 57. A drag of -100 would give -43, so the height stays at the minimum of 30.
    EXPECT_EQ(view->RTOP->height(), 57);
    view->SplitterX1->DragBy(-100);
    EXPECT_EQ(view->RTOP->height(), 30);
    // The lower splitter's delta works the other way round: -20 makes the bottom pane 50 + 20 =
    // 70, and +1000 clamps it at 30.
    view->SplitterX2->DragBy(-20);  // up: the bottom pane grows
    EXPECT_EQ(view->RBOTTOM->height(), 70);
    view->SplitterX2->DragBy(1000);
    EXPECT_EQ(view->RBOTTOM->height(), 30);
}

TEST(SplitterX, NeighbourSizeRule) {
    struct Case {
        int size, delta, min, spare, result;
    } cases[] = {
        {37, 20, 30, 100, 57}, {37, -20, 30, 100, 30}, {37, 200, 30, 50, 87},
        {37, 10, 30, 0, 37},   {37, 10, 30, -5, 37},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::SplitterNeighbourSize(c.size, c.delta, c.min, c.spare), c.result) << c.size << c.delta;
}

TEST(SplitterX, PaintsColourEdgeLineAndGrip) {
    gui::EnsureApplication();
    ui::TSplitterX bar(nullptr, ui::TSplitterX::Side::Top);
    bar.resize(200, 5);
    QImage image(200, 5, QImage::Format_RGB32);
    bar.render(&image);
    // A top-side bar draws a light edge line on row 0 over its body colour.
    EXPECT_EQ(image.pixelColor(10, 0), QColor(248, 248, 248));
    EXPECT_EQ(image.pixelColor(10, 2), QColor(254, 245, 188));
    const ui::SplitterGrip grip = ui::SplitterGripSpan(200);
    // For a width of 200 the grip spans x 60 to 140, 80 pixels. At width 1000 it is capped at 100.
    EXPECT_EQ(grip.from, 60);
    EXPECT_EQ(grip.to, 140);
    EXPECT_EQ(image.pixelColor(60, 2), QColor(128, 128, 128));
    // Grey at (100,1) but body colour at (100,2): the grip is drawn in single pixels, not as a
    // solid band.
    EXPECT_EQ(image.pixelColor(100, 1), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(100, 2), QColor(254, 245, 188));
    EXPECT_EQ(ui::SplitterGripSpan(1000).to - ui::SplitterGripSpan(1000).from, 100);
}

TEST_F(View, LinkClickOpensTheTargetOnlyWithoutSelection) {
    std::vector<QString> opened;
    // The shell hook is replaced, so no real browser is started; the lambda records each target
    // and reports success.
    gui::SetShellOpen([&](const QString& target) {
        opened.push_back(target);
        return gui::ShellOpenResult::Ok;
    });
    view->RTOP->setPlainText("Siehe www.example.com bitte");
    ASSERT_FALSE(view->RTOP->Links().empty());
    emit view->RTOP->LinkReleased(6, 21, "www.example.com");
    EXPECT_EQ(opened, std::vector<QString>{"https://www.example.com"});
    QTextCursor c = view->RTOP->textCursor();
    c.setPosition(0);
    c.setPosition(4, QTextCursor::KeepAnchor);
    view->RTOP->setTextCursor(c);
    emit view->RBOTTOM->LinkReleased(6, 21, "www.example.com");  // no selection in the other pane
    // With text selected in RTOP, releasing the link there opens nothing. RBOTTOM has no
    // selection, so its release still opens, giving a count of 2.
    emit view->RTOP->LinkReleased(6, 21, "www.example.com");
    EXPECT_EQ(opened.size(), 2u);
    // The hook captures the local vector by reference, so it must be cleared before the vector
    // goes out of scope.
    gui::SetShellOpen({});
}

TEST(PaneHeights, WrittenIntoSectionModeKeepingOtherLines) {
    testing_support::TempDir dir;
    dir.Write("UserMode.INI", "; Benutzer\r\n[MODE]\r\nOther=1\r\n[X]\r\nY=2\r\n");
    // The heights go into [MODE] next to its existing keys. Other sections and the leading comment
    // line survive the rewrite.
    grid::WritePaneHeights(dir.File("UserMode.INI"), 37, 50);
    core::IniFile ini(dir.File("UserMode.INI"));
    EXPECT_EQ(ini.ReadInteger("MODE", "SmartDataGridInternalPreview.TopText.Height.", 0), 37);
    EXPECT_EQ(ini.ReadInteger("MODE", "SmartDataGridInternalPreview.BottomText.Height.", 0), 50);
    EXPECT_EQ(ini.ReadInteger("MODE", "Other", 0), 1);
    EXPECT_EQ(ini.ReadInteger("X", "Y", 0), 2);
    EXPECT_NE(dir.Read("UserMode.INI").find("; Benutzer"), std::string::npos);
    // A hidden pane is not written; a file that cannot be written is ignored.
    grid::WritePaneHeights(dir.File("UserMode.INI"), std::nullopt, 70);
    EXPECT_EQ(core::IniFile(dir.File("UserMode.INI"))
                  .ReadInteger("MODE", "SmartDataGridInternalPreview.TopText.Height.", 0),
              37);
    EXPECT_NO_THROW(grid::WritePaneHeights(dir.File("missing/dir/UserMode.INI"), 1, 2));
}

// The real file beside the executable, written when the view goes, also when it was never shown.
TEST(PaneHeights, AViewThatWasNeverResizedWrites37And50) {
    gui::EnsureApplication();
    const std::string file = core::ExecutableDir() + "UserMode.INI";
    // Removed before and after the test, so leftovers from other runs cannot satisfy the reads and
    // none are left behind.
    std::filesystem::remove(file);
    { TFSmartDataGridView hidden; }
    core::IniFile ini(file);
    EXPECT_EQ(ini.ReadInteger("MODE", "SmartDataGridInternalPreview.TopText.Height.", 0), 37);
    EXPECT_EQ(ini.ReadInteger("MODE", "SmartDataGridInternalPreview.BottomText.Height.", 0), 50);
    std::filesystem::remove(file);
}

}  // namespace
