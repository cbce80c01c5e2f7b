// The find bar as a user meets it: its controls, the term box's keys, a search started with Enter and
// cancelled with "Abbrechen", stepping with the buttons, the balloon, the history files; and the grid
// finder form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include "gridcontrol/find/custom_grid_finder.h"
#include "gridcontrol/find/find_balloon.h"
#include "gridcontrol/find/find_interface.h"
#include "gridcontrol/find/search_history.h"
#include "gridcontrol/popups/message_window.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/monitors.h"
#include "platform/gui/placement.h"
#include "platform/gui/registry.h"
#include "tests/support/temp_dir.h"

namespace {

using gridcontrol::MemoryDataSet;
using gridcontrol::TFFindInterface;

// Record i reads "Zeile i", and a record whose number ends in 7 also holds " Holz". So 20 records
// give two matches (7 and 17), 30 give three (7, 17, 27) and 1,000 give 100.
std::vector<QString> Records(int count) {
    std::vector<QString> records;
    for (int i = 0; i < count; ++i)
        records.push_back(QStringLiteral("Zeile %1%2").arg(i).arg(i % 10 == 7 ? u" Holz" : u""));
    return records;
}

// A derived bar as a form would write it: a record matches when its text holds the term.
// Keys and clicks as the window system delivers them: press and release.
void KeyClick(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    // sendEvent delivers synchronously, so the widget has handled both the press and the release
    // before KeyClick returns.
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

void MouseClick(QWidget* w) {
    // The click lands on the widget's centre in its own coordinates. The global position comes
    // from mapToGlobal, so a handler that reads screen coordinates sees the same spot.
    const QPointF at = QRectF(w->rect()).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The press reports the left button as held. The release reports no buttons, because the
        // button is already up once it is released.
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

// A record matches when its text contains Term(), ignoring case. asked counts every record
// examined, and found collects the record number each time the bar moves to a match.
class TextFinder : public TFFindInterface {
  public:
    explicit TextFinder(MemoryDataSet& data) : data_(data) { SetDataSet(&data); }
    bool RecordMatches() override {
        ++asked;
        // The hook runs before the match is decided, so a test can inspect the bar's state in the
        // middle of a scan at a chosen record.
        if (onRecord) onRecord(data_.RecNo());
        return data_.CurrentText().contains(Term(), Qt::CaseInsensitive);
    }
    void AfterGotoFound() override { found.push_back(data_.RecNo()); }
    int asked = 0;
    std::vector<int> found;
    std::function<void(int)> onRecord;

  private:
    MemoryDataSet& data_;
};

class FindBarTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { gui::EnsureApplication(); }
    // The balloon belongs to the module and is not tied to one test, so it is hidden after each
    // test to keep it out of the next one.
    void TearDown() override { gridcontrol::HideFindBalloon(); }

    static void Type(TFFindInterface& bar, const QString& text) {
        // The term box gets the focus before the text is set, so later checks on where the focus
        // ends up start from the term box.
        bar.DCCfullS->Edit()->setFocus();
        bar.DCCfullS->SetText(text);
    }
    static void PressEnter(TFFindInterface& bar) {
        // Enter is sent as Key_Return carrying the text "\r", the way the window system delivers
        // it.
        KeyClick(bar.DCCfullS->Edit(), Qt::Key_Return, Qt::NoModifier, "\r");
    }
};

TEST_F(FindBarTest, ControlsWhereTheBarPutsThem) {
    MemoryDataSet data;
    TextFinder bar(data);
    EXPECT_EQ(bar.size(), QSize(372, 36));
    EXPECT_EQ(bar.DCCfullS->geometry(), QRect(4, 2, 141, 21));
    // The search button and "Abbrechen" share one rectangle, and the bar decides which one is in
    // front. The progress strip sits right under the term box, at the same x and width, starting
    // where the box ends (2 + 21 = 23).
    EXPECT_EQ(bar.flfinder->geometry(), QRect(148, 2, 93, 26));
    EXPECT_EQ(bar.fca->geometry(), QRect(148, 2, 93, 26));
    EXPECT_EQ(bar.fbprev->geometry(), QRect(243, 2, 62, 26));
    EXPECT_EQ(bar.fbnext->geometry(), QRect(307, 2, 62, 26));
    EXPECT_EQ(bar.fpfull->geometry(), QRect(4, 23, 141, 5));
    // The result label starts at x 376, past the bar's own width of 372.
    EXPECT_EQ(bar.Lbfullresult->pos(), QPoint(376, 4));
    // While idle, the label holds ten spaces.
    EXPECT_EQ(bar.Lbfullresult->text(), QString(10, u' '));
    EXPECT_TRUE(bar.Lbfullresult->font().bold());
    EXPECT_EQ(bar.DCCfullS->EmptyText(), "Suchbegriff eingeben F3");
    EXPECT_EQ(bar.flfinder->Caption(), "&Volltextsuche");
    EXPECT_EQ(bar.fbnext->Layout(), ui::blGlyphRight);
    // With no term and nothing found, the search, cancel and both step buttons all start disabled.
    for (QWidget* off : std::initializer_list<QWidget*>{bar.flfinder, bar.fca, bar.fbprev, bar.fbnext})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_EQ(bar.fpfull->State().color, gui::clRed);
}

TEST_F(FindBarTest, SearchButtonOnlyWithATerm) {
    MemoryDataSet data(Records(20));
    TextFinder bar(data);
    bar.show();
    // Only " Holz " has anything besides blanks. The tab counts as blank just like the spaces, so
    // only that case enables the search.
    for (auto [text, enabled] : {std::pair{"", false}, {"   ", false}, {" Holz ", true}, {"\t", false}}) {
        Type(bar, text);
        EXPECT_EQ(bar.flfinder->isEnabled(), enabled) << '"' << text << '"';
        PressEnter(bar);
        // When enabled, each of the 20 records is examined exactly once. asked is reset after each
        // case so the counts stay separate.
        EXPECT_EQ(bar.asked, enabled ? 20 : 0);  // Enter in a blank box does nothing
        bar.asked = 0;
        if (enabled) {
            EXPECT_EQ(bar.Lbfullresult->text(), "2 Einträge gefunden.");
        }
    }
}

TEST_F(FindBarTest, EnterSearchesWithTheTrimmedTermAndKeepsTheFocus) {
    MemoryDataSet data(Records(1000));
    TextFinder bar(data);
    bar.show();
    bar.activateWindow();
    Type(bar, "  holz  ");
    PressEnter(bar);
    // The term is trimmed in the box itself before the search uses it.
    EXPECT_EQ(bar.DCCfullS->Text(), "holz");
    EXPECT_EQ(bar.Lbfullresult->text(), "100 Einträge gefunden.");
    EXPECT_TRUE(bar.Lbfullresult->isVisible());
    // Right after the scan the bar jumps once to the first match, record 7. That is why "Zurück"
    // is off and "Vor" is on.
    EXPECT_EQ(bar.found, std::vector<int>{7});
    EXPECT_TRUE(bar.fbnext->isEnabled());
    EXPECT_FALSE(bar.fbprev->isEnabled());
    EXPECT_TRUE(bar.flfinder->isVisible());
    EXPECT_TRUE(bar.DCCfullS->isEnabled());
    EXPECT_FALSE(bar.fca->isEnabled());
    // The progress strip is back at 0 once the scan ends.
    EXPECT_EQ(bar.fpfull->Position(), 0);
    EXPECT_TRUE(bar.DCCfullS->isAncestorOf(bar.focusWidget()));
}

// While the scan runs the bar shows it: the search button hidden, the term box off, "Abbrechen" on and
// in front, the label hidden; a click on "Abbrechen" ends it and the data set is back where it was.
TEST_F(FindBarTest, AbbrechenCancelsARunningSearch) {
    MemoryDataSet data(Records(1000));
    TextFinder bar(data);
    bar.show();
    // The data set starts on 437 so the test can check it returns to that record after the cancel.
    data.MoveTo(437);
    bool checked = false;
    bar.onRecord = [&](int record) {
        // The checks run at record 300. By then 30 matches have been found (7, 17, … 297).
        if (record != 300) return;
        checked = true;
        EXPECT_FALSE(bar.flfinder->isVisible());
        EXPECT_FALSE(bar.DCCfullS->isEnabled());
        EXPECT_TRUE(bar.fca->isEnabled());
        EXPECT_FALSE(bar.Lbfullresult->isVisible());
        EXPECT_FALSE(bar.fbnext->isEnabled() || bar.fbprev->isEnabled());  // 30 found so far, no stepping
        // childAt at the shared centre returns "Abbrechen", so it is the button in front while the
        // scan runs.
        EXPECT_EQ(bar.childAt(bar.fca->geometry().center()), bar.fca);
        EXPECT_EQ(bar.fpfull->Position(), 300);
        // The click waits in the queue until the scan next lets pending events run.
        QTimer::singleShot(0, bar.fca, [&] { MouseClick(bar.fca); });
    };
    Type(bar, "Holz");
    PressEnter(bar);
    EXPECT_TRUE(checked);
    // Fewer than 320 records examined shows the scan stopped shortly after the click, instead of
    // running through all 1,000.
    EXPECT_LT(bar.asked, 320);
    EXPECT_EQ(bar.Lbfullresult->text(), "Suche abgebrochen.");
    // Cancelling drops every bookmark collected so far and returns the data set to record 437.
    EXPECT_EQ(bar.Bookmarks().Count(), 0);
    EXPECT_EQ(data.RecNo(), 437);
    EXPECT_FALSE(bar.fbnext->isEnabled());
    // After the cancel, the search button is in front again.
    EXPECT_EQ(bar.childAt(bar.flfinder->geometry().center()), bar.flfinder);
}

TEST_F(FindBarTest, StepButtonsWalkTheRecordsFound) {
    MemoryDataSet data(Records(30));
    TextFinder bar(data);
    bar.show();
    Type(bar, "Holz");
    PressEnter(bar);
    MouseClick(bar.fbnext);
    MouseClick(bar.fbnext);
    // Two clicks on "Vor" move from 7 to 17 to 27. At the last match "Vor" turns itself off.
    EXPECT_EQ(data.RecNo(), 27);
    EXPECT_FALSE(bar.fbnext->isEnabled());
    MouseClick(bar.fbprev);
    EXPECT_EQ(data.RecNo(), 17);
    // found records every landing in order: the jump after the scan, two steps forward and one
    // step back.
    EXPECT_EQ(bar.found, (std::vector<int>{7, 17, 27, 17}));
}

TEST_F(FindBarTest, TheBalloonSaysTheResultBelowTheTermBox) {
    MemoryDataSet data(Records(30));
    TextFinder bar(data);
    // The bar is moved off the origin so that the balloon's position has to be computed in global
    // coordinates.
    bar.move(100, 100);
    bar.show();
    Type(bar, "Holz");
    PressEnter(bar);
    gridcontrol::TI_MessageWindow* balloon = gridcontrol::FindBalloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->Text(), "3 Einträge gefunden.");
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->Shape(), gridcontrol::kShapeBalloon);
    EXPECT_TRUE(balloon->TimerActive());
    const QPoint box = bar.DCCfullS->mapToGlobal(QPoint(0, 0));
    // The balloon sits directly under the term box: same left edge, its top at the box's bottom
    // edge.
    EXPECT_EQ(balloon->pos(), QPoint(box.x(), box.y() + bar.DCCfullS->height()));
    // The bar is the balloon's parent, which is why destroying a bar also removes its balloon.
    EXPECT_EQ(balloon->parentWidget(), &bar);
}

// One balloon for the module: a second one replaces the first; a closed bar takes its balloon along.
TEST_F(FindBarTest, OneBalloonAtATime) {
    auto bar = std::make_unique<TFFindInterface>();
    gridcontrol::ShowFindBalloon("erste", bar.get(), QRect(10, 10, 100, 20));
    // A QPointer becomes null when its object is deleted. So first.isNull() shows that the second
    // call deleted the first balloon rather than just hiding it.
    QPointer<gridcontrol::TI_MessageWindow> first = gridcontrol::FindBalloon();
    gridcontrol::ShowFindBalloon("zweite", bar.get(), QRect(10, 10, 100, 20), {}, 1);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(gridcontrol::FindBalloon(), nullptr);
    // bottom() is the last pixel row, so adding 1 gives the lower edge: 14, which is 4 pixels
    // below the rectangle's top of 10.
    EXPECT_EQ(gridcontrol::FindBalloon()->geometry().bottom() + 1, 10 + 4);  // tail side 1: above
    bar.reset();
    // Resetting the unique_ptr destroys the bar, and FindBalloon then reports no balloon.
    EXPECT_EQ(gridcontrol::FindBalloon(), nullptr);
    gridcontrol::HideFindBalloon();
}

TEST_F(FindBarTest, BalloonTextIsCutAndWidened) {
    const QString long250(250, u'x');
    struct Case {
        QString text, shown;
    } cases[] = {
        {"kurz", "kurz"},
        {QString(50, u'a'), QString(50, u'a')},
        {QString(51, u'a'), QString(51, u'a') + "/ow{50}"},
        {long250, QString(200, u'x') + "..." + "/ow{50}"},
    };
    for (const Case& c : cases) EXPECT_EQ(gridcontrol::FindBalloonText(c.text), c.shown);
    // A text provider has the last word.
    gridcontrol::ShowFindBalloon("vorher", nullptr, QRect(0, 0, 10, 10), [](QWidget* surface, QString& text) {
        EXPECT_NE(surface, nullptr);
        text = "nachher";
    });
    EXPECT_EQ(gridcontrol::FindBalloon()->Text(), "nachher");
}

// The history: 25 stored terms, a new term goes on top of the first 20; a known one changes nothing.
TEST_F(FindBarTest, HistoryFileKeepsTwentyOneTerms) {
    testing_support::TempDir dir;
    std::string lines;
    // Entries are separated by CRLF, so the file holds 25 terms.
    for (int i = 1; i <= 25; ++i) lines += "Begriff " + std::to_string(i) + "\r\n";
    dir.Write("suche.txt", lines);
    MemoryDataSet data(Records(30));
    TextFinder bar(data);
    bar.SetHistoryFolder(dir.Path());
    bar.SetHistoryNames("suche.txt", "Auftrag");
    EXPECT_EQ(bar.DCCfullS->Items().size(), 25);
    bar.show();
    Type(bar, "Holz");
    PressEnter(bar);
    const QStringList after = gridcontrol::ParseHistoryLines(dir.Read("suche.txt"));
    // A new term that finds something goes on top, followed by the first 20 old ones: 21 entries,
    // the last being "Begriff 20".
    ASSERT_EQ(after.size(), 21);
    EXPECT_EQ(after.front(), "Holz");
    EXPECT_EQ(after.back(), "Begriff 20");
    EXPECT_EQ(bar.DCCfullS->Items(), after);
    // The term box's list is reloaded to match the file, so the two stay the same.
    Type(bar, "BEGRIFF 3");  // found nowhere: nothing is remembered
    PressEnter(bar);
    Type(bar, "HOLZ");  // found, but known already
    PressEnter(bar);
    // A term with no matches is not stored, and "HOLZ" matches the stored "Holz" regardless of
    // case. Either way the file stays byte-for-byte equal to the 21 lines.
    EXPECT_EQ(gridcontrol::ParseHistoryLines(dir.Read("suche.txt")), after);
}

TEST_F(FindBarTest, NoHistoryWithoutBothNamesOrTheFile) {
    testing_support::TempDir dir;
    MemoryDataSet data(Records(30));
    TextFinder bar(data);
    bar.SetHistoryFolder(dir.Path());
    // With a file name and key but no file yet, the list is empty and the auto box starts checked.
    bar.SetHistoryNames("suche.txt", "Auftrag");  // no file yet: an empty list, the box checked
    EXPECT_TRUE(bar.DCCfullS->Items().isEmpty());
    EXPECT_TRUE(bar.DCCfullS->Checked());
    dir.Write("suche.txt", "a\r\nb\r\n");
    // With an empty key, nothing is loaded even though the file now exists. Naming the key again
    // then loads both lines.
    bar.SetHistoryNames("suche.txt", "");
    EXPECT_TRUE(bar.DCCfullS->Items().isEmpty());
    bar.SetHistoryNames("suche.txt", "Auftrag");
    EXPECT_EQ(bar.DCCfullS->Items(), QStringList({"a", "b"}));
}

// Ctrl+Alt+Space toggles the check box and stores it; the next bar with the same key starts with it.
TEST_F(FindBarTest, CtrlAltSpaceTogglesTheAutoSetting) {
    testing_support::TempDir dir;
    MemoryDataSet data;
    TextFinder bar(data);
    bar.SetHistoryFolder(dir.Path());
    bar.SetHistoryNames("suche.txt", "Auftrag");
    bar.show();
    bar.DCCfullS->Edit()->setFocus();
    ASSERT_TRUE(bar.DCCfullS->Checked());
    // Ctrl+Alt+Space toggles the box and stores 0 or 1 under section AUTO, keyed by the history
    // key. "?" as the default shows that an entry was really written.
    KeyClick(bar.DCCfullS->Edit(), Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier, " ");
    EXPECT_FALSE(bar.DCCfullS->Checked());
    EXPECT_EQ(bar.DCCfullS->Text(), "");  // the key was consumed
    EXPECT_EQ(core::IniFile(dir.File("SearchAutoHistory.INI")).ReadString("AUTO", "Auftrag", "?"), "0");
    // A second bar with the same key starts from the stored value instead of the default checked
    // state.
    TextFinder second(data);
    second.SetHistoryFolder(dir.Path());
    second.SetHistoryNames("suche.txt", "Auftrag");
    EXPECT_FALSE(second.DCCfullS->Checked());
    KeyClick(bar.DCCfullS->Edit(), Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier, " ");
    EXPECT_TRUE(bar.DCCfullS->Checked());
    EXPECT_EQ(core::IniFile(dir.File("SearchAutoHistory.INI")).ReadString("AUTO", "Auftrag", "?"), "1");
    // Without the modifiers, the space is not taken as a toggle and lands in the term box.
    KeyClick(bar.DCCfullS->Edit(), Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(bar.DCCfullS->Text(), " ");  // a plain space is typed
}

// Without a key nothing is written.
TEST_F(FindBarTest, ToggleWithoutAKeyWritesNothing) {
    testing_support::TempDir dir;
    MemoryDataSet data;
    TextFinder bar(data);
    bar.SetHistoryFolder(dir.Path());
    bar.show();
    const bool before = bar.DCCfullS->Checked();
    // Without history names the toggle still flips the box, but the ini file stays empty.
    KeyClick(bar.DCCfullS->Edit(), Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier, " ");
    EXPECT_NE(bar.DCCfullS->Checked(), before);
    EXPECT_EQ(dir.Read("SearchAutoHistory.INI"), "");
}

TEST(FindFormsRegistry, BothClassesAreKnownByName) {
    gui::EnsureApplication();
    gridcontrol::RegisterFindForms();
    for (const char* name : {"TFFindInterface", "TFCustomGridFinder"}) {
        const QMetaObject* meta = gui::FindClass(name);
        ASSERT_NE(meta, nullptr) << name;
        // newInstance needs an invokable constructor. A non-null result shows each registered
        // class can be created from its name alone.
        std::unique_ptr<QObject> made(meta->newInstance());
        ASSERT_NE(made, nullptr) << name;
        EXPECT_TRUE(made->inherits(meta->className()));
    }
}

// Two monitors side by side; the host asked for the second.
class TwoMonitors : public gui::Desktop {
  public:
    // Two 1024×768 monitors side by side. MonitorFromRect picks the second one whenever a
    // rectangle starts at x 1024 or beyond.
    int MonitorCount() const override { return 2; }
    gui::Rect MonitorBounds(int i) const override {
        return i == 0 ? gui::Rect{0, 0, 1024, 768} : gui::Rect{1024, 0, 2048, 768};
    }
    // The work area is reported for the first monitor only, and that is the value the finder
    // returns from WorkArea().
    gui::Rect WorkArea() const override { return {0, 0, 1024, 740}; }
    int MonitorFromRect(const gui::Rect& r) const override { return r.left >= 1024 ? 1 : 0; }
    std::optional<gui::Rect> ActiveWindowBounds() const override { return std::nullopt; }
};

class GridFinderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { gui::EnsureApplication(); }
    // A fake desktop is installed for every test. It is removed afterwards and the preferred
    // monitor is reset, so later tests see the defaults.
    void SetUp() override { gui::SetDesktop(std::make_unique<TwoMonitors>()); }
    void TearDown() override {
        gui::SetDesktop(nullptr);
        gui::ResetPreferredMonitor();
    }
};

TEST_F(GridFinderTest, CaptionWorkAreaAndList) {
    gridcontrol::TFCustomGridFinder finder;
    EXPECT_EQ(finder.windowTitle(), "Suchen, Selektieren:");
    EXPECT_EQ(finder.ResultKey(), 0);
    EXPECT_EQ(finder.WorkArea(), (gui::Rect{0, 0, 1024, 740}));
    // The list text is split at CRLF into one entry per line.
    finder.SetListText("Holz\r\nStein\r\nGlas");
    finder.show();
    EXPECT_EQ(finder.List(), QStringList({"Holz", "Stein", "Glas"}));
}

// Only OK leaves ResultKey at 0. Escape, the close box and a cancel result all set it to 27 and
// hide the form.
TEST_F(GridFinderTest, ResultKeyTwentySevenWhenClosedWithoutOk) {
    struct Case {
        const char* how;
        std::function<void(gridcontrol::TFCustomGridFinder&)> close;
        int key;
    } cases[] = {
        {"OK", [](auto& f) { f.SetModalResult(gui::mrOk); }, 0},
        {"Escape", [](auto& f) { KeyClick(&f, Qt::Key_Escape); }, 27},
        {"close box", [](auto& f) { f.close(); }, 27},
        {"cancel", [](auto& f) { f.SetModalResult(gui::mrCancel); }, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        gridcontrol::TFCustomGridFinder finder;
        finder.show();
        c.close(finder);
        EXPECT_FALSE(finder.isVisible());
        EXPECT_EQ(finder.ResultKey(), c.key);
    }
}

TEST_F(GridFinderTest, ShownAtItsPlaceOnTheHostsMonitor) {
    // With the second monitor preferred, the SetShowAt offset of 40 counts from that monitor's
    // left edge at 1024. So the window starts no further left than 1064 and stays left of 2048.
    gui::SetPreferredMonitor(1);  // the second monitor
    gridcontrol::TFCustomGridFinder finder;
    finder.resize(200, 150);
    finder.SetShowAt(40, 60);
    finder.show();
    const gui::Rect bounds = gui::WindowBounds(finder);
    EXPECT_GE(bounds.left, 1024 + 40);
    EXPECT_LT(bounds.left, 2048);
}

}  // namespace
