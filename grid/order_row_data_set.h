#pragma once
// The order grid's rows as a data set for the find bar: one record per data row (below the fixed rows),
// a bookmark is the row number, and the grid's cursor is the linked control. While the controls are off
// the data set moves a cursor of its own, and the grid's cursor catches up when they come back on.
#include <QString>
#include <string_view>

#include "gridcontrol/find/find_data_set.h"

class TDataGrid;

namespace grid {

class OrderRowDataSet : public gridcontrol::FindDataSet {
  public:
    explicit OrderRowDataSet(TDataGrid& grid) : grid_(grid) {}

    bool Active() const override { return true; }
    int RecordCount() const override;
    void First() override;
    void Next() override;
    bool Eof() const override;
    Bookmark GetBookmark() const override { return Current(); }
    void GotoBookmark(Bookmark bookmark) override;
    void DisableControls() override;
    void EnableControls() override;
    bool ControlsDisabled() const override { return disabled_ > 0; }

    // The grid row of the current record.
    int Current() const;
    // The current record's text in the column bound to `fieldName` ("" when there is none).
    QString FieldText(std::string_view fieldName) const;
    // True when any cell of the current record, or its second line, holds `term` (letter case aside).
    bool RowContains(const QString& term) const;

  private:
    void MoveTo(int row);

    TDataGrid& grid_;
    int cursor_ = 0;
    bool atEnd_ = false;
    int disabled_ = 0;
};

}  // namespace grid
