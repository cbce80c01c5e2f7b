/*
 * Implements the in-memory data set, with a cursor over 0..RecordCount where RecordCount means
 * past the end.
 */
#include "gridcontrol/find/find_data_set.h"

#include <algorithm>
#include <string>

namespace gridcontrol {

MemoryDataSet::MemoryDataSet(std::vector<QString> records) : records_(std::move(records)) {}

void MemoryDataSet::Next() {
    MoveTo(std::min(current_ + 1, RecordCount()));
}

void MemoryDataSet::GotoBookmark(Bookmark bookmark) {
    // Bookmarks are record indices, so any value outside 0..count-1 raises EBookmarkError.
    if (bookmark < 0 || bookmark >= RecordCount())
        throw EBookmarkError("Datensatz nicht gefunden: " + std::to_string(bookmark));
    MoveTo(static_cast<int>(bookmark));
}

void MemoryDataSet::EnableControls() {
    // Extra EnableControls calls stop at zero instead of going negative.
    if (disabled_ > 0) --disabled_;
}

QString MemoryDataSet::CurrentText() const {
    return Eof() ? QString() : records_[static_cast<size_t>(current_)];
}

void MemoryDataSet::MoveTo(int index) {
    current_ = std::clamp(index, 0, RecordCount());
    if (!ControlsDisabled()) ++visibleMoves_;
}

}  // namespace gridcontrol
