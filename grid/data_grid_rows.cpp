// The order grid's row operations and the columns a user may enter: append, insert and delete with
// their option switches and events.
#include <QTimer>
#include <exception>

#include "grid/data_grid.h"
#include "platform/gui/plain_message.h"

namespace {

constexpr int kMinEnterableWidth = 16;

// Leaves update mode on every way out, but only when this operation entered it: a caller that was
// already updating keeps its update mode.
class UpdateScope {
  public:
    explicit UpdateScope(TDataGrid& grid) : grid_(grid), entered_(!grid.Updating()) {
        if (entered_) grid_.BeginUpdate();
    }
    ~UpdateScope() { Leave(); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;
    bool Entered() const { return entered_; }
    void Leave() {
        if (!entered_) return;
        entered_ = false;
        grid_.EndUpdate(false);
    }

  private:
    TDataGrid& grid_;
    bool entered_;
};

// The row-operation flag, cleared on every way out.
class FlagScope {
  public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
};

}  // namespace

bool TDataGrid::CanEnterColumn(int col) const {
    if (col < 0 || col >= ColCount() || GetColWidth(col) < kMinEnterableWidth) return false;
    const std::string kind = RowKind(Row());
    if (kind == "-" || kind == "a" || kind == "\x81") return true;
    return col >= columns_->Count() || !(*columns_)[col].ReadOnly();
}

void TDataGrid::CopyRow(int from, int to) {
    for (int c = 0; c < ColCount(); ++c) SetCellText(c, to, GetCellText(c, from));
    SetCellText(-2, to, GetCellText(-2, from));
    SetRowHeight(to, GetRowHeight(from));
}

// A posted set-focus runs the grid's focus handling also when the grid has the focus already: the editor
// that the row operation closed opens again over the current cell.
void TDataGrid::PostSetFocus() {
    QTimer::singleShot(0, this, [this] {
        setFocus();
        if (hasFocus() && !EditorShowing()) ShowEditor();
    });
}

void TDataGrid::AppendDataRow() {
    if (BeforeInsert) BeforeInsert(this);
    SetRowCount(RowCount() + 1);
    const int last = RowCount() - 1;
    // The storage may still hold what a row at this place held before the grid last shrank.
    EmptyRow(last);
    InvalidateRect(RangeBounds(0, last, ColCount() - 1, last, true));
    SelectCell(false, Col(), last);  // asked as the base grid asks it; the answer does not matter here
    if (AfterInsert) AfterInsert(this);
}

void TDataGrid::InsertDataRow(int row, bool focus) {
    if ((dataGridOptions_ & (dgoAppendRow | dgoInsertRow)) != (dgoAppendRow | dgoInsertRow)) return;
    if (BeforeInsert) BeforeInsert(this);
    const int col = Col();
    {
        FlagScope inserting(insertingRow_);
        SetRowCount(RowCount() + 1);
        {
            if (!Updating()) HideEditor();
            UpdateScope update(*this);
            for (int r = RowCount() - 1; r > row; --r) CopyRow(r - 1, r);
            if (update.Entered()) {
                update.Leave();
                HideEditor();
            }
        }
        EmptyRow(row);
        SetCol(col);
        SetRow(row);
    }
    if (focus) PostSetFocus();
    if (AfterInsert) AfterInsert(this);
}

void TDataGrid::DeleteDataRow(int row, bool focus) {
    if (!(dataGridOptions_ & dgoDeleteRow)) return;
    try {
        if (BeforeDelete) BeforeDelete(this);
        const int col = Col();
        const int last = RowCount() - 1;
        const int select = row == FixedRows() ? row : row == last ? RowCount() - 2 : row - 1;
        if (RowCount() > FixedRows() + 1 && (rowCountMin_ == 0 || rowCountMin_ < RowCount()))
            RemoveRow(row);
        else
            EmptyDataCells(row);
        ForgetEditCell();
        ShowEditor();
        SetCol(col);
        SetRow(select);
        if (focus) PostSetFocus();
    } catch (const std::exception& e) {
        ShowRowError(e.what());
    }
}

// The rows below move up by one and the last row goes. The copy stops at the last row: there is no row
// behind it to read.
void TDataGrid::RemoveRow(int row) {
    HideEditor();
    {
        UpdateScope update(*this);
        for (int r = row; r < RowCount() - 1; ++r) CopyRow(r + 1, r);
    }
    HideEditor();
    EmptyRow(RowCount() - 1);
    SetRowCount(RowCount() - 1);
    HideEditor();
}

// A row that may not go keeps its marker column and loses the rest.
void TDataGrid::EmptyDataCells(int row) {
    HideEditor();
    for (int c = FixedCols(); c < ColCount(); ++c)
        if (!GetCellText(c, row).empty()) SetCellText(c, row, std::string());
    SetCellText(-2, row, std::string());
    SetRowHeight(row, DefaultRowHeight());
    HideEditor();
}

void TDataGrid::ShowRowError(const std::string& text) {
    gui::ShowPlainMessage(text);
}
