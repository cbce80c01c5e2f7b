#pragma once
// What the grid needs of an in-place editor: its window, its text, whether it is read-only, the inner
// text rectangle and, for the single-line editors' key routine, the caret. The editors themselves
// (text, pick-list, lookup, numeric, second-line memo) implement this.
#include <string>

#include "gridcontrol/control/editor_keys.h"

class QRect;
class QWidget;

namespace gridcontrol {

class CellEditor {
  public:
    virtual ~CellEditor() = default;
    virtual QWidget* EditorWidget() = 0;
    virtual std::string EditorText() const = 0;
    // A read-only editor never writes back. An editor window with a "readOnly" property set counts as
    // read-only too.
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
