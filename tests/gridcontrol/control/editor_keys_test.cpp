/*
 * Checks RouteEditorKey, which takes a key code, shift-state bits and an EditorKeyContext and
 * returns where the key goes. The context holds the caret, whether the cell may be modified and
 * whether second-line editing is on. The route is one of: kept by the editor (Pass), handed to the
 * grid, handed to both, dropped, or turned into a caret jump, F2 or second-line entry. The whole
 * table runs through a single loop.
 */
#include "gridcontrol/control/editor_keys.h"

#include <gtest/gtest.h>

namespace {

using gridcontrol::EditorKeyRoute;
using R = EditorKeyRoute;

// Function-key codes are taken as offsets from VK_F1, so F2 is VK_F1 + 1 and F8 is VK_F1 + 7.
constexpr int kF2 = gui::VK_F1 + 1;
constexpr int kF8 = gui::VK_F1 + 7;

}  // namespace

TEST(RouteEditorKey, Table) {
    struct Case {
        int key;
        unsigned shift;
        gridcontrol::EditorCaret caret;
        bool canModify, useSecondLine;
        EditorKeyRoute expected;
    };
    // SelStart and SelEnd are the first two caret fields, and all four carets share 5 as the
    // third. Middle is a bare caret at 2, start and end are bare carets at either edge, and all
    // selects from 0 to 5.
    const gridcontrol::EditorCaret middle{2, 2, 5}, start{0, 0, 5}, end{5, 5, 5}, all{0, 5, 5};
    // Plain Left and Right reach the grid only at the edge they point past or with everything
    // selected, and pass otherwise; Ctrl+Left reaches the grid from the middle too.
    const Case cases[] = {
        {gui::VK_TAB, 0, middle, true, false, R::ToGrid},
        {gui::VK_TAB, gui::ssShift, middle, true, false, R::ToGrid},
        {gui::VK_TAB, gui::ssAlt, middle, true, false, R::Pass},
        {gui::VK_RETURN, 0, middle, true, false, R::ToGrid},
        {gui::VK_ESCAPE, 0, middle, true, false, R::ToGrid},
        {gui::VK_DOWN, 0, middle, true, false, R::ToGrid},
        {gui::VK_DOWN, gui::ssAlt, middle, true, false, R::Pass},  // opens a drop-down
        {gui::VK_NEXT, 0, middle, true, false, R::ToGrid},
        {gui::VK_LEFT, 0, middle, true, false, R::Pass},
        {gui::VK_LEFT, 0, start, true, false, R::ToGrid},
        {gui::VK_LEFT, 0, all, true, false, R::ToGrid},
        {gui::VK_LEFT, 0, end, true, false, R::Pass},
        {gui::VK_LEFT, gui::ssCtrl, middle, true, false, R::ToGrid},
        {gui::VK_RIGHT, 0, middle, true, false, R::Pass},
        {gui::VK_RIGHT, 0, end, true, false, R::ToGrid},
        {gui::VK_RIGHT, 0, all, true, false, R::ToGrid},
        {gui::VK_RIGHT, 0, start, true, false, R::Pass},
        {gui::VK_HOME, gui::ssCtrl, middle, true, false, R::CaretToStart},
        {gui::VK_HOME, 0, start, true, false, R::ToGridAndEditor},
        {gui::VK_HOME, 0, middle, true, false, R::Pass},
        {gui::VK_END, gui::ssCtrl, middle, true, false, R::CaretToEnd},
        {gui::VK_END, 0, end, true, false, R::ToGridAndEditor},
        {gui::VK_INSERT, 0, middle, false, false, R::ToGridAndEditor},
        {gui::VK_INSERT, gui::ssShift, middle, false, false, R::Drop},  // paste into a locked cell
        {gui::VK_INSERT, gui::ssShift, middle, true, false, R::Pass},
        {gui::VK_INSERT, gui::ssCtrl, middle, false, false, R::ToGrid},
        {gui::VK_DELETE, 0, middle, false, false, R::Drop},
        {gui::VK_DELETE, 0, middle, true, false, R::Pass},
        {gui::VK_DELETE, gui::ssCtrl, middle, true, false, R::ToGrid},
        {kF2, 0, middle, true, false, R::F2},
        {kF8, 0, middle, true, true, R::EnterSecondLine},
        {kF8, 0, middle, true, false, R::Pass},
        {'A', 0, middle, true, false, R::Pass},
    };
    for (const Case& c : cases) {
        // Aggregate order fixes the mapping: caret, then canModify, then useSecondLine.
        gridcontrol::EditorKeyContext context{c.caret, c.canModify, c.useSecondLine};
        EXPECT_EQ(gridcontrol::RouteEditorKey(c.key, c.shift, context), c.expected)
            << "key " << c.key << " shift " << c.shift << " caret " << c.caret.SelStart << "-"
            << c.caret.SelEnd;
    }
}
