/*
 * Keeps up to 200 bookmarks of found records and a position among them, where -1 means no current
 * one. Each move steps the data set and then recomputes the two step-button flags, and every flag
 * change is announced through ButtonsChanged.
 */
#include "gridcontrol/find/bookmark_list.h"

namespace gridcontrol {

void TSimpleBookmarkList::Clear(bool updateButtons) {
    bookmarks_.clear();
    position_ = -1;
    if (updateButtons) SetButtons(false, false);
}

bool TSimpleBookmarkList::AddCurrent(FindDataSet& dataSet) {
    if (Count() >= kMaxBookmarks) return false;
    bookmarks_.push_back(dataSet.GetBookmark());
    // While a scan adds records, both flags go on whatever the position; GotoFirst sets them
    // properly afterwards.
    SetButtons(true, true);
    return true;
}

void TSimpleBookmarkList::GotoFirst(FindDataSet& dataSet) {
    dataSet_ = &dataSet;
    if (Count() > 0) {
        position_ = 0;
        GoToPosition();
    }
    UpdateStepButtons();
}

// "Vor" stops at the last record found: there is no bookmark behind it to step onto.
void TSimpleBookmarkList::Next() {
    if (searching_) return;
    // Before GotoFirst the position is -1 and counts as 0, so with 3 bookmarks Next lands on index
    // 1.
    const int from = position_ < 0 ? 0 : position_;
    if (from < Count() - 1) {
        position_ = from + 1;
        GoToPosition();
    }
    UpdateStepButtons();
}

void TSimpleBookmarkList::Previous() {
    if (searching_) return;
    if (position_ > 0) {
        --position_;
        GoToPosition();
    }
    UpdateStepButtons();
}

void TSimpleBookmarkList::GoToPosition() {
    if (!dataSet_) return;
    try {
        dataSet_->GotoBookmark(bookmarks_[static_cast<size_t>(position_)]);
    } catch (...) {
        return;
    }
    if (AfterGotoFound) AfterGotoFound();
}

void TSimpleBookmarkList::UpdateStepButtons() {
    // With 3 bookmarks: at position 0 previous is off and next is on; at 2 previous is on and next
    // is off.
    SetButtons(position_ > 0, position_ >= 0 && position_ < Count() - 1);
}

void TSimpleBookmarkList::SetButtons(bool previous, bool next) {
    previousEnabled_ = previous;
    nextEnabled_ = next;
    if (ButtonsChanged) ButtonsChanged();
}

}  // namespace gridcontrol
