#pragma once
// What the grid needs of an in-place editor: its window, its text, whether the user changed it, the
// inner text rectangle and, for the single-line editors' key routine, the caret. The editors themselves
// (text, pick-list, lookup, numeric, second-line memo) implement this.
#include <string>

#include "gridcontrol/editor_keys.h"

class QRect;
class QWidget;

namespace gridcontrol {

class CellEditor {
  public:
    virtual ~CellEditor() = default;
    virtual QWidget* EditorWidget() = 0;
    virtual std::string EditorText() const = 0;
    // True once the user changed the text (typing, paste, a pick, the calculator) since the program last
    // set it. Only such a change is written back to the cell: an editor that merely showed a cell (or
    // showed it formatted) leaves the cell's text as it was.
    virtual bool ChangedByUser() const = 0;
    // A read-only editor never writes back.
    virtual bool ReadOnlyEditor() const { return false; }
    // Width taken by the editor's own buttons on the right.
    virtual int ButtonWidth() const { return 0; }
    // Inner text rectangle in editor coordinates; the caret is scrolled into view.
    virtual void SetTextRect(const QRect& rect) = 0;
    // The caret and selection, and placing them (start..end selected; equal for a plain caret). Used by
    // the key routine of the single-line editors.
    virtual EditorCaret Caret() const { return {}; }
    virtual void SetCaret(int /*start*/, int /*end*/) {}
};

}  // namespace gridcontrol
