#pragma once
// The full-text search of the find bar without the bar: it walks the data set from the first record to
// the end, asks which records match, keeps their bookmarks (at most 200), lets pending events run every
// hundredth of the records so that the cancel button can be pressed, and reports what it found. What
// the user sees of it (balloon, result label, progress, the controls of a running search) goes through
// FindScanClient, which the bar implements with its controls and a test with a recorder.
#include <QString>

#include "gridcontrol/find/bookmark_list.h"
#include "gridcontrol/find/find_data_set.h"

namespace gridcontrol {

inline const QString kSearchRunningText = QStringLiteral("Suche läuft..\r\nESC bricht ab.");
inline const QString kSearchAbortedText = QStringLiteral("Suche abgebrochen.");
inline const QString kNothingFoundText = QStringLiteral("Nichts gefunden.");
inline const QString kFoundSuffix = QStringLiteral(" Einträge gefunden.");

class FindScanClient {
  public:
    virtual ~FindScanClient() = default;

    // The overridable decisions of the bar.
    virtual bool CanSearch() = 0;
    virtual bool RecordMatches() = 0;
    virtual void AfterSearch() = 0;

    // What the user sees.
    virtual void ShowBalloon(const QString& text) = 0;
    virtual void HideBalloon() = 0;
    virtual void SetResultText(const QString& text) = 0;
    virtual void SetResultVisible(bool visible) = 0;
    // On: the search button hidden, the term box off, the cancel button on and in front; off: back.
    virtual void SetSearching(bool searching) = 0;
    virtual void SetProgress(int position, int maximum) = 0;
    virtual void ProcessPendingEvents() = 0;
    // Called after a search that found records, to keep the term in the history.
    virtual void SaveHistory() = 0;
};

class FindScan {
  public:
    FindScan(FindScanClient& client, TSimpleBookmarkList& bookmarks)
        : client_(client), bookmarks_(bookmarks) {}

    void SetDataSet(FindDataSet* dataSet) { dataSet_ = dataSet; }
    FindDataSet* DataSet() const { return dataSet_; }

    // Runs the whole search; does nothing unless the client allows it and an open data set is set, and
    // nothing while a search already runs.
    void Run();
    // The cancel button: the running scan stops at its next look at pending events.
    void Abort() { abort_ = true; }
    bool Running() const { return running_; }
    bool AbortRequested() const { return abort_; }

  private:
    void Start();
    // Walks the records; returns when at the end, aborted, the list is full, or on an error.
    void Scan(FindDataSet& dataSet, int step);
    void Report(FindDataSet& dataSet, FindDataSet::Bookmark remembered);
    void Finish(FindDataSet& dataSet, bool controlsWereOn);

    FindScanClient& client_;
    TSimpleBookmarkList& bookmarks_;
    FindDataSet* dataSet_ = nullptr;
    bool abort_ = false;
    bool aborted_ = false;
    bool running_ = false;
};

}  // namespace gridcontrol
