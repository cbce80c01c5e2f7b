/*
 * Decides, from the key, its modifiers and the editor's caret, whether a key pressed in the
 * in-place editor stays with the editor, goes to the grid, goes to both, is dropped or becomes a
 * caret move or a second-line action. Keys in the second-line editor are routed by whether its
 * text is empty and by read-only mode. Both functions only classify the key; the grid carries out
 * the route.
 */
#include "gridcontrol/control/editor_keys.h"

namespace gridcontrol {

namespace {

// The caret stands before all text: nothing or everything selected from the start.
bool AtStart(const EditorCaret& c) {
    // Empty text counts as both at start and at end, and so does fully selected text.
    return c.SelStart == 0 && (c.SelEnd == 0 || c.SelEnd == c.TextLength);
}

// The caret stands after all text: nothing selected at the end, or everything selected.
bool AtEnd(const EditorCaret& c) {
    return (c.SelStart == 0 || c.SelStart == c.SelEnd) && c.SelEnd == c.TextLength;
}

EditorKeyRoute ToGridUnlessAlt(unsigned shift) {
    // With Alt held, the navigation key stays with the editor.
    return (shift & gui::ssAlt) ? EditorKeyRoute::Pass : EditorKeyRoute::ToGrid;
}

EditorKeyRoute InsertOrDelete(int key, unsigned shift, bool canModify) {
    // Ctrl with Insert or Delete goes to the grid. Plain Insert reaches both. Shift+Insert and
    // Delete edit only where the cell can be modified, and are otherwise dropped.
    if (shift & gui::ssCtrl) return EditorKeyRoute::ToGrid;
    if (key == gui::VK_INSERT && !(shift & gui::ssShift)) return EditorKeyRoute::ToGridAndEditor;
    return canModify ? EditorKeyRoute::Pass : EditorKeyRoute::Drop;
}

}  // namespace

EditorKeyRoute RouteEditorKey(int key, unsigned shift, const EditorKeyContext& context) {
    const bool ctrl = (shift & gui::ssCtrl) != 0;
    const EditorCaret& caret = context.Caret;
    switch (key) {
        case gui::VK_TAB:
        case gui::VK_UP:
        case gui::VK_DOWN:
        case gui::VK_PRIOR:
        case gui::VK_NEXT:
            return ToGridUnlessAlt(shift);
        case gui::VK_RETURN:
        case gui::VK_ESCAPE:
            return EditorKeyRoute::ToGrid;
        case gui::VK_LEFT:
            // Arrows move inside the text first and leave the cell only at the text boundary or
            // with Ctrl.
            return ctrl || AtStart(caret) ? EditorKeyRoute::ToGrid : EditorKeyRoute::Pass;
        case gui::VK_RIGHT:
            return ctrl || AtEnd(caret) ? EditorKeyRoute::ToGrid : EditorKeyRoute::Pass;
        case gui::VK_HOME:
            // Ctrl+Home and Ctrl+End become caret moves, while plain Home and End at the boundary
            // reach both grid and editor.
            if (ctrl) return EditorKeyRoute::CaretToStart;
            return AtStart(caret) ? EditorKeyRoute::ToGridAndEditor : EditorKeyRoute::Pass;
        case gui::VK_END:
            if (ctrl) return EditorKeyRoute::CaretToEnd;
            return AtEnd(caret) ? EditorKeyRoute::ToGridAndEditor : EditorKeyRoute::Pass;
        case gui::VK_INSERT:
        case gui::VK_DELETE:
            return InsertOrDelete(key, shift, context.CanModify);
        case gui::VK_F1 + 1:
            return EditorKeyRoute::F2;
        // F8 opens second-line editing only where the grid uses second lines.
        case gui::VK_F1 + 7:
            return context.UseSecondLine ? EditorKeyRoute::EnterSecondLine : EditorKeyRoute::Pass;
        default:
            return EditorKeyRoute::Pass;
    }
}

SecondLineKeyRoute RouteSecondLineKey(int key, unsigned, const SecondLineKeyContext& context) {
    switch (key) {
        case gui::VK_BACK:
        case gui::VK_DELETE:
            // In an empty second line, Backspace or Delete shrinks the row and leaves; otherwise
            // they edit the text.
            return context.MemoEmpty ? SecondLineKeyRoute::ShrinkAndLeave : SecondLineKeyRoute::Pass;
        case gui::VK_ESCAPE:
        case gui::VK_F1 + 7:
            return context.MemoEmpty ? SecondLineKeyRoute::ShrinkAndLeave : SecondLineKeyRoute::Leave;
        case gui::VK_F1 + 1:
            // In read-only mode F2 stays with the editor.
            return context.ReadOnlyMode ? SecondLineKeyRoute::Pass : SecondLineKeyRoute::F2;
        default:
            return SecondLineKeyRoute::Pass;
    }
}

}  // namespace gridcontrol
