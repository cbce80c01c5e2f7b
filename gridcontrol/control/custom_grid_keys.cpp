// T_CustomGrid: the keyboard. The grid's key table, typing into the editor, which keys the grid takes
// from the window around it, and the key phases of the in-place editors.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "gridcontrol/control/custom_grid.h"
#include "gridcontrol/control/grid_keys.h"
#include "platform/gui/guard.h"
#include "platform/gui/window_message.h"

namespace {

constexpr int kF2 = gui::VK_F1 + 1;

}  // namespace

// ---- the grid's own keys ---------------------------------------------------------------------------

bool T_CustomGrid::WantsTab() const {
    return Options().Contains(goTabs) && !Options().Contains(goRowSelect);
}

bool T_CustomGrid::event(QEvent* e) {
    // Tab reaches the key handling before Qt's focus chain when the grid moves between cells with it.
    if (WantsTab() && gui::IsFocusChainTab(*e)) {
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return true;
    }
    if (gui::WindowMessage::NumberOf(e) == gridcontrol::kEditorPickCommand) {
        gui::Guarded([&] { EditorChanged(); });
        return true;
    }
    return QAbstractScrollArea::event(e);
}

void T_CustomGrid::keyPressEvent(QKeyEvent* e) {
    gui::Guarded([&] {
        const gui::KeyInfo k = gui::TranslateKey(*e);
        if (e->key() != 0 && !gridcontrol::GridClaimsKey(Options(), k.key, moving_.Active())) {
            e->ignore();  // the window around the grid has it (a dialog's default or cancel button)
            return;
        }
        const bool claimsCharacters = Options().Contains(goEditing) && !Options().Contains(goRowSelect);
        // The grid has no default handling of its own: it keeps the keys it claimed.
        gui::DeliverKeyPress(*e, *this,
                             [&](QKeyEvent& rest) { rest.setAccepted(rest.key() != 0 || claimsCharacters); });
    });
}

void T_CustomGrid::keyReleaseEvent(QKeyEvent* e) {
    gui::Guarded([&] { gui::DeliverKeyRelease(*e, *this, [](QKeyEvent& rest) { rest.accept(); }); });
}

void T_CustomGrid::KeyDown(int& key, unsigned shift) {
    // Escape ends a row or column move first, moving nothing.
    if (key == gui::VK_ESCAPE && CancelMove()) {
        key = 0;
        return;
    }
    if (OnKeyDown) OnKeyDown(this, key, shift);
    if (key != 0 && !GridAcceptsKey(key, shift)) key = 0;
    if (key != 0) ApplyKeyMove(key, shift);
}

void T_CustomGrid::ApplyKeyMove(int key, unsigned shift) {
    SyncClientArea();
    const gridcontrol::KeyMove m = gridcontrol::GridKeyMove(Geo(), {Col(), Row()}, key, shift);
    if (m.StartEditing) SetEditing(true);
    if (m.TopLeft != Geo().TopLeft()) ScrollTo(m.TopLeft.Col, m.TopLeft.Row);
    // Shift never extends a selection: the anchor always follows.
    if (m.Cursor != gridcontrol::CellCoord{Col(), Row()})
        GoToCell(current_.Second, m.Cursor.Col, m.Cursor.Row, true);
    if (m.RepaintAll) InvalidateGrid();
}

void T_CustomGrid::KeyPress(QChar& ch) {
    if (OnKeyPress) OnKeyPress(this, ch);
    if (ch.isNull() || !Options().Contains(goEditing) || Options().Contains(goRowSelect)) return;
    if (ch == QChar('\b') || ch >= QChar(' ')) {
        ShowEditorWithChar(ch);
        ch = QChar();
    }
}

void T_CustomGrid::KeyUp(int& key, unsigned shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void T_CustomGrid::ShowEditorWithChar(QChar ch) {
    if (editor_.Showing()) return;
    ShowEditor();
    if (!editor_.Showing()) return;
    // Posted, as the window system posts a typed character: the editor takes it once it is up.
    if (QWidget* w = editor_.Active()->EditorWidget()) QCoreApplication::postEvent(w, gui::NewCharEvent(ch));
}

void T_CustomGrid::SetEditing(bool on) {
    if (!on) {
        HideEditor();
        return;
    }
    ShowEditor();
    gridcontrol::CellEditor* e = editor_.Active();
    if (!editor_.Showing() || !e || editor_.OnSecond()) return;
    const int end = e->Caret().TextLength;
    e->SetCaret(end, end);
}

// ---- keys of the in-place editors ------------------------------------------------------------------

void T_CustomGrid::EditorKeyDown(gridcontrol::CellEditor& editor, int& key, unsigned shift) {
    const gridcontrol::EditorKeyContext context{editor.Caret(), CanModifyCell(), UseSecondLine()};
    RunEditorRoute(editor, gridcontrol::RouteEditorKey(key, shift, context), key, shift);
    if (key != 0 && OnKeyDown) OnKeyDown(this, key, shift);
}

void T_CustomGrid::RunEditorRoute(gridcontrol::CellEditor& editor, gridcontrol::EditorKeyRoute route,
                                  int& key, unsigned shift) {
    using R = gridcontrol::EditorKeyRoute;
    switch (route) {
        case R::Pass:
            break;
        case R::ToGrid:
            KeyDown(key, shift);
            key = 0;
            break;
        case R::ToGridAndEditor: {
            int copy = key;
            KeyDown(copy, shift);
            break;
        }
        case R::Drop:
            key = 0;
            break;
        case R::CaretToStart:
            editor.SetCaret(1, 1);
            break;
        case R::CaretToEnd: {
            const int end = editor.Caret().TextLength;
            editor.SetCaret(end, end);
            break;
        }
        case R::F2:
            if (OnKeyDown) OnKeyDown(this, key, shift);
            if (key == kF2) {
                const int end = editor.Caret().TextLength;
                editor.SetCaret(end, end);
            }
            key = 0;
            break;
        case R::EnterSecondLine:
            EnterSecondLine();
            key = 0;
            break;
    }
}

bool T_CustomGrid::EditorKeyPress(QChar& ch) {
    if (OnKeyPress) OnKeyPress(this, ch);
    return !ch.isNull() && ch != QChar('\b');
}

void T_CustomGrid::EditorKeyUp(int& key, unsigned shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void T_CustomGrid::SecondEditorKeyDown(gridcontrol::CellEditor& editor, int& key, unsigned shift) {
    using R = gridcontrol::SecondLineKeyRoute;
    const gridcontrol::SecondLineKeyContext context{editor.EditorText().empty(), ReadOnlyMode()};
    switch (gridcontrol::RouteSecondLineKey(key, shift, context)) {
        case R::Pass:
            return;
        case R::ShrinkAndLeave:
            SetRowHeight(Row(), DefaultRowHeight());
            LeaveSecondLine();
            break;
        case R::Leave:
            LeaveSecondLine();
            break;
        case R::F2:
            KeyDown(key, shift);
            break;
    }
    key = 0;
}

bool T_CustomGrid::SecondEditorKeyPress(QChar& ch) {
    if (OnKeyPress) OnKeyPress(this, ch);
    return !ch.isNull() && ch != QChar('\b') && ch != QChar(0x1b);
}

void T_CustomGrid::SecondEditorKeyUp(int& key, unsigned shift) {
    if (!ReadOnlyMode() && OnKeyUp) OnKeyUp(this, key, shift);
}
