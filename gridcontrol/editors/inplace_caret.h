#pragma once
// The caret and selection of a single-line in-place editor, as the grid's key routine reads and places
// them: a selection made backwards counts from its left end like any other.
#include <QLineEdit>

#include "gridcontrol/control/editor_keys.h"

namespace gridcontrol {

inline EditorCaret LineEditCaret(const QLineEdit& edit) {
    const int length = static_cast<int>(edit.text().size());
    if (!edit.hasSelectedText()) return {edit.cursorPosition(), edit.cursorPosition(), length};
    return {edit.selectionStart(), edit.selectionEnd(), length};
}

// start..end selected, the caret at end; equal positions give a plain caret.
inline void SetLineEditCaret(QLineEdit& edit, int start, int end) {
    if (start == end) {
        edit.deselect();
        edit.setCursorPosition(end);
        return;
    }
    edit.setSelection(start, end - start);
}

}  // namespace gridcontrol
