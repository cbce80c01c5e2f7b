#pragma once
// T_StringGrid: the grid with text storage. A text and an optional object per cell, row and column views
// that behave as string lists, and each row's second text line (column -2). Storage is sparse: rows and
// cells that hold nothing take no memory; texts are 8-bit strings kept byte for byte.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gridcontrol/control/draw_grid.h"
#include "gridcontrol/storage/cell_object.h"
#include "gridcontrol/storage/sparse_array.h"
#include "gridcontrol/storage/string_sparse_list.h"

class T_StringGrid;

// A string-list view of one row or one column of a string grid; it has no storage of its own.
class T_StringGridStrings {
  public:
    // index: row r as r + 1, column c as -(c + 1), 0 for no line.
    T_StringGridStrings(T_StringGrid* grid, int index) : grid_(grid), index_(index) {}

    int Count() const;
    std::string Get(int i) const;
    void Put(int i, const std::string& text);
    gridcontrol::CellObject* GetObject(int i) const;
    void PutObject(int i, gridcontrol::CellObject* object);
    // Stores the text in the first position whose text is empty; -1 when every position holds text.
    int Add(const std::string& text);
    // Rows and columns change only through the grid's counts and moves: both raise.
    void Insert(int i, const std::string& text);
    void Delete(int i);
    // Copies min(source count, own count) texts and objects inside one bulk update.
    void Assign(const T_StringGridStrings& source);
    // Any other list of texts: cleared, then each text added.
    void Assign(const std::vector<std::string>& source);
    // Empties every cell; string lists met as cell objects are freed when the grid created them.
    void Clear();
    void BeginUpdate();
    void EndUpdate();

  private:
    bool IsRow() const { return index_ > 0; }
    int Line() const { return IsRow() ? index_ - 1 : -index_ - 1; }
    int CellCol(int i) const { return IsRow() ? i : Line(); }
    int CellRow(int i) const { return IsRow() ? Line() : i; }
    void ClearCell(int col, int row);

    T_StringGrid* grid_;
    int index_;
};

class T_StringGrid : public T_DrawGrid {
    Q_OBJECT

  public:
    explicit T_StringGrid(QWidget* parent = nullptr) : T_StringGrid(parent, kPartOfDerived) {
        FinishConstruction();
    }
    ~T_StringGrid() override;

    // Column -1 is always empty; column -2 is the row's second line.
    std::string GetCellText(int col, int row) const { return std::string(CellTextView(col, row)); }
    // The same text without a copy; valid until the cell or its row is written.
    std::string_view CellTextView(int col, int row) const;
    QString ShownText(int col, int row) override;
    virtual void SetCellText(int col, int row, const std::string& text);
    // Stores several texts of one row: each passes the write hooks exactly as SetCellText does, cell after
    // cell, so that a hook reading the row's other cells sees the same state either way.
    void SetRowTexts(int row, const std::vector<std::pair<int, std::string_view>>& texts);
    // Stores n texts of one row packed back to back in bytes (text k ends at ends[k] and goes to column
    // cols[k], column k when cols is none) without calling either write hook: for a loader whose hooks are
    // muted and do nothing. A row that holds nothing yet is built straight from the packed bytes when the
    // columns ascend. The storage of rows built that way comes from the pool when one is given.
    void SetRowPacked(int row, const int* cols, const uint32_t* ends, size_t n, const char* bytes,
                      T_StringSparseList::BlockPool* pool = nullptr);
    // For a loader whose hooks are muted: the list of a row that holds nothing yet, taken for the row, to
    // be filled (T_StringSparseList::AssignRoom) with texts of the columns from 0 on; its cells count as
    // changed. None for a row that holds something: its texts are stored another way.
    T_StringSparseList* FreshRowList(int row, size_t columns);
    // The texts of a row, none for a row that holds nothing; for reading many cells of one row.
    const T_StringSparseList* RowCells(int row) const { return RowList(row); }
    gridcontrol::CellObject* GetCellObject(int col, int row) const;
    void SetCellObject(int col, int row, gridcontrol::CellObject* object);
    T_StringGridStrings& RowStrings(int row);
    T_StringGridStrings& ColStrings(int col);

    // Frees a second-line list the grid created (and forgets it); false for any other object.
    bool FreeSecondLineList(gridcontrol::CellObject* object);
    size_t SecondLineListCount() const { return secondLines_.size(); }
    // The bytes of the second lines in the lists the grid created.
    size_t SecondLineBytes() const;
    // The bytes of every row's texts, counting rows past the row count that once held texts: an
    // estimate for writing the rows out.
    size_t RowTextBytes() const;

    // Bulk update: changed cells are only marked, and the grid is repainted once at the end.
    void BeginBulkUpdate() { updating_ = true; }
    void EndBulkUpdate();
    bool InBulkUpdate() const { return updating_; }

  protected:
    T_StringGrid(QWidget* parent, PartOfDerived);

    std::string GetEditText(bool second, int col, int row) override;
    bool SetEditText(bool second, int col, int row, const std::string& text) override;
    void DrawCell(QPainter& canvas, int col, int row, const QRect& rect, TGridDrawState state) override;
    void ColumnMoved(int from, int to) override;
    void RowMoved(int from, int to) override;
    void CellChanged(int col, int row);
    // n texts packed back to back in bytes (text k ends at ends[k]) as (column, text) pairs; cols as
    // SetRowPacked takes them.
    static std::vector<std::pair<int, std::string_view>> PackedTexts(const int* cols, const uint32_t* ends,
                                                                     size_t n, const char* bytes);
    // The second line of the row whose cells these are (none for none).
    static std::string_view SecondLineOf(const T_StringSparseList* cells);
    // Sets a row's second line without the write hooks: what writing column -2 does once they are past.
    void SetSecondLineText(int row, std::string_view text);

  private:
    // Stores a text that has passed BeforeCellWrite, and marks the cell changed.
    void StoreCellText(int col, int row, std::string_view text);
    T_StringSparseList* RowList(int row) const { return static_cast<T_StringSparseList*>(data_->Get(row)); }
    T_StringSparseList& EnsureRowList(int row);
    // The empty list the next row will take, and taking it. Row lists live in slabs owned by the grid
    // and stay until the grid goes: a row that once held something keeps its list.
    T_StringSparseList& SpareRowList() {
        if (rowSlabs_.empty() || rowSlabUsed_ == kRowSlab) AddRowSlab();
        return rowSlabs_.back()[rowSlabUsed_];
    }
    void AddRowList(int row, T_StringSparseList& list) {
        ++rowSlabUsed_;  // first: should the row be refused, the list is only left unused
        data_->Put(row, &list);
    }
    void AddRowSlab();
    static constexpr size_t kRowSlab = 256;
    T_StringGridStrings& View(T_SparseList& views, int line, int viewIndex);

    // The second-line lists the grid made: in slabs it owns, those in use in a registry where each knows
    // its slot, the freed ones kept for reuse.
    gridcontrol::StringList* NewSecondLineList();
    static constexpr size_t kListSlab = 128;
    std::vector<std::unique_ptr<gridcontrol::StringList[]>> listSlabs_;
    size_t listSlabUsed_ = 0;
    std::vector<gridcontrol::StringList*> secondLines_;
    std::vector<gridcontrol::StringList*> freeSecondLines_;
    std::vector<std::unique_ptr<T_StringSparseList[]>> rowSlabs_;
    size_t rowSlabUsed_ = 0;  // lists taken from the last slab
    std::unique_ptr<T_SparseList> data_;
    std::unique_ptr<T_SparseList> rowViews_;
    std::unique_ptr<T_SparseList> colViews_;
    bool updating_ = false;
    bool repaintPending_ = false;
    int editWriteDepth_ = 0;
};
