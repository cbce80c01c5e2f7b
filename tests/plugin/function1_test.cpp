// The function window as a class: the tax update, the footer, the pages, and its keys.
#include "plugin/function1.h"
#include "ui/buttons/flat_hint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "grid/data_grid.h"
#include "numbers/number_settings.h"
#include "platform/core/paths.h"
#include "platform/core/stream.h"
#include "platform/gui/application.h"
#include "platform/gui/panel.h"
#include "plugin/param_table_text.h"
#include "tests/plugin/order_fixture.h"
#include "tests/support/shm_area.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/shown_document.h"
#include "ui/buttons/flat_button.h"
#include "ui/buttons/flat_speed_button.h"
#include "ui/richtext/rich_edit.h"
#include "ui/richtext/rich_toolbar.h"
#include "ui/skin/color_wrapper.h"
#include "ui/skin/skin_file.h"

using namespace plugin;
using namespace order_fixture;
using testing_support::ShmArea;

namespace {

class Window : public TFFunction1 {
  public:
    std::vector<std::string> messages;

  protected:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
};

// The footer file lives beside the module; here the module is this test program. Each test starts
// without one and leaves none behind.
struct FooterFile {
    FooterFile() { std::filesystem::remove(TFFunction1::FooterFileName()); }
    ~FooterFile() { std::filesystem::remove(TFFunction1::FooterFileName()); }
    bool Exists() const { return core::FileExists(TFFunction1::FooterFileName()); }
    void Write(const std::string& bytes) const {
        std::ofstream(TFFunction1::FooterFileName(), std::ios::binary) << bytes;
    }
    std::string Read() const {
        std::ifstream file(TFFunction1::FooterFileName(), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
};

// A footer made by another word processor: a table, links, a PNG and a JPEG picture.
std::string ForeignFooter() {
    std::ifstream file(std::string(RTF_DATA_DIR) + "footer_table.rtf", std::ios::binary);
    EXPECT_TRUE(file.good());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string ParamText(std::initializer_list<std::pair<const char*, const char*>> values,
                      const std::string& lines, const char* footer = nullptr) {
    ParamTable t;
    for (auto [k, v] : values) t.AddRow(ParamRow{k, std::nullopt, v});
    t.AddRow(ParamRow{"DATA", lines, std::nullopt});
    if (footer) t.AddRow(ParamRow{"RTFFOOT", std::string(footer), std::nullopt});
    return ParamTableToText(t);
}

// A window on an area, started as the frame starts it, but not shown.
std::unique_ptr<Window> Started(ShmArea& area) {
    gui::EnsureApplication();
    numbers::ResetSettings(numbers::NumberSettings{});
    auto w = TFCalcBasisClass::Create<Window>();
    w->OpenExchange(area.Name());
    w->StartCalculation();
    return w;
}

std::vector<std::string> Column(TDataGrid& g, int col) {
    std::vector<std::string> v;
    for (int row = 1; row < g.RowCount(); ++row) v.push_back(g.GetCellText(col, row));
    return v;
}

ParamTable Returned(const ShmArea& area) {
    ParamTable t;
    ParamTableFromText(area.Bytes(), t);
    return t;
}

const std::vector<Row> kMixedOrder = {Text("t", "Titel", "7"), Article("3", "9,99", "7", "10"),
                                      Text("a", "Alt", "7"), Article("2", "5", "7", "", "d"),
                                      Text("-", "", "7")};

}  // namespace

TEST(FullTax, TheLargerRateGoesOnEveryArticleLine) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> rates;
        const char* text;
    } cases[] = {
        {{{"CPSTEUERHIGH", "19"}, {"CPSTEUERLOW", "7"}}, "19"},
        {{{"CPSTEUERHIGH", "7"}, {"CPSTEUERLOW", "19"}}, "19"},
        {{{"CPSTEUERLOW", "16"}}, "16"},
        {{{"CPSTEUERHIGH", "7,5"}}, "7,5"},
        {{{"CPSTEUERHIGH", "abc"}}, "0"},
        {{}, "0"},
    };
    FooterFile footer;
    for (const auto& c : cases) {
        ParamTable t;
        t.AddRow(ParamRow{"Netto", std::nullopt, "1"});
        for (auto [k, v] : c.rates) t.AddRow(ParamRow{k, std::nullopt, v});
        t.AddRow(ParamRow{"DATA", OrderLines(kMixedOrder), std::nullopt});
        ShmArea area(kExchangeSize, ParamTableToText(t));
        auto w = Started(area);
        w->ApplyFullTax();
        // Title, alternative and separator rows keep their 7.
        EXPECT_EQ(Column(w->DataGridOrder(), kTax), (std::vector<std::string>{"7", c.text, "7", c.text, "7"}))
            << c.text;
    }
}

TEST(FullTax, LineSumsFollowTheCurrencyKindAndTheRoundingSwitch) {
    struct Case {
        const char *dm, *rappen;
        bool rounds;
        std::vector<std::string> sums;
    } cases[] = {
        {"0", nullptr, false, {"", "26,97", "", "10,00", ""}},
        {"1", nullptr, false, {"", "26,97", "", "10,00", ""}},
        // The order's own currency (kind 1) with 5-Rappen rounding writes the shortest form.
        {"0", "1", true, {"", "26,95", "", "10", ""}},
        {"1", "1", true, {"", "26,95", "", "10,00", ""}},
        // Only the low 8 bits of the flag count: 256 is off, 257 is on.
        {"0", "256", false, {"", "26,97", "", "10,00", ""}},
        {"0", "257", true, {"", "26,95", "", "10", ""}},
    };
    FooterFile footer;
    for (const auto& c : cases) {
        std::vector<std::pair<const char*, const char*>> values = {
            {"Netto", "1"}, {"DM", c.dm}, {"CPSTEUERHIGH", "19"}};
        if (c.rappen) values.push_back({"5Rappen", c.rappen});
        ParamTable t;
        for (auto [k, v] : values) t.AddRow(ParamRow{k, std::nullopt, v});
        t.AddRow(ParamRow{"DATA", OrderLines(kMixedOrder), std::nullopt});
        ShmArea area(kExchangeSize, ParamTableToText(t));
        auto w = Started(area);
        w->ApplyFullTax();
        EXPECT_EQ(numbers::Settings().FiveRappen, c.rounds) << (c.rappen ? c.rappen : "no 5Rappen");
        EXPECT_EQ(Column(w->DataGridOrder(), kSum), c.sums)
            << "DM " << c.dm << (c.rappen ? ", 5Rappen " : "") << (c.rappen ? c.rappen : "");
    }
}

TEST(FullTax, FooterReplacesTheHostsFooterOnlyWhenSentAndNotEmpty) {
    struct Case {
        const char* hostFooter;
        const char* editorText;
        std::optional<std::string> returned;  // nullopt: no row; "" : the editor's rich text
    } cases[] = {
        {"{\\rtf1 alt}", "Neuer Fu\xDFtext", std::string()},
        {nullptr, "Neuer Fu\xDFtext", std::nullopt},
        {"{\\rtf1 alt}", "", std::string("{\\rtf1 alt}")},
    };
    FooterFile footer;
    for (const auto& c : cases) {
        ShmArea area(kExchangeSize, ParamText({{"Netto", "1"}}, OrderLines(kMixedOrder), c.hostFooter));
        auto w = Started(area);
        w->PH->setPlainText(QString::fromLatin1(c.editorText));
        ASSERT_TRUE(w->WriteBack());
        ParamTable back = Returned(area);
        const bool hasRow = back.Locate("RTFFOOT");
        ASSERT_EQ(hasRow, c.returned.has_value()) << c.editorText;
        if (!hasRow) continue;
        const std::string payload = back.FieldAsText(ParamField::ValueA);
        if (c.returned->empty()) {
            // A whole rich-text document holding the typed text, which a fresh editor reads back as typed.
            EXPECT_EQ(payload.rfind("{\\rtf1", 0), 0u) << payload;
            EXPECT_EQ(payload.find_last_not_of("\r\n"), payload.rfind('}')) << payload;
            EXPECT_NE(payload.find("Neuer Fu\\'dftext"), std::string::npos) << payload;
            ui::RichEdit reader;
            reader.SetRtfText(payload);
            EXPECT_EQ(reader.toPlainText(), QString::fromLatin1(c.editorText));
        } else {
            EXPECT_EQ(payload, *c.returned);
        }
    }
}

TEST(FullTax, TheEditorStartsFromTheFooterFileAndEveryCloseSavesAnEdit) {
    FooterFile footer;
    {
        std::FILE* f = std::fopen(TFFunction1::FooterFileName().c_str(), "wb");
        std::fputs("{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs20 Zahlbar sofort.\\par}", f);
        std::fclose(f);
    }
    ShmArea area(kExchangeSize, ParamText({{"Netto", "1"}, {"ADRESSNAME", "Bau GmbH"}},
                                          OrderLines(kMixedOrder), "{\\rtf1 vom Host}"));
    auto w = Started(area);
    EXPECT_EQ(w->PH->toPlainText(), "Zahlbar sofort.");
    EXPECT_EQ(w->windowTitle(), "Bau GmbH");
    QTextCursor all(w->PH->document());  // as the user types over the whole text
    all.select(QTextCursor::Document);
    all.insertText("Zahlbar in 10 Tagen.");
    w->show();
    w->reject();  // Escape, the close box and cancel all end here
    auto again = Started(area);
    EXPECT_EQ(again->PH->toPlainText(), "Zahlbar in 10 Tagen.");
}

TEST(FullTax, SettingsPageMakesTheWindowTallerAndBackSavesAChangedFooter) {
    FooterFile footer;
    ShmArea area(kExchangeSize, ParamText({{"Netto", "1"}}, OrderLines(kMixedOrder)));
    auto w = Started(area);
    w->show();
    QApplication::processEvents();
    // The heights are the window's outer heights, caption and frame included, as the platform reports them.
    ASSERT_GT(w->frameGeometry().height(), w->height()) << "the test platform decorates shown windows";
    EXPECT_EQ(w->frameGeometry().height(), kFunctionHeight);
    w->PageControl1->setCurrentWidget(w->TabSheet2);
    EXPECT_EQ(w->frameGeometry().height(), kSettingsHeight);
    w->PageControl1->setCurrentWidget(w->TabSheet1);
    EXPECT_EQ(w->frameGeometry().height(), kFunctionHeight);
    EXPECT_FALSE(footer.Exists());  // nothing typed: nothing to save
    w->PageControl1->setCurrentWidget(w->TabSheet2);
    w->PH->textCursor().insertText("Zahlbar sofort.");
    w->PageControl1->setCurrentWidget(w->TabSheet1);
    EXPECT_TRUE(footer.Exists());
}

// --- the user's footer file ------------------------------------------------------------------------

struct CloseCase {
    const char* name;
    const char* browse;                  // "1": the order is refused at the start
    std::function<void(Window&)> close;  // how the window is closed after it started
};

class FooterFileKept : public testing::TestWithParam<CloseCase> {};

// Without an edit in the editor no way of closing touches the file: it stays the user's, byte for byte.
TEST_P(FooterFileKept, UnchangedFooterIsNeverRewritten) {
    FooterFile footer;
    const std::string original = ForeignFooter();
    footer.Write(original);
    ShmArea area(kExchangeSize,
                 ParamText({{"Netto", "1"}, {"Browse", GetParam().browse}}, OrderLines(kMixedOrder)));
    auto w = Started(area);
    ASSERT_TRUE(w->PH->toPlainText().contains("Raiffeisen"));
    w->show();
    GetParam().close(*w);
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(footer.Read(), original);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FooterFileKept, testing::Values(
    CloseCase{"Cancel", "0", [](Window& w) { w.fca_abortClick(); }},
    CloseCase{"Escape", "0", [](Window& w) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&w, &escape); }},
    CloseCase{"AcceptWithoutEdits", "0", [](Window& w) { w.fcaClick(); }},
    CloseCase{"PagesVisitedThenAccept", "0", [](Window& w) {
        w.PageControl1->setCurrentWidget(w.TabSheet2);
        w.PageControl1->setCurrentWidget(w.TabSheet1);
        w.fcaClick(); }},
    CloseCase{"Refused", "1", [](Window&) {}}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });
// clang-format on

// An edited footer is written; loaded again it shows what the editor showed: the table, the links and
// the pictures survive the user's edit.
TEST(FullTax, EditedFooterIsWrittenWithItsTablesLinksAndPictures) {
    FooterFile footer;
    footer.Write(ForeignFooter());
    ShmArea area(kExchangeSize, ParamText({{"Netto", "1"}}, OrderLines(kMixedOrder), "{\\rtf1 vom Host}"));
    auto w = Started(area);
    QTextCursor typed = w->PH->document()->find("Kontakt");
    ASSERT_FALSE(typed.isNull());
    w->PH->setTextCursor(typed);
    w->PH->SetSelStyle(ui::FontStyle::Italic, true);
    typed.insertText("Kontakt: ");
    const std::string shownBefore = shown::Document(*w->PH->document());
    w->show();
    w->fcaClick();
    EXPECT_NE(footer.Read(), ForeignFooter());

    auto again = Started(area);
    EXPECT_EQ(shown::Document(*again->PH->document()), shownBefore);
    ParamTable back = Returned(area);
    ASSERT_TRUE(back.Locate("RTFFOOT"));
    EXPECT_EQ(back.FieldAsText(ParamField::ValueA), footer.Read());
}

// While the user has not changed it, the host gets the footer file itself, with everything in it that
// the editor does not show (list bullets, indents, borders).
TEST(FullTax, UnchangedFooterGoesToTheHostAsTheFileIs) {
    FooterFile footer;
    const std::string original = ForeignFooter();
    footer.Write(original);
    ShmArea area(kExchangeSize, ParamText({{"Netto", "1"}}, OrderLines(kMixedOrder), "{\\rtf1 vom Host}"));
    auto w = Started(area);
    ASSERT_TRUE(w->WriteBack());
    ParamTable back = Returned(area);
    ASSERT_TRUE(back.Locate("RTFFOOT"));
    EXPECT_EQ(back.FieldAsText(ParamField::ValueA), original);
}

// A file that could never fit into the area is not loaded (it would not reach the host anyway) and is
// left alone; 700,000 empty paragraphs used to hang the start inside the text layout.
TEST(FullTax, FooterLargerThanTheAreaIsLeftAlone) {
    FooterFile footer;
    std::string huge = "{\\rtf1\\ansi ";
    for (int i = 0; i < 700000; ++i) huge += "\\par";
    huge += "}";
    ASSERT_GT(huge.size(), static_cast<size_t>(kExchangeSize));
    footer.Write(huge);
    for (bool accept : {false, true}) {
        ShmArea area(kExchangeSize,
                     ParamText({{"Netto", "1"}}, OrderLines(kMixedOrder), "{\\rtf1 vom Host}"));
        auto w = Started(area);
        EXPECT_TRUE(w->PH->toPlainText().isEmpty());
        w->show();
        accept ? w->fcaClick() : w->fca_abortClick();
        EXPECT_EQ(footer.Read(), huge);
        if (!accept) continue;
        ParamTable back = Returned(area);
        ASSERT_TRUE(back.Locate("RTFFOOT"));
        EXPECT_EQ(back.FieldAsText(ParamField::ValueA), "{\\rtf1 vom Host}");  // an empty editor sends none
    }
}

// A long footer within the limit starts at once: the editor lays out what it shows, not the whole text.
TEST(FullTax, LongFooterIsNotLaidOutWholeAtTheStart) {
    FooterFile footer;
    std::string longFooter = "{\\rtf1\\ansi Anfang";
    for (int i = 0; i < 200000; ++i) longFooter += "\\par";
    longFooter += " Ende}";
    footer.Write(longFooter);
    ShmArea area(kExchangeSize, ParamText({{"Netto", "1"}}, OrderLines(kMixedOrder)));
    auto w = Started(area);
    w->PageControl1->setCurrentWidget(w->TabSheet2);
    const QTextDocument& document = *w->PH->document();
    ASSERT_EQ(document.blockCount(), 200001);
    EXPECT_GT(document.firstBlock().layout()->lineCount(), 0);
    EXPECT_EQ(document.lastBlock().layout()->lineCount(), 0);
    w->show();
    w->fca_abortClick();
    EXPECT_EQ(footer.Read(), longFooter);
}

TEST(FullTax, F3OnTheSettingsPageAcceptsLikeTheButton) {
    FooterFile footer;
    ShmArea area(kExchangeSize, ParamText({{"Netto", "1"}, {"CPSTEUERHIGH", "19"}}, OrderLines(kMixedOrder)));
    gui::EnsureApplication();
    auto w = TFCalcBasisClass::Create<Window>();
    w->OpenExchange(area.Name());
    w->show();
    QApplication::processEvents();  // the posted start message runs the start sequence
    w->PageControl1->setCurrentWidget(w->TabSheet2);
    w->PH->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F3, Qt::ShiftModifier);
    QApplication::sendEvent(w->PH, &press);
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    ParamTable back = Returned(area);
    ASSERT_TRUE(back.Locate("ACTION"));
    EXPECT_EQ(back.FieldAsText(ParamField::ValueB), "WRITE");
}

namespace {

// A window as the frame runs it: created, on its area, shown; events are processed until it has closed
// or `done` holds.
std::unique_ptr<Window> ShownOn(ShmArea& area) {
    gui::EnsureApplication();
    numbers::ResetSettings(numbers::NumberSettings{});
    auto w = TFCalcBasisClass::Create<Window>();
    w->OpenExchange(area.Name());
    w->show();
    return w;
}

void ProcessEventsUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) {
        QApplication::processEvents();
        QThread::msleep(2);
    }
}

}  // namespace

// A key that comes before the start has loaded the order, at any moment after showing, first lets the
// start run: accepting writes back every line of the order, never an empty grid.
TEST(FullTax, KeyRightAfterShowingFindsTheOrderLoaded) {
    FooterFile footer;
    const std::string lines = OrderLines(kMixedOrder);
    for (int passes : {0, 1}) {
        ShmArea area(kExchangeSize, ParamText({{"Netto", "1"}, {"ADRESSNAME", "Bau GmbH"}}, lines));
        auto w = ShownOn(area);
        for (int i = 0; i < passes; ++i) QApplication::processEvents();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &press);
        ProcessEventsUntil([&] { return !w->isVisible(); });
        EXPECT_EQ(w->windowTitle(), "Bau GmbH") << passes;
        ParamTable back = Returned(area);
        ASSERT_TRUE(back.Locate("ACTION")) << passes;
        ASSERT_TRUE(back.Locate("DATA")) << passes;
        const std::string written = back.FieldAsText(ParamField::ValueA);
        EXPECT_EQ(std::count(written.begin(), written.end(), '\n'),
                  std::count(lines.begin(), lines.end(), '\n'))
            << passes;
    }
}

// A refused order stays as the host wrote it, also when the user's key comes while the refusal shows.
TEST(FullTax, KeyDuringTheRefusalWritesNothingBack) {
    class PressingWindow : public Window {
      protected:
        void ShowMessage(const std::string& text) override {
            Window::ShowMessage(text);
            QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier));
        }
    };
    FooterFile footer;
    ShmArea area(kExchangeSize, ParamText({{"Netto", "1"}, {"Browse", "1"}}, OrderLines(kMixedOrder)));
    const std::string before = area.Bytes();
    gui::EnsureApplication();
    auto w = TFCalcBasisClass::Create<PressingWindow>();
    w->OpenExchange(area.Name());
    w->show();
    ProcessEventsUntil([&] { return !w->isVisible(); });
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->messages.size(), 1u);
    EXPECT_EQ(area.Bytes(), before);
}

TEST(FullTax, SettingsPageLayout) {
    FooterFile footer;
    ShmArea area(kExchangeSize, ParamText({{"Netto", "1"}}, OrderLines(kMixedOrder)));
    auto w = Started(area);
    w->PageControl1->setCurrentWidget(w->TabSheet2);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->width(), 566);
    EXPECT_EQ(w->BxRichToolBar1->geometry(), QRect(0, 0, w->TabSheet2->width(), ui::TBxRichToolBar::kHeight));
    EXPECT_EQ(w->PH->geometry().top(), ui::TBxRichToolBar::kHeight);
    EXPECT_EQ(w->PH->geometry().bottom(), w->TabSheet2->height() - 1);
    EXPECT_FALSE(w->BxRichToolBar1->sBullet->isVisible());
    EXPECT_EQ(w->fca->geometry(), QRect(434, 5, 127, 25));
    EXPECT_EQ(w->frameGeometry().height(), kSettingsHeight);
    EXPECT_EQ(w->Panel1->geometry(), QRect(0, w->height() - 38, 566, 38));
    // A window icon of its own, not the application's.
    EXPECT_FALSE(w->windowIcon().isNull());
    EXPECT_NE(w->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    const QImage icon = w->windowIcon().pixmap(32, 32).toImage();
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "corners stay transparent";
    EXPECT_EQ(qAlpha(icon.pixel(16, 16)), 255);
    // The toolbar's hints come in the frame's flat hint style, not as plain tool tips.
    QWidget* bold = w->BxRichToolBar1->sbold;
    QHelpEvent help(QEvent::ToolTip, QPoint(3, 3), bold->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(bold, &help);
    ui::FlatHintWindow* hint = ui::FlatHintOf(w.get());
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->Text(), bold->toolTip());
    hint->grab().save(
        QString::fromStdString(std::string(std::getenv("VORLUX_BUILD_DIR")) + "/function1_hint.png"));
    w->grab().save(
        QString::fromStdString(std::string(std::getenv("VORLUX_BUILD_DIR")) + "/function1_settings.png"));
}

// The settings page's editor and the hidden order view are made after the window's first paint. Chosen
// before the order is loaded, the page shows them as it would have after: the same picture.
QImage SettingsPageChosen(bool beforeTheLoad) {
    ShmArea area(kExchangeSize,
                 ParamText({{"Netto", "1"}, {"ADRESSNAME", "Bau GmbH"}}, OrderLines(kMixedOrder)));
    auto w = ShownOn(area);
    auto choose = [&] { w->PageControl1->setCurrentWidget(w->TabSheet2); };
    if (beforeTheLoad) {
        choose();
        EXPECT_NE(w->windowTitle(), "Bau GmbH") << "the order was loaded before the page was chosen";
        EXPECT_TRUE(w->PH != nullptr && w->PH->isVisible());
        EXPECT_TRUE(w->BxRichToolBar1 != nullptr && w->BxRichToolBar1->isVisible());
    }
    ProcessEventsUntil([&] { return w->windowTitle() == "Bau GmbH"; });
    if (!beforeTheLoad) choose();
    ProcessEventsUntil([&] { return w->frameGeometry().height() == kSettingsHeight; });
    QApplication::processEvents();
    EXPECT_EQ(w->PH->toPlainText(), "Zahlbar sofort.");
    EXPECT_FALSE(w->BxRichToolBar1->sBullet->isVisible());
    return w->grab().toImage();
}

TEST(FullTax, SettingsPageChosenBeforeTheLoadLooksAsAfterIt) {
    FooterFile footer;
    footer.Write("{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs20 Zahlbar sofort.\\par}");
    EXPECT_EQ(SettingsPageChosen(true), SettingsPageChosen(false));
}

// A skin reaches every control of the window, also those made only after the first paint; its listing
// names them in the order of the form.
TEST(FullTax, SkinListsEveryControlInTheOrderOfTheForm) {
    gui::EnsureApplication();
    testing_support::TempDir dumps;
    auto fresh = TFCalcBasisClass::Create<Window>();
    ui::ApplySkin(fresh.get(), ui::SkinFile("DEBUGOUTPUT"), dumps.Path());
    const std::vector<std::string> expected = {"FFunction1.",
                                               "Panel1",
                                               "fca_abort",
                                               "fca",
                                               "PageControl1",
                                               "TabSheet2",
                                               "BxRichToolBar1",
                                               "scut",
                                               "scopy",
                                               "spaste",
                                               "sbold",
                                               "sitalic",
                                               "sunderline",
                                               "sl",
                                               "sc",
                                               "sr",
                                               "sBullet",
                                               "sundo",
                                               "PH",
                                               "TabSheet1",
                                               "HTMLabel1",
                                               "FSmartDataGridView",
                                               "RTOP",
                                               "SplitterX1",
                                               "DataGridOrder",
                                               "SplitterX2",
                                               "RBOTTOM"};
    std::string listing;
    for (const std::string& name : expected) listing += name + "\r\n";
    EXPECT_EQ(dumps.Read("DEBUGSKIN/FFunction1-DEBUG.DAT"), listing);
    FooterFile footer;
    ShmArea area(kExchangeSize, ParamText({{"Netto", "1"}}, OrderLines(kMixedOrder)));
    EXPECT_EQ(ui::SkinNameList(Started(area).get()), expected) << "once the order is loaded";
}

// What the user does not see at first waits until the window has been painted once: the order view and
// the settings page's editor come with the order.
TEST(FullTax, WindowIsPaintedBeforeItsHiddenPartsAreMade) {
    class PaintWatch : public QObject {
      public:
        explicit PaintWatch(Window& w) : w_(w) { w.installEventFilter(this); }
        bool madeAtFirstPaint = true;
        bool painted = false;

      protected:
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && !painted) {
                painted = true;
                madeAtFirstPaint = w_.OrderView != nullptr || w_.PH != nullptr;
            }
            return false;
        }

      private:
        Window& w_;
    };
    FooterFile footer;
    ShmArea area(kExchangeSize,
                 ParamText({{"Netto", "1"}, {"ADRESSNAME", "Bau GmbH"}}, OrderLines(kMixedOrder)));
    gui::EnsureApplication();
    auto w = TFCalcBasisClass::Create<Window>();
    PaintWatch watch(*w);
    w->OpenExchange(area.Name());
    w->show();
    ProcessEventsUntil([&] { return w->windowTitle() == "Bau GmbH"; });
    ASSERT_TRUE(watch.painted);
    EXPECT_FALSE(watch.madeAtFirstPaint);
    EXPECT_NE(w->OrderView, nullptr);
    EXPECT_NE(w->PH, nullptr);
    EXPECT_EQ(w->DataGridOrder().RowCount(), 6);
}
