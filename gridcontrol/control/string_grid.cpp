/*
 * Stores the string grid's texts sparsely. data_ maps each row to a T_StringSparseList taken from
 * slabs the grid owns, and a row's second line is a grid-made StringList held as the object of
 * column 0. Text and object stores end in CellChanged, which repaints the cell (or marks one
 * repaint for EndBulkUpdate) and rebuilds the editor when the current cell changes from outside
 * it. T_StringGridStrings views are made on first use and map a position to a cell of their line.
 */
#include "gridcontrol/control/string_grid.h"

#include <QPainter>
#include <algorithm>
#include <new>

#include "gridcontrol/storage/grid_errors.h"
#include "platform/core/scope_exit.h"
#include "platform/core/strings.h"
#include "platform/gui/text.h"

// ---- T_StringGridStrings ---------------------------------------------------------------------------

int T_StringGridStrings::Count() const {
    // A view made with index 0 stands for no line: its reads return nothing.
    if (index_ == 0) return 0;
    return IsRow() ? grid_->ColCount() : grid_->RowCount();
}

std::string T_StringGridStrings::Get(int i) const {
    if (index_ == 0) return {};
    return grid_->GetCellText(CellCol(i), CellRow(i));
}

void T_StringGridStrings::Put(int i, const std::string& text) {
    grid_->SetCellText(CellCol(i), CellRow(i), text);
}

gridcontrol::CellObject* T_StringGridStrings::GetObject(int i) const {
    if (index_ == 0) return nullptr;
    return grid_->GetCellObject(CellCol(i), CellRow(i));
}

void T_StringGridStrings::PutObject(int i, gridcontrol::CellObject* object) {
    grid_->SetCellObject(CellCol(i), CellRow(i), object);
}

int T_StringGridStrings::Add(const std::string& text) {
    // Add fills the first hole in the line rather than appending, since the line's length is the
    // grid's count.
    for (int i = 0; i < Count(); ++i) {
        if (Get(i).empty()) {
            Put(i, text);
            return i;
        }
    }
    return -1;
}

void T_StringGridStrings::Insert(int, const std::string&) {
    gridcontrol::RaiseGridError(gridcontrol::kCannotInsertDelete);
}
void T_StringGridStrings::Delete(int) {
    gridcontrol::RaiseGridError(gridcontrol::kCannotInsertDelete);
}

void T_StringGridStrings::BeginUpdate() {
    grid_->BeginBulkUpdate();
}
void T_StringGridStrings::EndUpdate() {
    grid_->EndBulkUpdate();
}

void T_StringGridStrings::Assign(const T_StringGridStrings& source) {
    BeginUpdate();
    // EndUpdate also runs when a write throws, so a failing write does not leave the grid in a
    // bulk update.
    const core::ScopeExit endUpdate([this] { EndUpdate(); });
    int n = std::min(source.Count(), Count());
    for (int i = 0; i < n; ++i) {
        Put(i, source.Get(i));
        PutObject(i, source.GetObject(i));
    }
}

void T_StringGridStrings::Assign(const std::vector<std::string>& source) {
    BeginUpdate();
    const core::ScopeExit endUpdate([this] { EndUpdate(); });
    Clear();
    for (const std::string& s : source) Add(s);
}

void T_StringGridStrings::ClearCell(int col, int row) {
    gridcontrol::CellObject* object = grid_->GetCellObject(col, row);
    // A second-line list the grid made goes back to its free pool before the cell lets go of it;
    // any other object is only detached.
    if (object) grid_->FreeSecondLineList(object);
    if (object) grid_->SetCellObject(col, row, nullptr);
    // An empty cell is not written, so the write hooks do not run for it.
    if (!grid_->CellTextView(col, row).empty()) grid_->SetCellText(col, row, std::string());
}

void T_StringGridStrings::Clear() {
    if (index_ == 0) return;
    BeginUpdate();
    const core::ScopeExit endUpdate([this] { EndUpdate(); });
    if (IsRow()) {
        // Every cell the row holds, also those beyond the column count.
        if (const T_StringSparseList* cells = grid_->RowCells(Line()))
            for (int col : cells->Positions()) ClearCell(col, Line());
    } else {
        for (int r = Count() - 1; r >= 0; --r) ClearCell(Line(), r);
    }
}

// ---- T_StringGrid ----------------------------------------------------------------------------------

namespace {

gridcontrol::SectionSize SectionFor(int count, int threshold) {
    return count > threshold ? gridcontrol::SectionSize::Large : gridcontrol::SectionSize::Small;
}

template <typename T>
void DeleteItems(T_SparseList& list) {
    list.ForEach([](int, void* item) {
        delete static_cast<T*>(item);
        return 0;
    });
}

}  // namespace

T_StringGrid::T_StringGrid(QWidget* parent, PartOfDerived) : T_DrawGrid(parent, kPartOfDerived) {
    secondLines_.reserve(100);
    // Sections are sized by the counts set at this point: above 256 rows (512 columns for the
    // column views) a large section is used.
    data_ = std::make_unique<T_SparseList>(SectionFor(RowCount(), 256));
    rowViews_ = std::make_unique<T_SparseList>(SectionFor(RowCount(), 256));
    colViews_ = std::make_unique<T_SparseList>(SectionFor(ColCount(), 512));
}

T_StringGrid::~T_StringGrid() {
    SetDestroying();
    secondLines_.clear();
    freeSecondLines_.clear();
    listSlabs_.clear();
    // The views are raw pointers in rowViews_ and colViews_ and are deleted by hand. data_ points
    // into rowSlabs_, so it is reset before the slabs that hold its lists are cleared.
    DeleteItems<T_StringGridStrings>(*rowViews_);
    DeleteItems<T_StringGridStrings>(*colViews_);
    data_.reset();
    rowSlabs_.clear();
}

void T_StringGrid::AddRowSlab() {
    rowSlabs_.push_back(std::make_unique<T_StringSparseList[]>(kRowSlab));
    rowSlabUsed_ = 0;
}

T_StringSparseList& T_StringGrid::EnsureRowList(int row) {
    if (T_StringSparseList* list = RowList(row)) return *list;
    T_StringSparseList& list = SpareRowList();
    AddRowList(row, list);
    return list;
}

QString T_StringGrid::ShownText(int col, int row) {
    return gui::ToQString(CellTextView(col, row));
}

std::string_view T_StringGrid::CellTextView(int col, int row) const {
    if (col == -1) return {};
    const T_StringSparseList* list = RowList(row);
    // Column -2 reads the second line, the text of the StringList held as column 0's object.
    if (col == -2) return SecondLineOf(list);
    return list ? list->Get(col) : std::string_view();
}

std::string_view T_StringGrid::SecondLineOf(const T_StringSparseList* cells) {
    gridcontrol::CellObject* object = cells ? cells->GetObject(0) : nullptr;
    gridcontrol::StringList* list = object ? object->AsStringList() : nullptr;
    return list ? std::string_view(list->Text()) : std::string_view();
}

size_t T_StringGrid::RowTextBytes() const {
    size_t bytes = 0;
    for (size_t s = 0; s < rowSlabs_.size(); ++s) {
        // Only the newest slab is partly taken; its untaken lists are skipped.
        const size_t used = s + 1 == rowSlabs_.size() ? rowSlabUsed_ : kRowSlab;
        for (size_t k = 0; k < used; ++k) bytes += rowSlabs_[s][k].Texts().size();
    }
    return bytes;
}

size_t T_StringGrid::SecondLineBytes() const {
    size_t bytes = 0;
    for (const gridcontrol::StringList* list : secondLines_) bytes += list->Text().size();
    return bytes;
}

gridcontrol::CellObject* T_StringGrid::GetCellObject(int col, int row) const {
    const T_StringSparseList* list = RowList(row);
    return list ? list->GetObject(col) : nullptr;
}

void T_StringGrid::SetCellObject(int col, int row, gridcontrol::CellObject* object) {
    if (T_StringSparseList* list = RowList(row)) {
        list->PutObject(col, object);
    } else if (object) {
        EnsureRowList(row).PutObject(col, object);
    }
    CellChanged(col, row);
}

void T_StringGrid::SetSecondLineText(int row, std::string_view text) {
    gridcontrol::CellObject* object = GetCellObject(0, row);
    gridcontrol::StringList* list = object ? object->AsStringList() : nullptr;
    // An empty text on a row without a list needs none: the second line reads as empty either way.
    if (!list && !text.empty()) list = NewSecondLineList();
    // The text is kept only while the grid uses second lines, yet the list is still made and
    // stored at column 0.
    if (list && UseSecondLine()) list->SetText(text);
    if ((text.empty() || !UseSecondLine()) && row >= 0 && row < RowCount())
        SetRowHeight(row, DefaultRowHeight());
    if (list) SetCellObject(0, row, list);
}

void T_StringGrid::SetCellText(int col, int row, const std::string& text) {
    if (col == -1) return;
    if (col == -2) {
        SetSecondLineText(row, text);
    } else {
        std::string value = text;
        if (!CellWritesMuted()) BeforeCellWrite(col, row, value);
        // value is a copy handed to BeforeCellWrite, and what it holds afterwards is stored.
        StoreCellText(col, row, value);
    }
    // AfterCellWrite runs for both branches, also while writes are muted, with an empty string as
    // its text.
    AfterCellWrite(col, row, std::string());
}

void T_StringGrid::StoreCellText(int col, int row, std::string_view text) {
    if (T_StringSparseList* list = RowList(row)) {
        list->Put(col, text);
    } else if (!text.empty()) {
        // A negative column is refused here only when a row list would be made; with an existing
        // list the column goes to its Put as it is.
        if (col < 0) throw core::EListError(core::Format(gridcontrol::kListIndexError, col));
        EnsureRowList(row).Put(col, text);
    }
    CellChanged(col, row);
}

void T_StringGrid::SetRowTexts(int row, const std::vector<std::pair<int, std::string_view>>& texts) {
    // All columns are checked before any text is stored, so a bad column throws with the row
    // unchanged.
    for (auto& [col, text] : texts)
        if (col < 0) throw core::EListError(core::Format(gridcontrol::kListIndexError, col));
    std::string value;
    for (auto& [col, text] : texts) {
        value.assign(text);
        if (!CellWritesMuted()) BeforeCellWrite(col, row, value);
        StoreCellText(col, row, value);
        AfterCellWrite(col, row, std::string());
    }
}

void T_StringGrid::SetRowPacked(int row, const int* cols, const uint32_t* ends, size_t n, const char* bytes,
                                T_StringSparseList::BlockPool* pool) {
    if (n == 0) return;
    // With cols none the columns are 0 to n-1. If the first is not negative and each is above the
    // one before, none can be negative, so only columns that do not ascend are checked one by one.
    bool ascending = !cols || cols[0] >= 0;  // and then none is negative
    for (size_t k = 1; cols && k < n; ++k) ascending &= cols[k] > cols[k - 1];
    if (!ascending)
        for (size_t k = 0; k < n; ++k)
            if (cols[k] < 0) throw core::EListError(core::Format(gridcontrol::kListIndexError, cols[k]));
    // ends[n - 1] is the total byte count: when every text is empty, no row list is made.
    if (T_StringSparseList* list = RowList(row); list || !ascending) {
        const auto texts = PackedTexts(cols, ends, n, bytes);
        if (list)
            list->PutMany(texts);
        else if (ends[n - 1] != 0)
            EnsureRowList(row).PutMany(texts);
    } else if (ends[n - 1] != 0) {
        // The spare list is filled first and taken only if it holds a text; otherwise it stays
        // spare for the next row.
        T_StringSparseList& fresh = SpareRowList();
        fresh.AssignPacked(cols, ends, n, bytes, pool);
        if (fresh.Count()) AddRowList(row, fresh);
    }
    if (Constructed())  // otherwise there is nothing to repaint or to forget
        for (size_t k = 0; k < n; ++k) CellChanged(cols ? cols[k] : static_cast<int>(k), row);
}

T_StringSparseList* T_StringGrid::FreshRowList(int row, size_t columns) {
    if (RowList(row)) return nullptr;
    T_StringSparseList& fresh = SpareRowList();
    AddRowList(row, fresh);
    if (Constructed())  // otherwise there is nothing to repaint or to forget
        for (size_t k = 0; k < columns; ++k) CellChanged(static_cast<int>(k), row);
    return &fresh;
}

std::vector<std::pair<int, std::string_view>> T_StringGrid::PackedTexts(const int* cols, const uint32_t* ends,
                                                                        size_t n, const char* bytes) {
    std::vector<std::pair<int, std::string_view>> texts(n);
    for (size_t k = 0; k < n; ++k) {
        // Example: ends {3, 3, 7} give bytes[0, 3), an empty text and bytes[3, 7), for columns 0,
        // 1 and 2 when cols is none.
        const uint32_t begin = k ? ends[k - 1] : 0;
        texts[k] = {cols ? cols[k] : static_cast<int>(k), std::string_view(bytes + begin, ends[k] - begin)};
    }
    return texts;
}

bool T_StringGrid::FreeSecondLineList(gridcontrol::CellObject* object) {
    auto* list = dynamic_cast<gridcontrol::StringList*>(object);
    // Only a list found at its own slot in secondLines_ counts as made by the grid and in use; any
    // other object returns false and is left alone.
    if (!list || list->RegistrySlot < 0 || list->RegistrySlot >= static_cast<int>(secondLines_.size()) ||
        secondLines_[list->RegistrySlot] != list)
        return false;
    // Swap-remove: the last entry moves into the freed slot and takes its number, keeping the
    // registry dense. When the list is itself the last, it is only popped.
    gridcontrol::StringList* last = secondLines_.back();
    secondLines_[list->RegistrySlot] = last;
    last->RegistrySlot = list->RegistrySlot;
    secondLines_.pop_back();
    // Made anew in its place (its text freed) for a later second line.
    list->~StringList();
    freeSecondLines_.push_back(new (list) gridcontrol::StringList());
    return true;
}

gridcontrol::StringList* T_StringGrid::NewSecondLineList() {
    gridcontrol::StringList* list;
    if (!freeSecondLines_.empty()) {
        list = freeSecondLines_.back();
        freeSecondLines_.pop_back();
    } else {
        // A slab of kListSlab lists is added when there is none or the newest is full; slabs stay
        // until the grid goes.
        if (listSlabs_.empty() || listSlabUsed_ == kListSlab) {
            listSlabs_.push_back(std::make_unique<gridcontrol::StringList[]>(kListSlab));
            listSlabUsed_ = 0;
        }
        list = &listSlabs_.back()[listSlabUsed_++];
    }
    list->RegistrySlot = static_cast<int>(secondLines_.size());
    secondLines_.push_back(list);
    return list;
}

T_StringGridStrings& T_StringGrid::View(T_SparseList& views, int line, int viewIndex) {
    // Views are made on first use and held by the sparse list as raw pointers, which the
    // destructor deletes.
    if (auto* view = static_cast<T_StringGridStrings*>(views.Get(line))) return *view;
    auto view = std::make_unique<T_StringGridStrings>(this, viewIndex);
    views.Put(line, view.get());
    return *view.release();
}

T_StringGridStrings& T_StringGrid::RowStrings(int row) {
    // Encoded as T_StringGridStrings takes them: row 0 is index 1, column 0 is index -1.
    return View(*rowViews_, row, row + 1);
}
T_StringGridStrings& T_StringGrid::ColStrings(int col) {
    return View(*colViews_, col, -(col + 1));
}

void T_StringGrid::EndBulkUpdate() {
    updating_ = false;
    if (repaintPending_) {
        repaintPending_ = false;
        InvalidateGrid();
    }
}

void T_StringGrid::CellChanged(int col, int row) {
    if (!Constructed()) return;
    if (updating_)
        repaintPending_ = true;
    else
        InvalidateCell(false, col, row);
    // A write made through SetEditText raises editWriteDepth_, so the editor is not rebuilt from
    // the text it just wrote.
    if (col == Col() && row == Row() && editWriteDepth_ == 0) {
        // The editor is rebuilt from the new text instead of writing its old text back.
        ForgetEditCell();
        ShowEditor();
    }
}

std::string T_StringGrid::GetEditText(bool second, int col, int row) {
    std::string value = GetCellText(second ? -2 : col, row);
    if (OnGetEditText) OnGetEditText(this, col, row, value);
    return value;
}

bool T_StringGrid::SetEditText(bool second, int col, int row, const std::string& text) {
    const int target = second ? -2 : col;
    bool unchanged = true;
    {
        ++editWriteDepth_;
        const core::ScopeExit release([this] { --editWriteDepth_; });
        // Only a different text is written, so an unchanged edit runs no write hooks and marks no
        // cell.
        if (CellTextView(target, row) != text) {
            SetCellText(target, row, text);
            unchanged = false;
        }
    }
    // OnSetEditText is called whether or not the text changed.
    if (OnSetEditText) OnSetEditText(this, col, row, text);
    return unchanged;
}

void T_StringGrid::DrawCell(QPainter& canvas, int col, int row, const QRect& rect, TGridDrawState state) {
    if (DefaultDrawing() && !rect.isEmpty()) {
        canvas.save();
        canvas.setClipRect(rect);
        canvas.setFont(col == -2 ? SecondFont() : font());
        bool selected = (state & gdSelected) && !(state & gdFixed);
        canvas.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        canvas.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                        gui::ToQString(GetCellText(col, row)));
        canvas.restore();
    }
    // The base DrawCell also runs when default drawing is off or the rect is empty.
    T_DrawGrid::DrawCell(canvas, col, row, rect, state);
}

void T_StringGrid::ColumnMoved(int from, int to) {
    data_->ForEach([&](int, void* item) {
        // A column move shifts the texts inside every row list that data_ holds.
        static_cast<T_StringSparseList*>(item)->Move(from, to);
        return 0;
    });
    InvalidateGrid();
    T_DrawGrid::ColumnMoved(from, to);
}

void T_StringGrid::RowMoved(int from, int to) {
    // A row move shifts whole row lists in data_; second lines go with them, as they sit at column
    // 0.
    data_->Move(from, to);
    InvalidateGrid();
    T_DrawGrid::RowMoved(from, to);
}
