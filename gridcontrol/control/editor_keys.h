#pragma once
// The one key routine of the single-line in-place editors (choice, lookup, pick-list and numeric, while
// their drop-down is closed): which key-downs go to the grid, which stay in the editor, and which are
// dropped. Plain C++: the editor asks it and carries out the answer.
#include "platform/gui/keys.h"

namespace gridcontrol {

// The editor's caret and selection as the routine needs them.
struct EditorCaret {
    int SelStart = 0;
    int SelEnd = 0;
    int TextLength = 0;
};

enum class EditorKeyRoute {
    Pass,             // the grid's key event, then the editor's own handling
    ToGrid,           // the grid handles the key-down; consumed
    ToGridAndEditor,  // the grid handles the key-down, and the key stays for the editor
    Drop,             // consumed without effect (a change where the cell may not be modified)
    CaretToStart,     // Ctrl+Home: caret at position 1; the key stays in the editor
    CaretToEnd,       // Ctrl+End: caret at the end of the text; the key stays in the editor
    F2,               // the grid's key event; if the key is still F2, caret to the end without selection
    EnterSecondLine,  // F8 with second lines in use; consumed
};

struct EditorKeyContext {
    EditorCaret Caret;
    bool CanModify = true;
    bool UseSecondLine = false;
};

EditorKeyRoute RouteEditorKey(int key, unsigned shift, const EditorKeyContext& context);

// The keys of the second-line memo. Enter (a new line) and Ctrl+Tab stay in the memo; plain Tab is not
// the memo's.
enum class SecondLineKeyRoute {
    Pass,            // the memo's own handling
    ShrinkAndLeave,  // the row goes back to DefaultRowHeight, then second-line editing ends; consumed
    Leave,           // second-line editing ends; consumed
    F2,              // the grid's F2 handling: close the memo (writing it back) and open it again; consumed
};

struct SecondLineKeyContext {
    bool MemoEmpty = false;
    bool ReadOnlyMode = false;  // the grid's read-only mode
};

SecondLineKeyRoute RouteSecondLineKey(int key, unsigned shift, const SecondLineKeyContext& context);

}  // namespace gridcontrol
