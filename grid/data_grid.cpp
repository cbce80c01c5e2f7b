#include "grid/data_grid.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "grid/grid_stream.h"
#include "numbers/number_settings.h"
#include "platform/core/log_line.h"
#include "platform/core/scope_exit.h"
#include "platform/gui/library_class.h"
#include "platform/gui/plain_message.h"

namespace grid {

namespace {

// Letter case folded the way the code page's letters pair up (A-Z, and \xC0-\xDE with \xE0-\xFE).
unsigned char FoldCase(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c != 0xF7 && c != 0xFF) return static_cast<unsigned char>(c - 32);
    return c;
}

}  // namespace

bool SameFieldName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace grid

TDataGrid::TDataGrid(QWidget* parent) : T_StringGrid(parent, kPartOfDerived) {
    gui::SetLibraryClass(this, "TDataGrid");
    columnSyncGuard_ = 2;
    columns_ = std::make_unique<TDataGridColumns>(*this);
    columnSyncGuard_ = 0;
    SyncColumnsToCount();
    SetDefaultRowHeight(17);
    SetOptions(
        TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goEditing});
    FinishConstruction();
}

TDataGrid::~TDataGrid() {
    SetDestroying();
    DeleteEditors();
    ++columnSyncGuard_;  // destroying the columns must not resize the grid
    columns_.reset();
}

// ---- properties ------------------------------------------------------------------------------------

void TDataGrid::SetRowCountMin(int value) {
    rowCountMin_ = std::max(value, 0);
    if (rowCountMin_ > RowCount()) SetRowCount(rowCountMin_);
}

void TDataGrid::SetMaxSecondHeight(int value) {
    maxSecondHeight_ = std::clamp(value, 50, 100);
}

int TDataGrid::ColumnIndex(std::string_view name) const {
    for (int i = 0; i < columns_->Count(); ++i)
        if (grid::SameFieldName((*columns_)[i].FieldName(), name)) return i;
    return -1;
}

std::string TDataGrid::RowKind(int row) const {
    std::string marker = GetCellText(0, row);
    // Blanks (and control bytes) are removed after the first character is taken.
    if (marker.empty() || static_cast<unsigned char>(marker[0]) <= ' ') return {};
    return marker.substr(0, 1);
}

bool TDataGrid::IsNonArticleRow(int row) const {
    if (row < 0) return false;
    std::string kind = RowKind(row);
    return kind == "a" || kind == "t" || kind == "-" || kind == "\x81";
}

std::string TDataGrid::FieldNameOf(int col) const {
    return col >= 0 && col < columns_->Count() ? (*columns_)[col].FieldName() : std::string();
}

// ---- column synchronisation ------------------------------------------------------------------------

void TDataGrid::SyncColumnsToCount() {
    if (columnSyncGuard_ != 0) return;
    ++columnSyncGuard_;
    while (columns_->Count() > ColCount()) columns_->RemoveLast();
    while (columns_->Count() < ColCount()) columns_->AddItem();
    --columnSyncGuard_;
}

void TDataGrid::ColumnAdded() {
    if (columnSyncGuard_ != 0) return;
    ++columnSyncGuard_;
    const core::ScopeExit release([this] { --columnSyncGuard_; });
    SetColCount(columns_->Count());
}

// The current column shows the change.
void TDataGrid::ColumnChanged() {
    InvalidateRect(RangeBounds(Col(), 0, Col(), RowCount() - 1, true));
}

void TDataGrid::ColumnRemoved() {
    if (columnSyncGuard_ != 0) return;
    ++columnSyncGuard_;
    const core::ScopeExit release([this] { --columnSyncGuard_; });
    SetColCount(ColCount() - 1);
}

void TDataGrid::CountChanged(int oldCols, int oldRows) {
    T_StringGrid::CountChanged(oldCols, oldRows);
    SyncColumnsToCount();
}

void TDataGrid::ColumnMoved(int from, int to) {
    columns_->Move(from, to);
    T_StringGrid::ColumnMoved(from, to);
}

void TDataGrid::TopLeftChanged() {
    T_StringGrid::TopLeftChanged();
    InvalidateGrid();
}

// ---- hooks -----------------------------------------------------------------------------------------

std::string TDataGrid::GetEditMask(int col, int row) {
    std::string mask = col >= 0 && col < columns_->Count() ? (*columns_)[col].EditMask() : std::string();
    if (OnGetEditMask) OnGetEditMask(this, col, row, mask);
    return mask;
}

std::string TDataGrid::GetEditFormat() {
    return EditorColumn ? EditorColumn->EditMask() : std::string();
}

void TDataGrid::BeforeCellWrite(int col, int row, std::string& text) {
    if (col < 0 || col >= columns_->Count() || insertingRow_ || !OnBeforeSetcell) return;
    const TColumn& c = (*columns_)[col];
    if (c.NumericKind() == deFloat || c.NumericKind() == deCurrency)
        OnBeforeSetcell(this, col, row, text, c.FieldName());
}

void TDataGrid::AfterCellEdit(int col, int row, bool unchanged, const std::string&) {
    if (!OnAfterCellEdit) return;
    try {
        T_StringGrid::AfterCellEdit(col, row, unchanged,
                                    col > 0 && !updating_ ? FieldNameOf(col) : std::string());
    } catch (...) {
    }
}

void TDataGrid::AfterCellWrite(int col, int row, const std::string&) {
    if (insertingRow_ || !OnAfterCellWrite) return;
    try {
        T_StringGrid::AfterCellWrite(col, row, col > 0 && !updating_ ? FieldNameOf(col) : std::string());
    } catch (...) {
    }
}

bool TDataGrid::CanShowEditor() {
    return columns_ && columns_->Ready() && T_StringGrid::CanShowEditor();
}

void TDataGrid::Loaded() {
    if (OnAfterloading) OnAfterloading(this);
}

void TDataGrid::ShowSaveError(const std::string& text) {
    core::WriteLogLine(text);
    gui::ShowPlainMessage(text);
}

// ---- update mode -----------------------------------------------------------------------------------

void TDataGrid::LockCanvas() {
    if (canvasLocks_++ == 0) setUpdatesEnabled(false);
}

void TDataGrid::UnlockCanvas() {
    if (canvasLocks_ > 0 && --canvasLocks_ == 0) setUpdatesEnabled(true);
}

class TDataGrid::CanvasLock {
  public:
    explicit CanvasLock(TDataGrid& grid) : grid_(grid) { grid_.LockCanvas(); }
    ~CanvasLock() { grid_.UnlockCanvas(); }
    CanvasLock(const CanvasLock&) = delete;
    CanvasLock& operator=(const CanvasLock&) = delete;

  private:
    TDataGrid& grid_;
};

void TDataGrid::BeginUpdate() {
    LockCanvas();
    SetConstructed(false);
    HideEditor();
    updating_ = true;
}

void TDataGrid::EndUpdate(bool resetPosition) {
    if (!updating_) return;
    if (resetPosition) {
        MoveCursor(false, Col(), 1, true, true);
        MoveCursor(false, 1, 1, true, true);
    }
    SetConstructed(true);
    canvasLocks_ = 0;
    setUpdatesEnabled(true);
    updating_ = false;
    InvalidateGrid();
}

// ---- stream ----------------------------------------------------------------------------------------

bool TDataGrid::SaveToStream(core::Stream& stream) {
    const grid::UpdateMode update(*this);
    try {
        WriteLines(stream);
        return true;
    } catch (const std::bad_alloc&) {
        // Exhausted memory is not a fault of the lines: the caller must not go on with half of them.
        throw;
    } catch (const std::exception& e) {
        ShowSaveError(std::string("TDataGrid.SaveToStream ") + e.what());
        return false;
    }
}

void TDataGrid::WriteLines(core::Stream& stream) {
    grid::FieldWriter out(stream);
    const int n = ColCount();
    auto nameLine = [&](std::string_view name) {
        out.Raw(grid::Quote(name));
        out.Raw("\r\n");
    };
    nameLine(grid::kDataDefStart);
    for (int c = 0; c < n; ++c) nameLine(FieldNameOf(c));
    nameLine(grid::kSecondField);
    nameLine(grid::kDataDefEnd);
    for (int c = 0; c < n; ++c) {
        out.Raw(grid::Quote(c < columns_->Count() ? (*columns_)[c].DisplayName() : std::string()));
        out.Raw(",");
    }
    out.Raw(grid::Quote(grid::kSecondField));
    out.Raw(",\r\n");
    // The cell written for a column is that of the first column carrying its field name.
    std::vector<int> source(n);
    bool ownCells = true;  // every column writes its own cell
    for (int c = 0; c < n; ++c) {
        source[c] = c < columns_->Count() ? ColumnIndex(FieldNameOf(c)) : c;
        ownCells &= source[c] == c;
    }
    // The output takes about the rows' texts, three bytes around each field, the second lines and the
    // line ends.
    const size_t rows = static_cast<size_t>(std::max(RowCount() - FixedRows(), 0));
    const size_t estimate = RowTextBytes() + SecondLineBytes() + rows * (3 * (n + 1) + 2);
    stream.Reserve(static_cast<int64_t>(estimate + estimate / 16) + 4096);  // and some escapes
    for (int r = FixedRows(); r < RowCount(); ++r) {
        const T_StringSparseList* cells = RowCells(r);  // looked up once for the whole row
        const std::string_view second = SecondLineOf(cells);
        const std::string_view texts = cells ? cells->Texts() : std::string_view();
        if (ownCells && texts.size() <= grid::kKeptRowBytes && WrittenAsKept(cells)) {
            // Nothing in the row to escape or double: each text goes out between quotes as it is.
            char* p = out.Room(grid::KeptRowRoom(texts.size(), n));
            p = grid::PutKeptRow(p, cells, n);
            if (second.empty()) {  // the usual row ends here; its last field's opening quote is out
                std::memcpy(p, "\",\r\n", 4);
                out.Commit(p + 4);
                continue;
            }
            out.Commit(p - 1);
        } else {
            for (int c = 0; c < n; ++c)
                out.Field(source[c] < 0 ? CellTextView(source[c], r)
                          : cells       ? cells->Get(source[c])
                                        : std::string_view(),
                          ',');
        }
        out.Field(second, ',');
        out.Raw("\r\n");
    }
    out.Flush();
}

bool TDataGrid::WrittenAsKept(const T_StringSparseList* cells) {
    // The row's mark says that its texts were found to need nothing escaped (by the loader, which took
    // the line as it stood, or by an earlier save) and have not changed since.
    if (!cells || cells->Marked()) return true;
    if (grid::NeedsEscape(cells->Texts())) return false;
    cells->SetMark();
    return true;
}

void TDataGrid::EmptyRow(int row) {
    gridcontrol::CellObject* object = GetCellObject(0, row);
    if (object && FreeSecondLineList(object)) SetCellObject(0, row, nullptr);
    for (int c = 0; c < ColCount(); ++c)
        if (!GetCellText(c, row).empty()) SetCellText(c, row, std::string());
    SetRowHeight(row, DefaultRowHeight());
}

bool TDataGrid::LoadFromStream(core::Stream& stream) {
    SecondLineEdit = false;
    MoveCursor(false, 1, 1, true, false);
    SetConstructed(false);
    HideEditor();
    ForgetEditCell();
    bool ok = true;
    {
        const core::ScopeExit constructed([this] { SetConstructed(true); });
        {
            const CanvasLock lock(*this);
            BookMarks.clear();
            try {
                ok = ReadLines(stream);
            } catch (const std::bad_alloc&) {
                // Exhausted memory is not a damaged payload: the rows read so far are not the order, and
                // the caller must not go on with them. They are dropped, so that the memory they took is
                // there again for telling the user.
                DropRowsAfterFailedLoad();
                throw;
            } catch (...) {
                ok = false;
            }
        }
        try {
            MoveCursor(false, 1, 1, true, false);
        } catch (...) {
            ok = false;
        }
    }
    FireUserHeigth();
    return ok;
}

void TDataGrid::StoreDelimitedRow(int row, const char* line, size_t readable, const uint32_t* fieldEnds,
                                  size_t n, char* bytes, uint32_t* textEnds,
                                  T_StringSparseList::BlockPool& pool) {
    // Empty texts after the last one that is not take no place in the row.
    size_t texts = n;
    while (texts > 0 && fieldEnds[texts - 1] - (texts > 1 ? fieldEnds[texts - 2] : 0) == 3) --texts;
    T_StringSparseList* fresh = texts ? FreshRowList(row, n) : nullptr;
    if (!fresh) {
        grid::PackDelimited(line, readable, fieldEnds, n, bytes, textEnds);
        SetRowPacked(row, nullptr, textEnds, n, bytes, &pool);
        return;
    }
    const uint32_t total = fieldEnds[texts - 1] - 3 * static_cast<uint32_t>(texts);  // the quotes and commas
    const T_StringSparseList::Room room = fresh->AssignRoom(texts, total, pool);
    grid::PackDelimited(line, readable, fieldEnds, texts, room.bytes, room.ends);
    // Texts written this way hold nothing the writer escapes: the row is marked so.
    fresh->SetMark();
}

void TDataGrid::DropRowsAfterFailedLoad() noexcept {
    try {
        SetRowCount(FixedRows() + 1);
        EmptyRow(FixedRows());
    } catch (...) {
        // What could not be dropped stays; the load's own error is the one to tell.
    }
}

bool TDataGrid::ReadLines(core::Stream& stream) {
    grid::StreamLineReader reader(stream);
    std::vector<std::string> names;
    const bool headerBlock = grid::ReadHeaderBlock(reader, names);
    const grid::LineLayout layout = grid::MapHeaderNames(
        names, headerBlock, ColCount(), [this](const std::string& name) { return ColumnIndex(name); });
    const std::vector<int>& target = layout.target;
    std::string_view line;
    const char separator = numbers::Settings().DecimalSeparator;
    const int firstNewRow = RowCount();  // rows from here on are added by this load and hold nothing
    int row = FixedRows();
    int rowsRead = row;
    std::string text;
    // The row's cell texts back to back, with each one's column and end offset.
    std::unique_ptr<char[]> rowBytes;
    size_t rowRoom = 0;
    std::vector<int> cols;
    std::vector<uint32_t> ends, fieldEnds(layout.fields);
    std::unique_ptr<bool[]> percents = std::make_unique<bool[]>(layout.fields);
    grid::FieldSplitter fields;
    T_StringSparseList::BlockPool pool;  // the rows of one load share their storage chunks
    // Without handlers the write hooks have nothing to do; muting them spares a copy of every text.
    const bool wasMuted = CellWritesMuted();
    SetCellWritesMuted(wasMuted || (!OnBeforeSetcell && !OnAfterCellWrite));
    auto finish = [&](int rows) {
        SetCellWritesMuted(wasMuted);
        for (int r = rows; r < std::min(firstNewRow, RowCount()); ++r) EmptyRow(r);
        SetRowCount(rows);
    };
    // With the hooks muted no code runs that could change a column while rows are read, so the numeric
    // columns are looked up once; otherwise each cell asks its column.
    std::vector<char> numeric;
    if (CellWritesMuted())
        for (int c = 0; c < columns_->Count(); ++c) {
            TEditDataType_ kind = (*columns_)[c].NumericKind();
            numeric.push_back(kind == deFloat || kind == deCurrency);
        }
    auto isNumeric = [&](int col) {
        if (col < static_cast<int>(numeric.size())) return numeric[col] != 0;
        TEditDataType_ kind = (*columns_)[col].NumericKind();
        return kind == deFloat || kind == deCurrency;
    };
    // Fields that go to a column as they were read, when they hold no escape (hooks muted only).
    std::vector<char> plain(target.size());
    if (CellWritesMuted())
        for (size_t i = 0; i < target.size(); ++i)
            plain[i] = target[i] >= 0 && (separator == ',' || !isNumeric(target[i]));
    // When field k goes to column k as it was read, for every column, and the second line follows them, a
    // line whose cells are written as the writer writes them goes to its row as it stands.
    const int directColumns = ColCount();
    bool direct = CellWritesMuted() && layout.second == static_cast<size_t>(directColumns) &&
                  layout.fields == layout.second + 1 && plain.size() >= layout.second;
    for (int k = 0; direct && k < directColumns; ++k) direct = plain[k] && target[k] == k;
    // The fields read one by one go to their columns (the second line is not among them): as they were
    // read when nothing needs to be done to them; otherwise fields without a column are dropped, escapes
    // undone and decimal commas converted, moving the texts together within the row's bytes.
    auto storeFields = [&](int into, size_t read, char* bytes) {
        const size_t before = std::min(read, layout.second);
        bool asRead = CellWritesMuted() && read <= layout.second + 1 && before <= plain.size();
        for (size_t k = 0; asRead && k < before; ++k) asRead = plain[k] && !percents[k];
        if (asRead) {
            SetRowPacked(into, target.data(), fieldEnds.data(), before, bytes, &pool);
            return;
        }
        cols.clear();
        ends.clear();
        size_t used = 0;
        for (size_t k = 0; k < read; ++k) {
            const int col = k < target.size() ? target[k] : -1;  // the second line's is -1
            if (col < 0) continue;
            const size_t begin = k ? fieldEnds[k - 1] : 0;
            size_t length = fieldEnds[k] - begin;
            if (used != begin) std::memmove(bytes + used, bytes + begin, length);
            if (percents[k]) length = grid::UnescapeBytes(bytes + used, length);
            if (separator != ',' && isNumeric(col))
                std::replace(bytes + used, bytes + used + length, ',', separator);
            used += length;
            cols.push_back(col);
            ends.push_back(static_cast<uint32_t>(used));
        }
        if (CellWritesMuted()) {
            SetRowPacked(into, cols.data(), ends.data(), cols.size(), bytes, &pool);
        } else {  // every text passes the write hooks
            SetRowTexts(into, PackedTexts(cols.data(), ends.data(), cols.size(), bytes));
        }
    };
    try {
        while (reader.Next(line, fields)) {
            // Rows are added in growing steps; the count is set exactly at the end.
            if (row >= RowCount()) SetRowCount(std::max(row + 1, 2 * RowCount()));
            size_t pos = 0;
            // The texts of a line never take more bytes than the line; the splitter's slack lets it
            // copy fields in whole steps.
            if (rowRoom < line.size() + grid::FieldSplitter::kSlack) {
                rowRoom = std::max(line.size() + grid::FieldSplitter::kSlack, 2 * rowRoom);
                rowBytes = std::make_unique_for_overwrite<char[]>(rowRoom);
            }
            char* const bytes = rowBytes.get();
            size_t read = grid::FieldSplitter::kNotDelimited;
            if (direct && ColCount() == directColumns) {
                // Cells written as the writer writes texts with nothing to escape: their texts go to
                // their columns as they stand.
                const uint32_t* delimitedEnds = nullptr;
                read = fields.ReadDelimited(line, layout.second, delimitedEnds, pos);
                if (read != grid::FieldSplitter::kNotDelimited)
                    StoreDelimitedRow(row, line.data(), fields.Readable(), delimitedEnds, read, bytes,
                                      fieldEnds.data(), pool);
            }
            // Where the second line's bytes lie in the row's bytes, when the line has one.
            size_t secondBegin = 0, secondEnd = 0;
            bool second = false, secondPercent = false, secondCopied = false;
            if (read != grid::FieldSplitter::kNotDelimited) {
                if (read == layout.second && grid::MoreFields(line, pos)) {
                    second = true;
                    secondPercent = grid::ReadFieldInto(line, pos, bytes, secondEnd);
                }
            } else {
                pos = 0;
                fields.Scan(line);
                read = fields.Read(line, pos, layout.fields, bytes, fieldEnds.data(), percents.get());
                if (read > layout.second) {
                    second = true;
                    secondBegin = layout.second ? fieldEnds[layout.second - 1] : 0;
                    secondEnd = fieldEnds[layout.second];
                    secondPercent = percents[layout.second];
                    // Cells read after it are moved over its bytes: it is taken out first.
                    if (read > layout.second + 1) {
                        text.assign(bytes + secondBegin, secondEnd - secondBegin);
                        if (secondPercent) text = grid::UnescapeText(text);
                        secondCopied = true;
                    }
                }
                storeFields(row, read, bytes);
            }
            if (second) {
                std::string_view secondText = text;
                if (!secondCopied) {
                    size_t length = secondEnd - secondBegin;
                    if (secondPercent) length = grid::UnescapeBytes(bytes + secondBegin, length);
                    secondText = std::string_view(bytes + secondBegin, length);
                }
                // A row this load added has no second line and the default height already; with the
                // hooks muted an empty second line changes nothing there.
                if (CellWritesMuted()) {
                    if (!secondText.empty() || row < firstNewRow)  // with the hooks muted, no call is missed
                        SetSecondLineText(row, secondText);
                } else {
                    if (!secondCopied) text.assign(secondText);
                    SetCellText(-2, row, text);
                }
            }
            rowsRead = ++row;
        }
    } catch (...) {
        if (rowsRead < RowCount()) EmptyRow(rowsRead);  // the line that was being read
        finish(rowsRead);
        throw;
    }
    finish(row);
    return true;
}
