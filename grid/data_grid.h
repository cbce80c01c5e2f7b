#pragma once
// TDataGrid: the order-line grid. A string grid whose columns are bound to field names (Columns), whose
// column 0 holds the row-kind marker, with an update mode for bulk changes and the host's stream format
// for loading and saving the lines.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grid/column.h"
#include "grid/grid_painter.h"
#include "gridcontrol/control/string_grid.h"
#include "platform/core/scope_exit.h"
#include "platform/core/stream.h"

namespace gridcontrol {
class TI_InplaceChoiceEdit;
class TI_InplaceComboEdit;
class TI_InplaceFloatEdit;
class TI_InplaceGridEdit;
class TI_InplaceSecondEdit;
struct InplaceLink;
}  // namespace gridcontrol

namespace grid {
struct CellSituation;
struct CellEditorChoice;
// Field names compare without regard to letter case (ASCII and the code page's accented letters).
bool SameFieldName(std::string_view a, std::string_view b);
}  // namespace grid

// The message that hands a lookup cell over to an outside editor.
inline constexpr int kLookupHandOverMessage = 0x81EA;

enum TDataGridOption : uint8_t { dgoAppendRow = 1, dgoInsertRow = 2, dgoDeleteRow = 4 };

class TDataGrid : public T_StringGrid, public grid::ColumnOwner {
    Q_OBJECT
    Q_PROPERTY(int DataGridOptions READ DataGridOptions WRITE SetDataGridOptions)
    Q_PROPERTY(int RowCountMin READ RowCountMin WRITE SetRowCountMin)
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
    Q_PROPERTY(bool FullColumnsStreaming MEMBER FullColumnsStreaming)
    Q_PROPERTY(int MaxSecondHeight READ MaxSecondHeight WRITE SetMaxSecondHeight)

  public:
    explicit TDataGrid(QWidget* parent = nullptr);
    ~TDataGrid() override;

    TDataGridColumns& Columns() { return *columns_; }
    const TDataGridColumns& Columns() const { return *columns_; }
    // Copies the items of another collection.
    void SetColumns(const TDataGridColumns& columns) { columns_->Assign(columns); }

    int DataGridOptions() const { return dataGridOptions_; }
    void SetDataGridOptions(int options) { dataGridOptions_ = options & 7; }
    int RowCountMin() const { return rowCountMin_; }
    // Negative values store 0; a value above RowCount raises RowCount to it.
    void SetRowCountMin(int value);
    int SelectedIndex() const { return Col(); }
    void SetSelectedIndex(int col) { MoveCursor(false, col, Row(), true, true); }
    int MaxSecondHeight() const { return maxSecondHeight_; }
    void SetMaxSecondHeight(int value);  // held between 50 and 100
    bool FullColumnsStreaming = false;
    void* EditorDataSet = nullptr;  // not owned

    // Look of the grid that unassigned column values follow.
    gui::Font GridFont;
    gui::TColor Color = gui::clWindow;

    // Index of the first column whose field name equals name without regard to case; -1 when none.
    int ColumnIndex(std::string_view name) const;
    // The first character of the marker text in column 0, blanks removed: "" for an article line, "t",
    // "a", "-", byte 0x81 and so on.
    std::string RowKind(int row) const;
    // True for the kinds "a", "t", "-" and byte 0x81; false for a negative row.
    bool IsNonArticleRow(int row) const;

    // Editing (data_grid_rows.cpp). A column can be entered when it is at least 16 pixels wide and either
    // not read-only or the current row is a text-free kind ("-", "a", byte 0x81).
    bool CanEnterColumn(int col) const;
    // One empty row at the end, between BeforeInsert and AfterInsert; the options are the caller's to check.
    void AppendDataRow();
    // One empty row at `row`, the rows below moved down; only with dgoAppendRow and dgoInsertRow. With
    // focus the grid takes the focus once the current event is done.
    void InsertDataRow(int row, bool focus);
    // Removes `row`, or empties its cells but the marker when the grid would drop below one data row or
    // RowCountMin; only with dgoDeleteRow. An error is shown as a plain message, the grid out of update
    // mode by then, and the grid left as far as it got.
    void DeleteDataRow(int row, bool focus);
    // The grid's key-down (data_grid_keys.cpp): Enter, End, Left and Right walk over the columns a user
    // cannot enter; Enter past the last enterable column appends a line on the last line and inserts one
    // below any other; Down on the last line appends; Ctrl+Insert inserts, Ctrl+Delete deletes. Keys it
    // does not finish go on to the base grid.
    void KeyDown(int& key, unsigned shift) override;

    // The lookup editor's button (data_grid_lookup.cpp): without OnExternalDBGridEditor nothing happens;
    // else the editor's text, the current cell and its bottom-left corner on the screen are kept, and the
    // hand-over message is posted. The message calls OnExternalDBGridEditor with what was kept (errors
    // swallowed); a column that is gone by then hands over an empty field name.
    void ExternalEditorRequested(const std::string& editorText);

    // Update mode: no painting of data cells, no editor, no field names reported, until EndUpdate. It
    // does not nest: the first EndUpdate ends it.
    void BeginUpdate();
    void EndUpdate(bool resetPosition);
    bool Updating() const { return updating_; }

    // The host's stream format. Load reads from the stream's position to its end; false when reading
    // failed (the rows read so far stay). Save writes at the stream's position; a failure is shown as
    // "TDataGrid.SaveToStream " and the message, and gives false.
    bool LoadFromStream(core::Stream& stream);
    bool SaveToStream(core::Stream& stream);

    // The column's edit mask (empty beyond the columns), then OnGetEditMask.
    std::string GetEditMask(int col, int row);
    // The end of construction from the view's settings: fires OnAfterloading.
    void Loaded();
    // What the cell paints: the text after the column's display mask and the row kind, the column's
    // caption in the title row, the second line as stored (data_grid_paint.cpp).
    QString ShownText(int col, int row) override;

    TColumn* EditorColumn = nullptr;
    std::vector<int> BookMarks;

    // Events; in this system only OnForceFormatThisCell has a handler.
    std::function<void(TDataGrid* sender)> OnAfterloading;
    std::function<void(int col, int row, bool& force)> OnForceFormatThisCell;
    std::function<void(TDataGrid* sender, int col, int row, std::string& value, const std::string& fieldName)>
        OnBeforeSetcell;
    std::function<void(TDataGrid* sender, int col, int row, QWidget* comboEditor)>
        OnBeforeComboEditorSettings;
    // The relay an outside lookup editor calls to report a chosen record: fires OnAppendRecord.
    using AppendRecordRelay = std::function<void(int col, int row, void* dataSet)>;
    std::function<void(std::string& text, const std::string& fieldName, int col, int row, QPoint p,
                       const AppendRecordRelay& appendRecord, void* dataSet)>
        OnExternalDBGridEditor;
    std::function<void(TDataGrid* sender, int col, int row, const std::string& text, void* dataSet)>
        OnAppendRecord;
    std::function<void(TDataGrid* sender)> BeforeInsert;
    std::function<void(TDataGrid* sender)> AfterInsert;
    std::function<void(TDataGrid* sender)> BeforeDelete;
    std::function<void(TDataGrid* sender, const TDataGridColumns& columns)> OnChangeColumnsLayout;

  protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void FocusEntered() override;
    void FocusLeft() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void CountChanged(int oldCols, int oldRows) override;
    void ColumnMoved(int from, int to) override;
    void TopLeftChanged() override;
    std::string GetEditFormat() override;
    void BeforeCellWrite(int col, int row, std::string& text) override;
    void AfterCellEdit(int col, int row, bool unchanged, const std::string& fieldName) override;
    // Final: the loader relies on it doing nothing while cell writes are muted.
    void AfterCellWrite(int col, int row, const std::string& fieldName) final;
    bool CanShowEditor() override;
    // The in-place editor for the current cell, chosen and set up by the cell's row kind and column
    // (data_grid_editors.cpp).
    void GetCellEditor(bool& secondLine, gridcontrol::CellEditor*& editor, bool& ok) override;
    // Painting (data_grid_paint.cpp): the whole client area, each cell, and the drag images.
    void Paint(QPainter& painter, const QRect& dirty) override;
    void DrawCell(QPainter& painter, int col, int row, const QRect& rect, TGridDrawState state) override;
    void DrawRowDragImage(QPainter& painter, int row, const QRect& rect) override;
    void DrawColumnDragImage(QPainter& painter, int col, const QRect& rect) override;
    // Shows a failed save; a plain message box.
    virtual void ShowSaveError(const std::string& text);
    // Shows a failed row deletion; a plain message box.
    virtual void ShowRowError(const std::string& text);

  private:
    // ---- in-place editors (data_grid_editors.cpp) ----
    grid::CellSituation EditorSituation(bool secondLine);
    void ParkActiveEditor();
    gridcontrol::CellEditor* SecondEditorFor(const grid::CellEditorChoice& choice, const std::string& text);
    gridcontrol::CellEditor* TextEditorFor(const grid::CellEditorChoice& choice, const std::string& text);
    gridcontrol::CellEditor* LookupEditorFor(const grid::CellEditorChoice& choice, const std::string& text);
    gridcontrol::CellEditor* PickListEditorFor(const grid::CellEditorChoice& choice, const std::string& text);
    gridcontrol::CellEditor* NumericEditorFor(const grid::CellEditorChoice& choice, const std::string& shown,
                                              const std::string& cellText);
    // How a typed Escape fares once the grid had it: the text and numeric editors drop it, the pick-list
    // editor takes it (it undoes the last change).
    enum class EscapeChar { Dropped, ToEditor };
    void LinkEditor(gridcontrol::CellEditor& editor, gridcontrol::InplaceLink& link,
                    EscapeChar escape = EscapeChar::Dropped);
    void LinkSecondEditor(gridcontrol::CellEditor& editor, gridcontrol::InplaceLink& link);
    void DeleteEditors();

    void SyncColumnsToCount();
    // ---- what the columns ask of the grid ----
    gui::Font ColumnsFont() const override { return GridFont; }
    gui::TColor ColumnsColor() const override { return Color; }
    bool ColumnsEditable() const override { return Options().Contains(goEditing); }
    int GridColumnCount() const override { return ColCount(); }
    int GridColumnWidth(int col) const override { return GetColWidth(col); }
    void SetGridColumnWidth(int col, int width) override { SetColWidth(col, width); }
    void ColumnAdded() override;
    void ColumnRemoved() override;
    void ColumnChanged() override;
    std::string FieldNameOf(int col) const;
    void LockCanvas();
    void UnlockCanvas();
    // The canvas lock for the life of a scope.
    class CanvasLock;
    void EmptyRow(int row);
    void DropRowsAfterFailedLoad() noexcept;
    void CopyRow(int from, int to);
    void RemoveRow(int row);
    void EmptyDataCells(int row);
    void PostSetFocus();
    void HandOverLookup();
    void MoveToColumn(int col);
    int NextEnterable(int from) const;
    bool WalkColumns(int key, int& n);
    bool IsRowOperationKey(int key, unsigned shift, int n) const;
    bool RowOperationKey(int key, unsigned shift, int n);
    bool InsertBelowOnEnter(int key, int n);

    struct PendingLookup {
        std::string text;
        int col = 0;
        int row = 0;
        QPoint point;
    };
    std::optional<PendingLookup> pendingLookup_;  // one hand-over at a time
    bool ReadLines(core::Stream& stream);
    // Stores the n fields of a line written as texts with nothing to escape ("text", each, ending at
    // fieldEnds[k] in line, of which readable bytes may be read) as the texts of columns 0..n-1, with the
    // write hooks muted. A row that held nothing gets them straight into its storage from the pool;
    // bytes and textEnds (room for the line's bytes and 32 more, and for n offsets) are the way for any
    // other.
    void StoreDelimitedRow(int row, const char* line, size_t readable, const uint32_t* fieldEnds, size_t n,
                           char* bytes, uint32_t* textEnds, T_StringSparseList::BlockPool& pool);
    void WriteLines(core::Stream& stream);
    // Whether a row's texts go out as they are kept: none of them needs anything escaped or doubled.
    static bool WrittenAsKept(const T_StringSparseList* cells);
    gui::Canvas& PaintCanvas(QPainter& painter);
    void PaintFocusRect(QPainter& painter);
    void PaintOutside(QPainter& painter, const TGridMetrics& m);
    grid::CellLook LookOf(int col, int row, TGridDrawState state);
    bool AskForceFormat(int col, int row, const std::string& kind, const TColumn& column);
    void DrawSecondLine(gui::Canvas& canvas, int row, const gui::Rect& r);
    gui::Font SecondLineFont() const;
    void DrawScratch(QPainter& target, const QRect& rect,
                     const std::function<void(gui::Canvas&, const gui::Rect&)>& paint);

    std::unique_ptr<TDataGridColumns> columns_;
    int dataGridOptions_ = 0;
    int rowCountMin_ = 0;
    int maxSecondHeight_ = 100;
    bool updating_ = false;
    bool insertingRow_ = false;
    int columnSyncGuard_ = 0;
    int canvasLocks_ = 0;
    std::unique_ptr<gui::Canvas> paintCanvas_;  // while painting
    // The in-place editors, made when first chosen; children of the viewport.
    gridcontrol::TI_InplaceChoiceEdit* textEditor_ = nullptr;
    gridcontrol::TI_InplaceGridEdit* lookupEditor_ = nullptr;
    gridcontrol::TI_InplaceComboEdit* pickListEditor_ = nullptr;
    gridcontrol::TI_InplaceFloatEdit* numericEditor_ = nullptr;
    gridcontrol::TI_InplaceSecondEdit* secondEditor_ = nullptr;
};

namespace grid {

// A grid's update mode for the life of a scope: BeginUpdate now, EndUpdate(false) when the scope is left,
// by its end or by an exception.
class UpdateMode {
  public:
    explicit UpdateMode(TDataGrid& grid) : grid_(Begun(grid)) {}
    UpdateMode(const UpdateMode&) = delete;
    UpdateMode& operator=(const UpdateMode&) = delete;

  private:
    static TDataGrid& Begun(TDataGrid& grid) {
        grid.BeginUpdate();
        return grid;
    }
    struct End {
        TDataGrid& grid;
        void operator()() const { grid.EndUpdate(false); }
    };
    TDataGrid& grid_;
    core::ScopeExit<End> end_{End{grid_}};
};

}  // namespace grid
