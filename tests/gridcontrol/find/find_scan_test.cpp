// The find bar's search without the bar: the scan over an in-memory data set of 1,000 records, what it
// reports, the 200-bookmark limit, cancelling, stepping through the records found, and the controls
// and cursor it leaves behind.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <stdexcept>

#include "gridcontrol/find/bookmark_list.h"
#include "gridcontrol/find/find_data_set.h"
#include "gridcontrol/find/find_scan.h"
#include "platform/gui/application.h"
#include "ui/cursors/animated_cursors.h"

namespace {

using gridcontrol::FindScan;
using gridcontrol::MemoryDataSet;
using gridcontrol::TSimpleBookmarkList;

// Record i reads "Zeile i", and every record whose number ends in 7 also holds "Holz".
std::vector<QString> Records(int count) {
    std::vector<QString> records;
    for (int i = 0; i < count; ++i)
        records.push_back(QStringLiteral("Zeile %1%2").arg(i).arg(i % 10 == 7 ? u" Holz" : u""));
    return records;
}

// The client as a recorder: the matcher decides, every look at pending events may run a step.
class Recorder : public gridcontrol::FindScanClient {
  public:
    explicit Recorder(MemoryDataSet& data) : data(data) {}

    bool CanSearch() override { return canSearch; }
    bool RecordMatches() override { return matches ? matches(data) : false; }
    void AfterSearch() override { ++afterSearch; }
    void ShowBalloon(const QString& text) override { balloons.append(text); }
    void HideBalloon() override { ++hides; }
    void SetResultText(const QString& text) override { result = text; }
    void SetResultVisible(bool visible) override { resultVisible = visible; }
    void SetSearching(bool on) override {
        searching = on;
        cursorWhileSearching = ui::ScreenCursor();
    }
    void SetProgress(int position, int maximum) override {
        progress = position;
        progressMax = maximum;
    }
    void ProcessPendingEvents() override {
        ++pumps;
        if (onPump) onPump(pumps);
    }
    void SaveHistory() override { ++historySaves; }

    MemoryDataSet& data;
    std::function<bool(MemoryDataSet&)> matches;
    std::function<void(int pump)> onPump;
    bool canSearch = true;
    QStringList balloons;
    QString result;
    bool resultVisible = true;
    bool searching = false;
    int cursorWhileSearching = -1;
    int progress = -1, progressMax = -1;
    int pumps = 0, hides = 0, afterSearch = 0, historySaves = 0;
};

struct Fixture {
    explicit Fixture(int count = 1000) : data(Records(count)), client(data), scan(client, bookmarks) {
        scan.SetDataSet(&data);
        bookmarks.SetDataSet(&data);
    }
    MemoryDataSet data;
    Recorder client;
    TSimpleBookmarkList bookmarks;
    FindScan scan;
};

bool HoldsHolz(MemoryDataSet& d) {
    return d.CurrentText().contains(u"Holz");
}

class FindScanTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { gui::EnsureApplication(); }
    void SetUp() override { ui::RegisterModuleCursors(); }
};

TEST_F(FindScanTest, ReportsWhatItFoundAndStandsOnTheFirst) {
    struct Case {
        const char* name;
        std::function<bool(MemoryDataSet&)> matches;
        int count;
        QString text;
        int standsOn;
    };
    const Case cases[] = {
        {"every record", [](MemoryDataSet&) { return true; }, 200, "200 Einträge gefunden.", 0},
        {"every tenth", HoldsHolz, 100, "100 Einträge gefunden.", 7},
        {"one", [](MemoryDataSet& d) { return d.RecNo() == 998; }, 1, "1 Einträge gefunden.", 998},
        {"none", [](MemoryDataSet&) { return false; }, 0, "Nichts gefunden.", 437},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.data.MoveTo(437);
        f.client.matches = c.matches;
        f.scan.Run();
        EXPECT_EQ(f.bookmarks.Count(), c.count);
        EXPECT_EQ(f.client.result, c.text);
        EXPECT_EQ(f.client.balloons, QStringList({gridcontrol::kSearchRunningText, c.text}));
        EXPECT_EQ(f.data.RecNo(), c.standsOn);
        EXPECT_EQ(f.client.historySaves, c.count > 0 ? 1 : 0);
        EXPECT_TRUE(f.client.resultVisible);
        EXPECT_FALSE(f.client.searching);
        EXPECT_FALSE(f.scan.Running());
        EXPECT_EQ(f.client.progress, 0);
        EXPECT_EQ(f.client.afterSearch, 1);
    }
}

// The full list ends the scan: nothing after the 200th match is looked at.
TEST_F(FindScanTest, StopsAtTwoHundredBookmarks) {
    Fixture f;
    int asked = 0;
    f.client.matches = [&](MemoryDataSet&) {
        ++asked;
        return true;
    };
    f.scan.Run();
    EXPECT_EQ(f.bookmarks.Count(), TSimpleBookmarkList::kMaxBookmarks);
    EXPECT_EQ(asked, 201);  // the 201st is refused and ends the scan
    EXPECT_FALSE(f.bookmarks.AddCurrent(f.data));
}

// Pending events run once before the scan and then every hundredth of the records, with the progress.
TEST_F(FindScanTest, LetsEventsRunEveryHundredthOfTheRecords) {
    for (auto [count, pumps] : {std::pair{1000, 101}, {50, 51}, {0, 1}, {250, 126}}) {
        SCOPED_TRACE(count);
        Fixture f(count);
        std::vector<int> progress;
        f.client.onPump = [&](int) { progress.push_back(f.client.progress); };
        f.scan.Run();
        EXPECT_EQ(f.client.pumps, pumps);
        EXPECT_EQ(f.client.progressMax, count);
        if (count == 1000) {
            EXPECT_EQ(progress[1], 1);  // each pump comes before the progress it reports
            EXPECT_EQ(progress.back(), 990);
        }
    }
}

TEST_F(FindScanTest, CancelDropsTheFoundRecordsAndReturnsToTheRememberedOne) {
    Fixture f;
    f.data.MoveTo(437);
    f.client.matches = HoldsHolz;
    f.client.onPump = [&](int pump) {
        if (pump == 30) f.scan.Abort();  // the user presses "Abbrechen" about 290 records in
    };
    f.scan.Run();
    EXPECT_EQ(f.bookmarks.Count(), 0);
    EXPECT_EQ(f.client.result, gridcontrol::kSearchAbortedText);
    EXPECT_EQ(f.client.balloons.back(), gridcontrol::kSearchAbortedText);
    EXPECT_EQ(f.data.RecNo(), 437);
    EXPECT_FALSE(f.scan.AbortRequested());
    EXPECT_EQ(f.client.historySaves, 0);
}

// A cancel click that came before the scan started (it is cleared at the scan's start) stops nothing.
TEST_F(FindScanTest, AnEarlierCancelDoesNotStopTheNextScan) {
    Fixture f;
    f.client.matches = HoldsHolz;
    f.client.onPump = [&](int pump) {
        if (pump == 1) f.scan.Abort();
    };
    f.scan.Run();
    EXPECT_EQ(f.bookmarks.Count(), 100);
}

TEST_F(FindScanTest, WaitCursorOnlyWhileScanning) {
    Fixture f;
    int cursorInScan = -1;
    f.client.matches = [&](MemoryDataSet&) {
        cursorInScan = ui::ScreenCursor();
        return false;
    };
    f.scan.Run();
    EXPECT_EQ(cursorInScan, ui::kCursorWait);
    EXPECT_EQ(ui::ScreenCursor(), 0);
}

// The linked controls are off during the scan and afterwards as the caller had them.
TEST_F(FindScanTest, LeavesTheControlsAsItFoundThem) {
    for (bool callerHadThemOff : {false, true}) {
        SCOPED_TRACE(callerHadThemOff);
        Fixture f;
        if (callerHadThemOff) f.data.DisableControls();
        bool offDuringScan = false;
        f.client.matches = [&](MemoryDataSet& d) {
            offDuringScan = d.ControlsDisabled();
            return HoldsHolz(d);
        };
        const int movesBefore = f.data.VisibleMoves();
        f.scan.Run();
        EXPECT_TRUE(offDuringScan);
        EXPECT_EQ(f.data.ControlsDisabled(), callerHadThemOff);
        EXPECT_EQ(f.data.VisibleMoves(), movesBefore);  // the 1,000 moves were never shown
    }
}

TEST_F(FindScanTest, AnErrorEndsTheScanWithTheRecordsFoundSoFar) {
    Fixture f;
    f.client.matches = [](MemoryDataSet& d) {
        if (d.RecNo() == 500) throw std::runtime_error("Lesefehler");
        return HoldsHolz(d);
    };
    f.scan.Run();
    EXPECT_EQ(f.bookmarks.Count(), 50);
    EXPECT_EQ(f.client.result, "50 Einträge gefunden.");
    EXPECT_FALSE(f.data.ControlsDisabled());
}

TEST_F(FindScanTest, AfterScrollFiresOnceAfterTheSearchAndItsErrorsAreIgnored) {
    Fixture f;
    int fired = 0;
    f.data.AfterScroll = [&] {
        ++fired;
        throw std::runtime_error("nach dem Blättern");
    };
    f.client.matches = HoldsHolz;
    EXPECT_NO_THROW(f.scan.Run());
    EXPECT_EQ(fired, 1);
}

TEST_F(FindScanTest, DoesNothingWithoutPermissionOrAnOpenDataSet) {
    Fixture refused, closed, none;
    refused.client.canSearch = false;
    closed.data.SetActive(false);
    none.scan.SetDataSet(nullptr);
    for (Fixture* f : {&refused, &closed, &none}) {
        f->client.matches = [](MemoryDataSet&) { return true; };
        f->scan.Run();
        EXPECT_TRUE(f->client.balloons.isEmpty());
        EXPECT_EQ(f->client.afterSearch, 0);
        EXPECT_EQ(f->bookmarks.Count(), 0);
    }
}

// Three records found: the bar stands on the first; "Vor" twice reaches the last and turns itself off,
// and stops there; "Zurück" is on from the second on.
TEST_F(FindScanTest, SteppingThroughThreeRecordsFound) {
    Fixture f(30);
    f.client.matches = HoldsHolz;  // records 7, 17, 27
    f.scan.Run();
    struct Step {
        const char* click;
        int record;
        bool previous, next;
    };
    const Step steps[] = {{"", 7, false, true},       {"Vor", 17, true, true},    {"Vor", 27, true, false},
                          {"Vor", 27, true, false},   {"Zurück", 17, true, true}, {"Zurück", 7, false, true},
                          {"Zurück", 7, false, true}, {"Vor", 17, true, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.click) + " to " + std::to_string(s.record));
        if (std::string(s.click) == "Vor") f.bookmarks.Next();
        if (std::string(s.click) == "Zurück") f.bookmarks.Previous();
        EXPECT_EQ(f.data.RecNo(), s.record);
        EXPECT_EQ(f.bookmarks.PreviousEnabled(), s.previous);
        EXPECT_EQ(f.bookmarks.NextEnabled(), s.next);
    }
}

TEST_F(FindScanTest, SteppingDoesNothingWhileTheScanRuns) {
    Fixture f;
    f.client.matches = HoldsHolz;
    int movedTo = -1;
    f.client.onPump = [&](int pump) {
        if (pump < 3) return;
        const int before = f.data.RecNo();
        f.bookmarks.Next();  // clicks on the step buttons that arrive with the pending events
        f.bookmarks.Previous();
        if (f.data.RecNo() != before) movedTo = f.data.RecNo();
    };
    f.scan.Run();
    EXPECT_EQ(movedTo, -1);
    EXPECT_EQ(f.bookmarks.Count(), 100);
    EXPECT_EQ(f.bookmarks.Position(), 0);
}

// A move to a bookmark whose record has gone tells the bar nothing.
TEST_F(FindScanTest, AFailedMoveSkipsTheNotification) {
    MemoryDataSet data(Records(10));
    TSimpleBookmarkList list;
    int notified = 0;
    list.AfterGotoFound = [&] { ++notified; };
    data.MoveTo(3);
    list.AddCurrent(data);
    data.MoveTo(5);
    list.AddCurrent(data);
    list.GotoFirst(data);
    EXPECT_EQ(notified, 1);
    MemoryDataSet shorter(Records(4));  // record 5 is gone
    list.SetDataSet(&shorter);
    list.Next();
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(shorter.RecNo(), 0);
}

TEST_F(FindScanTest, ClearTurnsTheButtonsOffOnlyWhenAsked) {
    MemoryDataSet data(Records(3));
    TSimpleBookmarkList list;
    list.AddCurrent(data);
    EXPECT_TRUE(list.NextEnabled() && list.PreviousEnabled());
    list.Clear(false);
    EXPECT_TRUE(list.NextEnabled());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Position(), -1);
    list.Clear(true);
    EXPECT_FALSE(list.NextEnabled() || list.PreviousEnabled());
}

}  // namespace
