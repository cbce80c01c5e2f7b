/*
 * Runs one synchronous full-text scan over the data set. Run checks the preconditions, Start
 * clears the bookmarks and puts the client in its searching state, and Scan walks the records
 * collecting matches. Report announces the count and moves to the first match, or back to the
 * remembered record. Finish restores the cursor, the controls and the client. Scan checks abort_
 * before each record and lets the client process pending events every step records.
 */
#include "gridcontrol/find/find_scan.h"

#include <algorithm>

#include "ui/cursors/animated_cursors.h"

namespace gridcontrol {

void FindScan::Run() {
    // Returns at once while a scan is running, when the client refuses, or when there is no active
    // data set.
    if (running_ || !client_.CanSearch() || !dataSet_ || !dataSet_->Active()) return;
    FindDataSet& dataSet = *dataSet_;
    const int maximum = dataSet.RecordCount();
    // The current position is kept so the cursor can return there when nothing is found.
    const FindDataSet::Bookmark remembered = dataSet.GetBookmark();
    running_ = true;
    client_.SetProgress(1, maximum);
    client_.SetResultVisible(false);
    client_.ShowBalloon(kSearchRunningText);
    client_.ProcessPendingEvents();
    Start();
    // The scan leaves the controls as it found them: a caller that had them off keeps them off.
    const bool controlsWereOn = !dataSet.ControlsDisabled();
    if (controlsWereOn) dataSet.DisableControls();
    ui::BeginWaitCursor();
    // The step is 1% of the records, at least 1: 250 records give a step of 2, and 50 give 1.
    Scan(dataSet, std::max(1, maximum / 100));
    Report(dataSet, remembered);
    Finish(dataSet, controlsWereOn);
}

void FindScan::Start() {
    bookmarks_.Clear(false);
    bookmarks_.SetSearching(true);
    client_.SetSearching(true);
}

void FindScan::Scan(FindDataSet& dataSet, int step) {
    abort_ = false;
    aborted_ = false;
    try {
        dataSet.First();
        for (int counter = 1; !dataSet.Eof(); ++counter) {
            if (counter % step == 0) {
                client_.ProcessPendingEvents();
                client_.SetProgress(counter, dataSet.RecordCount());
            }
            if (abort_) {
                aborted_ = true;
                bookmarks_.Clear(false);
                return;
            }
            // A full list (200 bookmarks) ends the scan early with the matches found so far.
            if (client_.RecordMatches() && !bookmarks_.AddCurrent(dataSet)) return;
            dataSet.Next();
        }
    } catch (...) {
        // An error ends the scan with the records found so far.
    }
}

void FindScan::Report(FindDataSet& dataSet, FindDataSet::Bookmark remembered) {
    client_.HideBalloon();
    bookmarks_.SetSearching(false);
    if (bookmarks_.Count() == 0) {
        // An abort cleared the list in Scan, so an aborted scan always comes here and shows the
        // aborted text.
        const QString& text = aborted_ ? kSearchAbortedText : kNothingFoundText;
        client_.ShowBalloon(text);
        client_.SetResultText(text);
        bookmarks_.Clear(true);  // nothing to step through: both step buttons off
        try {
            dataSet.GotoBookmark(remembered);
        } catch (...) {
        }
        return;
    }
    const QString text = QString::number(bookmarks_.Count()) + kFoundSuffix;
    client_.ShowBalloon(text);
    client_.SetResultText(text);
    bookmarks_.GotoFirst(dataSet);
    client_.SaveHistory();
}

void FindScan::Finish(FindDataSet& dataSet, bool controlsWereOn) {
    abort_ = false;
    running_ = false;
    ui::EndWaitCursor();
    client_.SetSearching(false);
    client_.SetProgress(0, dataSet.RecordCount());
    client_.SetResultVisible(true);
    try {
        client_.AfterSearch();
        // AfterSearch runs before the controls come back on, and AfterScroll then fires once for
        // the final record.
        if (controlsWereOn && dataSet.ControlsDisabled()) dataSet.EnableControls();
        if (dataSet.AfterScroll) dataSet.AfterScroll();
    } catch (...) {
    }
}

}  // namespace gridcontrol
