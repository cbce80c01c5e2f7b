// T_CustomGrid: hosting of the in-place editor over the current cell, the value exchange between editor
// and cell, and second-line editing.
#include <QFontMetrics>
#include <QVariant>
#include <QWidget>

#include "gridcontrol/control/custom_grid.h"
#include "platform/gui/window_message.h"

void T_CustomGrid::ShowEditor() {
    if (!CanShowEditor()) return;
    if (editor_.Showing()) HideEditor();
    gridcontrol::CellEditor* editor = nullptr;
    bool ok = false;
    GetCellEditor(SecondLineEdit, editor, ok);
    if (!ok || !editor) return;
    editor_.Open(editor, {Col(), Row()}, SecondLineEdit, editor->EditorText());
    PlaceEditor(editor, SecondLineEdit, true, CellBounds(Col(), Row()));
    emit CursorMoved();
}

void T_CustomGrid::PlaceEditor(gridcontrol::CellEditor* editor, bool second, bool update,
                               const gui::Rect& cellRect) {
    QWidget* w = editor ? editor->EditorWidget() : nullptr;
    if (!w) return;
    if (cellRect.IsEmpty()) {
        w->hide();
        return;
    }
    const gridcontrol::EditorPlacement p =
        gridcontrol::PlaceEditorRects(cellRect, second, second ? SecondLineBounds(Row(), true) : gui::Rect{},
                                      DefaultRowHeight(), editor->ButtonWidth());
    editor_.SetOnSecond(second);
    bool wasHidden = !w->isVisible();
    w->setGeometry(p.Window.ToQRect());
    w->show();
    editor->SetTextRect(p.Text.ToQRect());
    if (update || wasHidden) w->update();
    if (hasFocus()) w->setFocus();
}

bool T_CustomGrid::MayWriteBack() {
    gridcontrol::CellEditor* e = editor_.Active();
    if (!e || !editor_.Showing() || e->ReadOnlyEditor()) return false;
    if (QWidget* w = e->EditorWidget(); w && w->property("readOnly").toBool()) return false;
    return editor_.Changed(e->EditorText());
}

void T_CustomGrid::HideEditor() {
    if (!editor_.Active()) return;
    // Only what the user changed goes back: an editor that merely showed a cell (an amount shown with
    // fewer decimals, say) must leave the cell's text byte for byte, and a read-only one writes nothing.
    bool unchanged = MayWriteBack() ? WriteEditorText() : true;
    QWidget* w = editor_.Active()->EditorWidget();
    if (w && w->hasFocus()) {
        editorClosing_ = true;
        setFocus();
        editorClosing_ = false;
    }
    editor_.SetShowing(false);
    const gridcontrol::CellCoord cell = editor_.EditCell();
    AfterCellEdit(cell.Col, cell.Row, unchanged, std::string());
    if (w) {
        w->hide();
        w->setGeometry(-1000, w->y(), w->width(), 0);
    }
    const int row = editor_.EditCell().Row;
    if (row >= 0) InvalidateRect(RangeBounds(0, row, ColCount() - 1, row, true));
    editor_.Park();
    emit CursorMoved();
}

bool T_CustomGrid::WriteEditorText() {
    if (!editor_.Active() || !editor_.HasEditCell()) return true;
    const gridcontrol::CellCoord cell = editor_.EditCell();
    return SetEditText(editor_.OnSecond(), cell.Col, cell.Row, editor_.Active()->EditorText());
}

void T_CustomGrid::EditorChanged() {
    if (!MayWriteBack()) return;
    WriteEditorText();
    if (OnAfterCellInput) OnAfterCellInput(this);
    if (SecondLineEdit && editor_.OnSecond() && editor_.Active()->EditorText().empty()) {
        SecondLineEdit = false;
        SetCol(SecondLineReturnCol);
        ShowEditor();
    }
}

void T_CustomGrid::EnterSecondLine() {
    // Room for one line of the second font below the first line.
    const int height = QFontMetrics(secondFont_).height() + DefaultRowHeight() + 5;
    if (GetRowHeight(Row()) < height) SetRowHeight(Row(), height);
    SecondLineEdit = true;
    SecondLineReturnCol = Col();
    ShowEditor();
}

void T_CustomGrid::LeaveSecondLine() {
    SecondLineEdit = false;
    SetCol(SecondLineReturnCol);
    ShowEditor();
}
