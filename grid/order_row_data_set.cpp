/*
 * Presents the order grid's data rows as find-bar records. While controls are on it moves the
 * grid's cursor, and while they are off it moves a private cursor_. MoveTo is the one place that
 * sets cursor_ and atEnd_, so First, Next and GotoBookmark share its rules.
 */
#include "grid/order_row_data_set.h"

#include <string>

#include "grid/data_grid.h"
#include "platform/gui/text.h"

namespace grid {

int OrderRowDataSet::RecordCount() const {
    // Zero, not negative, when the grid has no rows below the fixed ones.
    return std::max(0, grid_.RowCount() - grid_.FixedRows());
}

// With the controls on, the grid's cursor is the data set's: a user who moved it moved the data set.
int OrderRowDataSet::Current() const {
    return ControlsDisabled() || atEnd_ ? cursor_ : grid_.Row();
}

void OrderRowDataSet::First() {
    MoveTo(grid_.FixedRows());
}

void OrderRowDataSet::Next() {
    // Clamped to RowCount, so stepping past the last row lands one beyond it: with 5 rows and 1
    // fixed, Next from row 4 gives 5, sets atEnd_ and leaves the grid's cursor on 4.
    MoveTo(std::min(Current() + 1, grid_.RowCount()));
}

bool OrderRowDataSet::Eof() const {
    return atEnd_ || Current() >= grid_.RowCount();
}

void OrderRowDataSet::GotoBookmark(Bookmark bookmark) {
    if (bookmark < grid_.FixedRows() || bookmark >= grid_.RowCount())
        throw gridcontrol::EBookmarkError("Zeile nicht gefunden: " + std::to_string(bookmark));
    MoveTo(static_cast<int>(bookmark));
}

void OrderRowDataSet::MoveTo(int row) {
    cursor_ = row;
    // atEnd_ makes Current report cursor_ rather than the grid row, which cannot point past the
    // last row.
    atEnd_ = row >= grid_.RowCount();
    if (!ControlsDisabled() && !atEnd_) grid_.SetRow(row);
}

void OrderRowDataSet::DisableControls() {
    // Calls nest: only the outermost one copies the grid row into cursor_.
    if (disabled_++ == 0 && !atEnd_) cursor_ = grid_.Row();
}

void OrderRowDataSet::EnableControls() {
    if (disabled_ == 0) return;
    // An extra EnableControls is ignored; the last matching one moves the grid to the row reached
    // in the meantime.
    if (--disabled_ == 0 && !atEnd_) grid_.SetRow(cursor_);
}

QString OrderRowDataSet::FieldText(std::string_view fieldName) const {
    const int col = grid_.ColumnIndex(fieldName);
    if (col < 0 || Eof()) return {};
    return gui::ToQString(grid_.GetCellText(col, Current()));
}

bool OrderRowDataSet::RowContains(const QString& term) const {
    if (Eof() || term.isEmpty()) return false;
    const int row = Current();
    // Column 0 is skipped; -2 reads the row's second line.
    for (int col = 1; col < grid_.ColCount(); ++col)
        if (gui::ToQString(grid_.GetCellText(col, row)).contains(term, Qt::CaseInsensitive)) return true;
    return gui::ToQString(grid_.GetCellText(-2, row)).contains(term, Qt::CaseInsensitive);
}

}  // namespace grid
