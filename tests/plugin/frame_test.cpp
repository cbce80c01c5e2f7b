// The frame through its class: parameter reading, order-line pass-through and the write-back.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>

#include <QApplication>

#include "grid/data_grid.h"
#include "platform/gui/application.h"
#include "platform/gui/monitors.h"
#include "platform/gui/placement.h"
#include "plugin/calc_basis.h"
#include "plugin/param_table_text.h"
#include "plugin/payload_compression.h"
#include "tests/plugin/order_fixture.h"
#include "tests/support/shm_area.h"
#include "ui/cursors/animated_cursors.h"

using namespace plugin;
using testing_support::ShmArea;

namespace {

class Frame : public TFCalcBasisClass {
  public:
    std::vector<std::string> messages;
    int starts = 0;
    void AfterLoad() override { ++starts; }

  protected:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
};

std::unique_ptr<Frame> FrameOn(ParamTable table) {
    gui::EnsureApplication();
    auto f = TFCalcBasisClass::Create<Frame>();
    f->MapKM = std::move(table);
    return f;
}

ParamTable Table(std::initializer_list<std::pair<const char*, const char*>> rows) {
    ParamTable t;
    for (auto [k, v] : rows) t.AddRow(ParamRow{k, std::nullopt, v});
    return t;
}

// Texts that must survive byte for byte: umlauts, the 0x81 marker, quotes, escaped percent signs and a
// CR inside a cell, a second line.
std::string HostOrderLines() {
    using namespace order_fixture;
    Row title = Text("t",
                     "Fliesenarbeiten \xC4u\xDF"
                     "eres");
    Row article = Article("12,5", "38,90", "7");
    article.cells[kText] = "Wand \"Typ A\"";
    article.cells[kText2] = "50%% Rabatt%cZeile 2";
    article.second = "zweite Zeile %%";
    Row total = Text("\x81", "Summe");
    total.cells[kSum] = "486,25";
    return OrderLines({title, article, total});
}

std::string Compressed(const std::string& bytes) {
    core::MemoryStream src(bytes), dst;
    CompressStream(src, dst);
    return dst.Bytes();
}

}  // namespace

TEST(Frame, ReadsHostParametersExactlyAsSent) {
    auto f = FrameOn(Table({{"Netto", "1"},
                            {"DM", "256"},  // low 8 bits: 0
                            {"Browse", "$101"},
                            {"CPID", "0x10"},
                            {"CPAdressID", " -5"},
                            {"CPID_ORDER", "12abc"},
                            {"ADRESSNAME", "M\xFCller"},
                            {"CPSTEUERHIGH", "19"},
                            {"CPSTEUERLOW", "7,5"},
                            {"Servertype", "258"},
                            {"V5", "1"},
                            {"ConnectPath", "db:x"},
                            {"CalcFileName", "K1.CAL"},
                            {"Screen", "2"},
                            {"netto", "0"},      // other case: not the key
                            {"Screen", "0"}}));  // the later row wins
    f->StartCalculation();
    EXPECT_TRUE(f->Netto);
    EXPECT_FALSE(f->DM);
    EXPECT_TRUE(f->Browse);
    EXPECT_EQ(f->CPID, 16);
    EXPECT_EQ(f->CPAdressID, -5);
    EXPECT_EQ(f->CPID_ORDER, 0);
    EXPECT_EQ(f->AdressName, "M\xFCller");
    EXPECT_DOUBLE_EQ(f->TaxHigh, 19);
    EXPECT_DOUBLE_EQ(f->TaxLow, 7.5);
    EXPECT_EQ(f->ServerType, 2);
    EXPECT_TRUE(f->V5);
    EXPECT_EQ(f->ConnectPath, "db:x");
    EXPECT_EQ(f->CalcFileName, "K1.CAL");
    EXPECT_EQ(f->ScreenIndex, 0);
    EXPECT_TRUE(f->messages.empty());
}

TEST(Frame, CompressionOnlyForExactlyOne) {
    for (auto [value, expected] : {std::pair{"1", true}, {"01", false}, {" 1", false}, {"", false}}) {
        auto f = FrameOn(Table({{"CANCOMPRESS", value}}));
        f->StartCalculation();
        EXPECT_EQ(f->CanCompress, expected) << value;
    }
}

TEST(Frame, OrderLinesComeBackByteForByteCompressedOrNot) {
    const std::string lines = HostOrderLines();
    for (bool compress : {true, false}) {
        ParamTable t = Table({{"CANCOMPRESS", compress ? "1" : "0"}});
        t.AddRow(ParamRow{"DATA", compress ? Compressed(lines) : lines, std::nullopt});
        ShmArea area(kExchangeSize, ParamTableToText(t));
        auto f = FrameOn({});
        f->DataGridOrder().SetUseSecondLine(true);
        f->OpenExchange(area.Name());
        f->StartCalculation();
        EXPECT_EQ(f->DataGridOrder().RowCount(), 4) << compress;
        EXPECT_EQ(f->DataGridOrder().GetCellText(4, 2), "Wand \"Typ A\"");
        EXPECT_EQ(f->DataGridOrder().GetCellText(5, 2), "50% Rabatt\rZeile 2");
        ASSERT_TRUE(f->WriteBack());
        ParamTable back;
        ParamTableFromText(area.Bytes(), back);
        ASSERT_TRUE(back.Locate("DATA"));
        EXPECT_EQ(back.FieldAsText(ParamField::ValueA), compress ? Compressed(lines) : lines) << compress;
    }
}

TEST(Frame, WriteBackReplacesTheAreaAndAppendsTheReply) {
    ShmArea area(kExchangeSize, std::string(kExchangeSize, 'x'));
    auto f = FrameOn({});
    f->OpenExchange(area.Name());
    f->MapKM = Table({{"Netto", "1"}, {"CalcFileName", "A.CAL"}});
    f->StartCalculation();
    ASSERT_TRUE(f->WriteBack());
    std::string bytes = area.Bytes();
    std::string text = ParamTableToText(f->MapKM);
    EXPECT_EQ(bytes.substr(0, text.size()), text);
    EXPECT_EQ(bytes.find_first_not_of('\0', text.size()), std::string::npos);
    ParamTable back;
    ParamTableFromText(bytes, back);
    std::vector<std::string> idents;
    for (const auto& r : back.Rows()) idents.push_back(*r.Ident);
    EXPECT_EQ(idents, (std::vector<std::string>{"Netto", "CalcFileName", "ACTION", "DATA"}));
    ASSERT_TRUE(back.Locate("ACTION"));
    EXPECT_EQ(back.FieldAsText(ParamField::ValueB), "WRITE");
}

TEST(Frame, WriteBackFillsExactlyTheWholeAreaButNotOneByteMore) {
    // A filler row is sized so that the written table is exactly the area's size, then one byte longer.
    core::MemoryStream emptyGrid;
    FrameOn({})->DataGridOrder().SaveToStream(emptyGrid);
    auto tableWith = [&](size_t payload, size_t tail) {
        ParamTable t = Table({{"CalcFileName", ""}, {"ACTION", "WRITE"}});
        t.AddRow(ParamRow{"F", std::string(payload, 'p'), std::string(tail, 't')});
        t.AddRow(ParamRow{"DATA", emptyGrid.Bytes(), std::nullopt});
        return t;
    };
    // The filler's share of the text: its encoded payload with quotes doubled, and its tail.
    const int64_t base = static_cast<int64_t>(ParamTableToText(tableWith(0, 0)).size());
    auto sizeOf = [&](size_t payload, size_t tail) {
        const std::string encoded = EncodeBinaryText(std::string(payload, 'p'));
        return base +
               static_cast<int64_t>(encoded.size() + std::count(encoded.begin(), encoded.end(), '"') + tail);
    };
    for (int64_t extra : {0, 1}) {
        const int64_t want = kExchangeSize + extra;
        size_t payload = static_cast<size_t>((want - base) * 3 / 4), tail = 0;
        while (sizeOf(payload, 0) > want) --payload;
        while (sizeOf(payload, tail) < want) ++tail;
        ASSERT_EQ(static_cast<int64_t>(ParamTableToText(tableWith(payload, tail)).size()), want);

        ShmArea area(kExchangeSize, "host text");
        const std::string before = area.Bytes();
        auto f = FrameOn({});
        f->OpenExchange(area.Name());
        f->MapKM = tableWith(payload, tail);
        EXPECT_EQ(f->WriteBack(), extra == 0);
        if (extra == 0) {
            EXPECT_TRUE(area.Bytes() == ParamTableToText(f->MapKM))
                << "the area holds the table and nothing else";
            EXPECT_TRUE(f->messages.empty());
        } else {
            EXPECT_TRUE(area.Bytes() == before) << "a refused write-back leaves the area alone";
            EXPECT_EQ(f->messages,
                      std::vector<std::string>{"<B>Kalkulation kann nicht gespeichert werden:</B><BR>"
                                               "Auftragsdaten sind zu umfangreich"});
        }
    }
}

TEST(Frame, WriteBackWithoutAreaReportsMapDefekt) {
    auto f = FrameOn({});
    EXPECT_FALSE(f->WriteBack());
    EXPECT_EQ(f->messages,
              std::vector<std::string>{"<B>Kalkulation kann nicht gespeichert werden:</B><BR>Map defekt."});
}

TEST(Frame, EmptyAreaLoadsNothingAndKeepsDefaults) {
    ShmArea area(kExchangeSize);
    auto f = FrameOn({});
    f->OpenExchange(area.Name());
    f->StartCalculation();
    EXPECT_EQ(f->MapKM.RecordCount(), 0u);
    EXPECT_FALSE(f->Netto);
    EXPECT_EQ(f->DataGridOrder().RowCount(), 2);  // the title row and one empty row
}

namespace {

// Notes the screen's cursor number while the order lines load and while the window's own step runs.
class CursorWatchingFrame : public Frame {
  public:
    int cursorWhileLoading = -1;
    int cursorAfterLoad = -1;
    void LoadOrderLines() override {
        cursorWhileLoading = ui::ScreenCursor();
        Frame::LoadOrderLines();
    }
    void AfterLoad() override { cursorAfterLoad = ui::ScreenCursor(); }
};

}  // namespace

// The start reads, places and loads under the animated wait cursor, and gives the arrow back afterwards,
// also when a step fails.
TEST(Frame, StartRunsUnderTheWaitCursor) {
    gui::EnsureApplication();
    ui::RegisterModuleCursors();
    for (const bool failing : {false, true}) {
        // A payload that inflates beyond its bound fails while the order loads.
        ParamTable table = Table({{"CANCOMPRESS", "1"}});
        table.AddRow(
            ParamRow{"DATA", Compressed(failing ? std::string(kMaxInflatedSize + 1, '\n') : HostOrderLines()),
                     std::nullopt});
        auto f = TFCalcBasisClass::Create<CursorWatchingFrame>();
        f->MapKM = std::move(table);
        ASSERT_EQ(ui::ScreenCursor(), 0);
        f->StartCalculation();
        EXPECT_EQ(f->cursorWhileLoading, ui::kCursorWait) << failing;
        EXPECT_EQ(f->cursorAfterLoad, failing ? -1 : ui::kCursorWait);
        EXPECT_EQ(f->messages.size(), failing ? 1u : 0u);
        EXPECT_EQ(ui::ScreenCursor(), 0) << failing;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << failing;
    }
}

TEST(Frame, ShowingTheWindowAgainDoesNotStartAgain) {
    ShmArea area(kExchangeSize, ParamTableToText(Table({{"Netto", "1"}})));
    auto f = FrameOn({});
    f->OpenExchange(area.Name());
    f->show();
    QApplication::processEvents();
    f->hide();
    f->show();  // as when the window is restored after minimising
    QApplication::processEvents();
    EXPECT_EQ(f->starts, 1);
}

namespace {

// Two monitors side by side, the second one on the right of the first.
class TwoMonitors : public gui::Desktop {
  public:
    int MonitorCount() const override { return 2; }
    gui::Rect MonitorBounds(int i) const override {
        return i == 0 ? gui::Rect::FromSize(0, 0, 1920, 1080) : gui::Rect::FromSize(1920, 0, 1280, 1024);
    }
    gui::Rect WorkArea() const override { return {0, 0, 1920, 1040}; }
    int MonitorFromRect(const gui::Rect& r) const override { return r.left >= 1920 ? 1 : 0; }
    std::optional<gui::Rect> ActiveWindowBounds() const override { return std::nullopt; }
};

}  // namespace

TEST(Frame, ScreenParameterPlacesTheWindowOnThatMonitorDuringTheStart) {
    gui::EnsureApplication();
    gui::SetDesktop(std::make_unique<TwoMonitors>());
    gui::ResetPreferredMonitor();
    auto f = FrameOn(Table({{"Screen", "1"}}));
    f->SetPosition(gui::poScreenCenter);
    f->resize(400, 130);
    f->StartCalculation();
    const gui::Rect bounds = gui::WindowBounds(*f);
    EXPECT_EQ(f->ScreenIndex, 1);
    EXPECT_EQ(gui::PreferredMonitor(), 1);
    EXPECT_EQ(bounds.left, 1920 + (1280 - bounds.Width()) / 2);
    EXPECT_EQ(bounds.top, (1024 - bounds.Height()) / 2);
    EXPECT_EQ(f->Position(), gui::poDesigned);
    f.reset();
    gui::SetDesktop(nullptr);
    gui::ResetPreferredMonitor();
}

namespace {

// What the window showed at its first paint.
struct FirstPaint : QObject {
    Frame* frame;
    bool seen = false;
    int startsThen = -1;
    int rowsThen = -1;
    gui::Rect boundsThen;
    explicit FirstPaint(Frame* f) : frame(f) { f->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            startsThen = frame->starts;
            rowsThen = frame->DataGridOrder().RowCount();
            boundsThen = gui::WindowBounds(*frame);
        }
        return false;
    }
};

}  // namespace

// The shown window is placed on the host's monitor and painted before its order is loaded: the user sees
// it at once, and in its place, while the lines load.
TEST(Frame, ShownWindowIsPlacedAndPaintedBeforeItsOrderLoads) {
    gui::EnsureApplication();
    gui::SetDesktop(std::make_unique<TwoMonitors>());
    gui::ResetPreferredMonitor();
    ParamTable table = Table({{"Screen", "1"}});
    table.AddRow(ParamRow{"DATA", HostOrderLines(), std::nullopt});
    ShmArea area(kExchangeSize, ParamTableToText(table));
    auto f = FrameOn({});
    f->SetPosition(gui::poScreenCenter);
    f->resize(400, 130);
    f->OpenExchange(area.Name());
    FirstPaint painted(f.get());
    f->show();
    for (int i = 0; i < 200 && f->starts == 0; ++i) QApplication::processEvents();
    ASSERT_TRUE(painted.seen);
    EXPECT_EQ(painted.startsThen, 0);
    EXPECT_EQ(painted.rowsThen, 2);  // the empty grid: the title row and one empty row
    EXPECT_EQ(painted.boundsThen.left, 1920 + (1280 - painted.boundsThen.Width()) / 2);
    EXPECT_EQ(f->starts, 1);
    EXPECT_EQ(f->DataGridOrder().RowCount(), 4);
    f.reset();
    gui::SetDesktop(nullptr);
    gui::ResetPreferredMonitor();
}

namespace {

std::string ManyLines(size_t lines) {
    std::string s;
    s.reserve(lines * 3);
    for (size_t i = 0; i < lines; ++i) s += "x\r\n";
    return s;
}

}  // namespace

// A payload that inflates beyond the bound, or holds more lines than the bound, is refused as the start's
// error before the grid takes memory for it; one that inflates to the bound loads.
TEST(Frame, PayloadsBeyondTheBoundsAreRefusedAtTheStart) {
    const std::string tooLarge =
        "<B>M\xF6glicher Fehler:</B><BR>Die Auftragszeilen sind zu umfangreich: entpackt "
        "mehr als 67108864 Bytes.";
    const std::string tooMany =
        "<B>M\xF6glicher Fehler:</B><BR>Der Auftrag hat zu viele Zeilen: mehr als 1000000.";
    const struct {
        const char* what;
        std::string lines;
        std::vector<std::string> messages;
    } cases[] = {
        {"inflates to the bound", std::string(kMaxInflatedSize, '\n'), {}},
        {"inflates beyond the bound", std::string(kMaxInflatedSize + 1, '\n'), {tooLarge}},
        {"lines beyond the bound", ManyLines(kMaxOrderLines + 1), {tooMany}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ParamTable t = Table({{"CANCOMPRESS", "1"}});
        t.AddRow(ParamRow{"DATA", Compressed(c.lines), std::nullopt});
        auto f = FrameOn(std::move(t));
        f->StartCalculation();
        EXPECT_EQ(f->messages, c.messages);
        EXPECT_EQ(f->starts, c.messages.empty() ? 1 : 0) << "a refused order goes no further";
        if (!c.messages.empty()) {
            EXPECT_EQ(f->DataGridOrder().RowCount(), 2) << "nothing was loaded";
        }
    }
}

// Under a German number locale the C library reads "7.5" as 7 and stops; the host's tax rates are read
// with the module's own rule whatever the process locale says.
TEST(Frame, TaxRatesDoNotFollowTheProcessLocale) {
    const std::string before = setlocale(LC_ALL, nullptr);
    ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the German locale is generated by ./run";
    auto f = FrameOn(Table({{"CPSTEUERHIGH", "19"}, {"CPSTEUERLOW", "7,5"}, {"CPID", "0x10"}}));
    f->StartCalculation();
    setlocale(LC_ALL, before.c_str());
    EXPECT_DOUBLE_EQ(f->TaxHigh, 19);
    EXPECT_DOUBLE_EQ(f->TaxLow, 7.5);
    EXPECT_EQ(f->CPID, 16);
}

// Order lines without the header block that names their columns cannot be read: loading them would give
// empty rows, and accepting would write those over the host's order. They are refused as the start's
// error; so is a compressed payload cut short, which the inflater passes on as it came. A payload without
// any line is an order without lines.
TEST(Frame, OrderLinesWithoutTheirHeaderAreRefusedAtTheStart) {
    const std::string refused =
        "<B>M\xF6glicher Fehler:</B><BR>Die Auftragszeilen sind nicht lesbar: der Kopf mit den Spaltennamen "
        "fehlt.";
    const std::string lines = HostOrderLines();
    const std::string withoutHeader = lines.substr(lines.find("\"t\","));
    const std::string compressed = Compressed(lines);
    const struct {
        const char* what;
        std::string payload;
        bool compress;
        std::vector<std::string> messages;
        int rows;
    } cases[] = {
        {"lines without a header", withoutHeader, false, {refused}, 2},
        {"compressed lines without a header", Compressed(withoutHeader), true, {refused}, 2},
        {"compressed payload cut short", compressed.substr(0, compressed.size() / 2), true, {refused}, 2},
        {"line ends before the header", "\r\n\r\n" + lines, false, {}, 4},
        {"empty payload", "", false, {}, 2},
        {"line ends only", "\r\n\r\n", false, {}, 2},
        {"empty compressed payload", Compressed(""), true, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ParamTable t = Table({{"CANCOMPRESS", c.compress ? "1" : "0"}});
        t.AddRow(ParamRow{"DATA", c.payload, std::nullopt});
        auto f = FrameOn(std::move(t));
        f->StartCalculation();
        EXPECT_EQ(f->messages, c.messages);
        EXPECT_EQ(f->starts, c.messages.empty() ? 1 : 0) << "a refused order goes no further";
        EXPECT_EQ(f->DataGridOrder().RowCount(), c.rows);
    }
}
