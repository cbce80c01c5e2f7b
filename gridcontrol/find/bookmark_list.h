#pragma once
// TSimpleBookmarkList: the records a search found, as bookmarks of the searched data set, and the
// position among them that the "Zurück" and "Vor" buttons step through. It decides when each of the two
// buttons is enabled; the bar mirrors that on its buttons through ButtonsChanged, and hears of every
// move to a found record through AfterGotoFound.
#include <functional>
#include <vector>

#include "gridcontrol/find/find_data_set.h"

namespace gridcontrol {

class TSimpleBookmarkList {
  public:
    static constexpr int kMaxBookmarks = 200;

    void SetDataSet(FindDataSet* dataSet) { dataSet_ = dataSet; }
    FindDataSet* DataSet() const { return dataSet_; }

    // Forgets every bookmark; with updateButtons both buttons go off.
    void Clear(bool updateButtons);
    // Keeps the data set's current record; false (keeping nothing) when the list is full.
    bool AddCurrent(FindDataSet& dataSet);
    // Moves to the first record found.
    void GotoFirst(FindDataSet& dataSet);
    void Next();      // "Vor"
    void Previous();  // "Zurück"

    // While a search runs the data set belongs to the scan: stepping does nothing.
    void SetSearching(bool searching) { searching_ = searching; }

    int Count() const { return static_cast<int>(bookmarks_.size()); }
    int Position() const { return position_; }
    bool NextEnabled() const { return nextEnabled_; }
    bool PreviousEnabled() const { return previousEnabled_; }

    std::function<void()> ButtonsChanged;
    std::function<void()> AfterGotoFound;

  private:
    // Moves the data set to the bookmark at the position; a failed move tells nobody.
    void GoToPosition();
    void SetButtons(bool previous, bool next);
    void UpdateStepButtons();

    FindDataSet* dataSet_ = nullptr;
    std::vector<FindDataSet::Bookmark> bookmarks_;
    int position_ = -1;
    bool searching_ = false;
    bool previousEnabled_ = false;
    bool nextEnabled_ = false;
};

}  // namespace gridcontrol
