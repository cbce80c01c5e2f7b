#pragma once
// The hosting of the one in-place editor: which editor is active, for which cell it was opened, whether
// it covers the row's second line, and where it goes over a cell. The grid control owns one and asks it;
// the placement is plain arithmetic, testable without a window.
#include <string>
#include <utility>

#include "gridcontrol/control/cell_editor.h"
#include "gridcontrol/control/geometry.h"
#include "platform/gui/rect.h"

namespace gridcontrol {

// The command a pick-list editor sends its grid when the user picked an item: a window message with
// this number, handled as a change of the editor text.
inline constexpr int kEditorPickCommand = 10017;

struct EditorPlacement {
    gui::Rect Window;  // the editor window, in grid client coordinates
    gui::Rect Text;    // its inner text rectangle, in editor coordinates
};

// Over a cell, the editor covers the cell's first line (DefaultRowHeight at most); on a second line it
// covers the second-line area. The text keeps 2 pixels from the edges, and leaves room for the editor's
// own buttons (and for the second-line editor's scroll bar).
EditorPlacement PlaceEditorRects(const gui::Rect& cell, bool second, const gui::Rect& secondLine,
                                 int defaultRowHeight, int buttonWidth);

class EditorHost {
  public:
    CellEditor* Active() const { return active_; }
    bool Showing() const { return showing_; }
    CellCoord EditCell() const { return editCell_; }
    bool OnSecond() const { return onSecond_; }
    bool HasEditCell() const { return editCell_.Col >= 0 && editCell_.Row >= 0; }

    // The editor becomes the active one, shown for a cell, showing `shownText`.
    void Open(CellEditor* editor, CellCoord cell, bool second, std::string shownText) {
        active_ = editor;
        showing_ = true;
        editCell_ = cell;
        onSecond_ = second;
        shownText_ = std::move(shownText);
        changed_ = false;
    }
    // Whether the editor text has differed from what the editor was opened with, at this call or at an
    // earlier one since it was opened: typing, a paste, a pick or the calculator changed it. Once changed
    // it stays changed, so that text typed back to what was shown still reaches the cell.
    bool Changed(const std::string& now) {
        if (!changed_ && now != shownText_) changed_ = true;
        return changed_;
    }
    void SetOnSecond(bool on) { onSecond_ = on; }
    void SetShowing(bool on) { showing_ = on; }
    // The editor is parked: no edit cell, not on a second line; it stays the active one.
    void Park() {
        editCell_ = {-1, -1};
        onSecond_ = false;
    }
    void ForgetEditCell() { editCell_ = {-1, -1}; }
    void Detach() { active_ = nullptr; }
    // The edit cell follows a moved column or row.
    void ColumnMoved(int from, int to);
    void RowMoved(int from, int to);

  private:
    CellEditor* active_ = nullptr;
    bool showing_ = false;
    CellCoord editCell_{-1, -1};
    bool onSecond_ = false;
    std::string shownText_;
    bool changed_ = false;
};

}  // namespace gridcontrol
