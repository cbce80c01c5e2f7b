#pragma once
// T_CustomGrid: the grid control. Fixed header rows and columns, a scrollable body with a vertical scroll
// bar only, a current cell without range selection, an optional second text line per row, and the
// hosting of one in-place editor over the current cell. Every pixel position comes from
// gridcontrol::Geometry; the control adds the window, repaint requests and the overridable hooks of the grid
// family.
#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMetaObject>
#include <QPoint>
#include <QRect>
#include <functional>
#include <string>
#include <utility>

#include "gridcontrol/control/cell_editor.h"
#include "gridcontrol/control/cell_iterator.h"
#include "gridcontrol/control/editor_host.h"
#include "gridcontrol/control/geometry.h"
#include "gridcontrol/control/grid_moving.h"
#include "gridcontrol/control/grid_sizing.h"
#include "gridcontrol/control/grid_types.h"
#include "platform/gui/color.h"
#include "platform/gui/keys.h"

class QFocusEvent;
class QMouseEvent;
class QKeyEvent;
class QPainter;
class QWheelEvent;

class T_CustomGrid : public QAbstractScrollArea, public gui::KeyReceiver {
    Q_OBJECT

  public:
    enum TBorderStyle { bsNone, bsSingle };
    Q_ENUM(TBorderStyle)

    explicit T_CustomGrid(QWidget* parent = nullptr) : T_CustomGrid(parent, kPartOfDerived) {
        FinishConstruction();
    }
    ~T_CustomGrid() override;

    // ---- counts, sizes and looks ----
    int ColCount() const { return geo_.Cols().Count(); }
    void SetColCount(int value);
    int RowCount() const { return geo_.Rows().Count(); }
    virtual void SetRowCount(int value);
    int FixedCols() const { return geo_.Cols().Fixed(); }
    void SetFixedCols(int value);
    int FixedRows() const { return geo_.Rows().Fixed(); }
    void SetFixedRows(int value);
    int DefaultColWidth() const { return geo_.Cols().Default(); }
    void SetDefaultColWidth(int value);
    int DefaultRowHeight() const { return geo_.Rows().Default(); }
    void SetDefaultRowHeight(int value);
    int GridLineWidth() const { return geo_.GridLineWidth(); }
    void SetGridLineWidth(int value);
    TGridOptions Options() const { return geo_.Options(); }
    void SetOptions(TGridOptions value);
    gui::TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(gui::TColor value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool value);
    int VisibleColCount() const { return Geo().VisibleColCount(); }
    int VisibleRowCount() const { return Geo().VisibleRowCount(); }

    int GetColWidth(int i) const { return geo_.Cols().Get(i); }
    virtual void SetColWidth(int i, int width);
    int GetRowHeight(int i) const { return geo_.Rows().Get(i); }
    // Heights are held between DefaultRowHeight and 300 pixels.
    void SetRowHeight(int i, int height);
    bool HasColWidthList() const { return geo_.Cols().HasList(); }
    bool HasRowHeightList() const { return geo_.Rows().HasList(); }

    // ---- second line ----
    bool SecondLine() const { return secondLine_; }
    void SetSecondLine(bool value);
    bool UseSecondLine() const { return useSecondLine_; }
    void SetUseSecondLine(bool value);
    QFont SecondFont() const { return secondFont_; }
    void SetSecondFont(const QFont& value) { secondFont_ = value; }
    bool SecondReadOnly() const { return secondReadOnly_; }
    void SetSecondReadOnly(bool value) { secondReadOnly_ = value; }
    int LeftStartSecond() const { return geo_.LeftStartSecond; }
    void SetLeftStartSecond(int value);
    int RightEndSecond() const { return geo_.RightEndSecond; }
    void SetRightEndSecond(int value);
    bool SecondLineEdit = false;  // the next ShowEditor opens the second-line editor
    int SecondLineReturnCol = 0;  // column to return to when second-line editing ends

    // ---- cursor and scrolling ----
    TCellPos Current() const { return current_; }
    TCellPos Anchor() const { return anchor_; }
    int Col() const { return current_.Col; }
    void SetCol(int value);
    int Row() const { return current_.Row; }
    void SetRow(int value);
    int LeftCol() const { return geo_.TopLeft().Col; }
    int TopRow() const { return geo_.TopLeft().Row; }
    gridcontrol::CellRange Selection() const;

    void MoveCursor(bool second, int col, int row, bool moveAnchor, bool scrollIntoView);
    void GoToCell(bool second, int col, int row, bool moveAnchor);
    void ScrollTo(int col, int row);
    void ScrollIntoView(const TCellPos& pos);
    void ScrollByCode(bool vertical, TScrollCode code, int position);
    void UpdateScrollRange();

    // ---- geometry (client coordinates of the viewport) ----
    // Kept up to date by the resize, show and layout-direction handlers and by the operations that scroll,
    // fit or change counts; reading it changes nothing. A hidden control gets no resize events, so its new
    // size reaches the geometry with the next such operation or when it is shown.
    const gridcontrol::Geometry& Geo() const { return geo_; }
    TGridMetrics ComputeMetrics() const { return Geo().ComputeMetrics(); }
    gui::Rect CellBounds(int col, int row) const { return Geo().CellBounds(col, row); }
    gui::Rect RangeBounds(int left, int top, int right, int bottom, bool includeLine) const {
        return Geo().RangeBounds(left, top, right, bottom, includeLine);
    }
    gridcontrol::CellCoord CellAtPoint(int x, int y) const { return Geo().CellAtPoint(x, y); }
    gui::Rect SecondLineBounds(int row, bool forEditor) const {
        return Geo().SecondLineBounds(row, forEditor, ScrollBarWidth());
    }
    std::pair<gui::Rect, gui::Rect> SecondLineSideBounds(int row) const {
        return Geo().SecondLineSideBounds(row);
    }
    int ScrollBarWidth() const;

    void InvalidateCell(bool second, int col, int row);
    void InvalidateGrid();
    void InvalidateRect(const gui::Rect& r);

    // ---- structure ----
    void FitColumns(int index, bool after);
    void MoveColumn(int from, int to);
    void MoveRow(int from, int to);
    virtual void DeleteColumn(int i);
    virtual void DeleteRow(int i);
    void ResizeGrid(int cols, int rows);
    virtual void SetReadOnlyMode(bool on);
    bool ReadOnlyMode() const { return readOnlyMode_; }

    // ---- editor hosting ----
    void ShowEditor();
    void HideEditor();
    bool EditorShowing() const { return editor_.Showing(); }
    gridcontrol::CellEditor* ActiveEditor() const { return editor_.Active(); }
    gridcontrol::CellCoord EditCell() const { return editor_.EditCell(); }
    bool EditorOnSecondLine() const { return editor_.OnSecond(); }
    // Hands the editor text to SetEditText; true (unchanged) without editor or edit cell.
    bool WriteEditorText();
    void PlaceEditor(gridcontrol::CellEditor* editor, bool second, bool update, const gui::Rect& cellRect);
    // The active editor's text changed (its change notification; the pick-list editor's command
    // kEditorPickCommand comes here too). A change by the user is written to the cell at once, so the
    // cell always holds what the user sees; emptying the second-line editor ends second-line editing.
    void EditorChanged();
    // Second-line editing: F8 (or a press below a row's first line) opens the row's second-line editor,
    // growing the row to room for it; leaving returns to the column it was entered from.
    void EnterSecondLine();
    void LeaveSecondLine();

    // ---- keys (custom_grid_keys.cpp) ----
    // The grid's key-down: the key event, GridAcceptsKey, then the key table (cursor, scrolling, F2). An
    // in-place editor "sends a key to the grid" by calling this.
    void KeyDown(int& key, unsigned shift) override;
    // A typed character: the key-press event; with goEditing, Backspace and characters from the space up
    // open the editor with the character.
    void KeyPress(QChar& ch) override;
    void KeyUp(int& key, unsigned shift) override;
    void ShowEditorWithChar(QChar ch);
    // On: ShowEditor, and a single-line editor's caret goes to the end of its text, nothing selected.
    void SetEditing(bool on);
    // Whether the grid and its editors take Tab rather than the focus chain.
    bool WantsTab() const;
    // The key phases of the single-line in-place editors (choice, lookup, pick-list and numeric, while
    // their drop-down is closed): the key goes to the grid, stays with the editor or is dropped as
    // RouteEditorKey decides; key is 0 afterwards when the editor must not handle it itself. A typed
    // character passes the grid's key-press event first; the key-press phase answers whether the editor's
    // own key-press handling may see it (never Backspace, which the edit's window still processes).
    void EditorKeyDown(gridcontrol::CellEditor& editor, int& key, unsigned shift);
    bool EditorKeyPress(QChar& ch);
    void EditorKeyUp(int& key, unsigned shift);
    // The same for the second-line memo; its own key-press handling sees neither Backspace nor Escape.
    void SecondEditorKeyDown(gridcontrol::CellEditor& editor, int& key, unsigned shift);
    bool SecondEditorKeyPress(QChar& ch);
    void SecondEditorKeyUp(int& key, unsigned shift);

    // ---- interaction state used by sizing and moving ----
    TGridMode Mode() const { return sizing_.Mode(); }
    gridcontrol::MoveKind MoveInProgress() const { return moving_.Kind(); }
    int MoveOrigin() const { return moving_.Origin(); }
    int MoveTarget() const { return moving_.Target(); }
    int MouseDownX() const { return mouseDownX_; }

    // ---- moves by the mouse (custom_grid_mouse.cpp) ----
    // Finishes a row or column move: accepted, it moves the row or column to the target the indicator
    // shows; either way the drag image and the indicator go.
    void EndMove(bool accept);
    // Ends a move in progress without moving anything (Escape, loss of focus, the window deactivated);
    // true when there was one.
    bool CancelMove();

    bool CellWritesMuted() const { return cellWritesMuted_; }
    void SetCellWritesMuted(bool on) { cellWritesMuted_ = on; }
    void SetCanModify(bool on) { canModify_ = on; }

    // The painter while the grid paints (for OnDrawCell handlers), else null.
    QPainter* Canvas() const { return canvas_; }

    // The text a cell shows on screen (column -2: the row's second line), for those who cannot see the
    // painting: assistive technology reads the grid through it. The base grid paints no text of its own.
    virtual QString ShownText(int col, int row);

  signals:
    // The current cell moved, or the in-place editor opened or closed over it: the accessible focus
    // follows it.
    void CursorMoved();

  public:
    // ---- events (unassigned by default) ----
    std::function<void(T_CustomGrid* sender)> OnUserHeigth;
    std::function<void(T_CustomGrid* sender, int col, int row, const std::string& fieldName, bool equal)>
        OnAfterCellEdit;
    std::function<void(T_CustomGrid* sender, int col, int row, const std::string& fieldName)>
        OnAfterCellWrite;
    std::function<void(T_CustomGrid* sender)> OnAfterCellInput;
    std::function<void(T_CustomGrid* sender, int fromIndex, int toIndex)> OnColumnMoved;
    std::function<void(T_CustomGrid* sender, int fromIndex, int toIndex)> OnRowMoved;
    std::function<void(T_CustomGrid* sender, QPainter& canvas, int col, int row, const QRect& rect,
                       TGridDrawState state)>
        OnDrawCell;
    std::function<void(T_CustomGrid* sender, int col, int row, std::string& value)> OnGetEditMask;
    std::function<void(T_CustomGrid* sender, int col, int row, std::string& value)> OnGetEditText;
    std::function<void(T_CustomGrid* sender, int col, int row, const std::string& value)> OnSetEditText;
    std::function<void(T_CustomGrid* sender, int col, int row, bool& canSelect)> OnSelectCell;
    std::function<void(T_CustomGrid* sender)> OnTopLeftChanged;
    std::function<void(T_CustomGrid* sender, int oldRow, int newRow)> OnBeforeRowChange;
    std::function<void(T_CustomGrid* sender, int oldRow, int newRow)> OnAfterRowChange;
    std::function<void(T_CustomGrid* sender)> OnClick;
    std::function<void(T_CustomGrid* sender)> OnDblClick;
    std::function<void(T_CustomGrid* sender, int& key, unsigned shift)> OnKeyDown;
    std::function<void(T_CustomGrid* sender, QChar& ch)> OnKeyPress;
    std::function<void(T_CustomGrid* sender, int& key, unsigned shift)> OnKeyUp;
    // The focus entered the grid or its editor from another control, or left both for another one.
    std::function<void(T_CustomGrid* sender)> OnEnter;
    std::function<void(T_CustomGrid* sender)> OnExit;

  protected:
    // Construction in two steps: every class of the family builds itself through this constructor of its
    // base, and only the constructor that is called from outside (the most derived one) finishes the
    // construction, so that no editor is shown and no height event fires while a derived part is still
    // being set up.
    enum PartOfDerived { kPartOfDerived };
    T_CustomGrid(QWidget* parent, PartOfDerived);
    void FinishConstruction() { constructed_ = true; }

    // ---- overridable operations, in slot order ----
    virtual void DrawColumnDragImage(QPainter& canvas, int col, const QRect& rect);
    virtual void DrawRowDragImage(QPainter& canvas, int row, const QRect& rect);
    virtual std::string GetEditFormat();
    virtual void BeforeCellWrite(int col, int row, std::string& text);
    virtual void GetCellEditor(bool& secondLine, gridcontrol::CellEditor*& editor, bool& ok);
    virtual void AfterCellEdit(int col, int row, bool unchanged, const std::string& fieldName);
    virtual void AfterCellWrite(int col, int row, const std::string& fieldName);
    virtual gridcontrol::SizingHit HitTestSizing(int x, int y);
    virtual bool CanShowEditor();
    // Entering the control (the focus came from another control into the grid or its editor): fires
    // OnEnter. Leaving it (the focus went from either to another control): fires OnExit, then closes the
    // editor unless the grid always shows one.
    virtual void FocusEntered();
    virtual void FocusLeft();
    virtual void DrawCell(QPainter& canvas, int col, int row, const QRect& rect, TGridDrawState state) = 0;
    virtual bool SelectCell(bool second, int col, int row);

    // ---- notification hooks ----
    virtual bool GridAcceptsKey(int key, unsigned shift);
    virtual bool CanModifyCell();
    virtual std::string GetEditText(bool second, int col, int row);
    virtual bool SetEditText(bool second, int col, int row, const std::string& text);
    virtual void RowMoved(int from, int to);
    virtual void CountChanged(int oldCols, int oldRows);
    virtual void TopLeftChanged();
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual bool StartColumnDrag(int& from, int& to, const QPoint& point);
    virtual bool StartRowDrag(int& from, int& to, const QPoint& point);
    virtual void ColumnMoved(int from, int to);

    // The paint routine of the whole client area. The base fills the background, calls DrawCell for every
    // visible cell (and with column -2 for second lines when UseSecondLine is on), then draws the sizing
    // line and the move indicator. The order-line grid replaces it.
    virtual void Paint(QPainter& canvas, const QRect& dirty);
    // Paints the cells of one area that meet the dirty rectangle, and the second lines of its scrolling
    // rows when UseSecondLine is on.
    void PaintCells(QPainter& canvas, const QRect& dirty, gridcontrol::GridArea area, const QColor& color,
                    TGridDrawState areaState);
    void PaintOverlays(QPainter& canvas, const TGridMetrics& m);
    bool IsSelected(int col, int row) const;

    // While off, no editor is shown, OnUserHeigth is not fired and changed cells are not repainted one by
    // one. It turns on when construction has finished; the order-line grid turns it off around bulk work.
    bool Constructed() const { return constructed_; }
    void SetConstructed(bool on) { constructed_ = on; }
    bool Destroying() const { return destroying_; }
    void SetDestroying() { destroying_ = true; }
    // Drops the edit cell so that the next ShowEditor does not write the old editor text back.
    void ForgetEditCell() { editor_.ForgetEditCell(); }
    void FireUserHeigth();

    // Interaction state for the sizing and moving handlers.
    void SetMode(TGridMode mode, int index = -1, int position = 0, int offset = 0);
    void SetMove(gridcontrol::MoveKind kind, int origin, int target, gridcontrol::MoveKind indicator);
    void SetMouseDownX(int x) { mouseDownX_ = x; }

    // Qt
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool event(QEvent* event) override;

    // Qt: the keys (custom_grid_keys.cpp).
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

    // Qt: the mouse, the wheel and the focus (custom_grid_mouse.cpp).
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // ---- the mouse, the wheel and the focus (custom_grid_mouse.cpp) ----
    void SetUpMouse();
    void PressLeft(const QPoint& p, bool doubleClick);
    bool PressOnSecondLine(const gridcontrol::CellCoord& cell, int y);
    bool PressStartsMove(const gridcontrol::CellCoord& cell, const QPoint& p);
    void PressInBody(const gridcontrol::CellCoord& cell, bool second);
    void ReleaseLeft(const QPoint& p);
    void BeginSizing(const gridcontrol::SizingHit& hit);
    void TrackSizing(const QPoint& p);
    void EndSizing(const QPoint& p);
    QRect SizingLineRect() const;
    void ShowSizingCursor(const QPoint& p);
    void BeginMove(gridcontrol::MoveKind kind, int index, const QPoint& p);
    void TrackMove(const QPoint& p);
    QRect MoveOverlayRect() const;
    // The cell the move indicator points at, and whether it points at its far edge; empty when none.
    QRect IndicatorCell(bool& atEnd) const;
    void PaintDragImage(QPainter& canvas) const;
    // A cancel-mode request (the window deactivated): a move or a sizing in progress ends without effect.
    void CancelMode();
    void TurnWheel(int delta);
    void WheelStep(bool down);
    void FocusMoved(QWidget* from, QWidget* to);
    void RepaintSelection();
    int AlongAxis(const QPoint& p, bool columns) const;
    // ---- keys (custom_grid_keys.cpp) ----
    void ApplyKeyMove(int key, unsigned shift);
    // Carries out what RouteEditorKey decided.
    void RunEditorRoute(gridcontrol::CellEditor& editor, gridcontrol::EditorKeyRoute route, int& key,
                        unsigned shift);
    // The write-back rule: only a changed editor text, never from a read-only editor.
    bool MayWriteBack();

    void OnVerticalAction(int action);
    void OnVerticalReleased();
    void ApplyResize(int cols, int rows);
    void InvalidateSelectionChange(const gridcontrol::CellRange& before, const gridcontrol::CellRange& after);
    void ResetPositions();
    void UpdateMinimumWidth();
    // Takes the client size, the scroll bar and the layout direction into the geometry.
    void SyncClientArea();
    void ApplyBorderStyle();

    gridcontrol::Geometry geo_;
    TCellPos current_{1, 1, false};
    TCellPos anchor_{1, 1, false};
    gui::TColor fixedColor_ = gui::clBtnFace;
    TBorderStyle borderStyle_ = bsSingle;
    bool defaultDrawing_ = true;
    bool secondLine_ = false;
    bool useSecondLine_ = false;
    QFont secondFont_;
    bool secondReadOnly_ = false;

    gridcontrol::Sizing sizing_;
    gridcontrol::Moving moving_;
    gridcontrol::EditorHost editor_;
    bool editorClosing_ = false;  // HideEditor hands the focus from the editor to the grid
    int mouseDownX_ = 0;
    bool pressOnSecond_ = false;
    int wheelRest_ = 0;   // wheel turn not yet worth a whole step
    QImage dragImage_;    // the moved row or column, while a move is in progress
    QPoint dragHotSpot_;  // the pointer's place inside the drag image
    QPoint dragPoint_;    // the pointer, in client coordinates
    QMetaObject::Connection focusWatch_;
    bool focusInside_ = false;  // the focus is in the grid or its editor (kept while the window is inactive)

    bool readOnlyMode_ = false;
    bool allowLayoutChanges_ = false;  // nothing in the system sets it
    bool cellWritesMuted_ = false;
    bool canModify_ = true;
    bool constructed_ = false;
    bool destroying_ = false;
    bool fitting_ = false;
    bool settingScroll_ = false;
    QPainter* canvas_ = nullptr;
};
