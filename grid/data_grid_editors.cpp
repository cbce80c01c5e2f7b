// TDataGrid: the choice of the in-place editor for the current cell, and its settings (the selection
// table lives in cell_editor_choice.cpp as a plain function).
#include <QApplication>

#include "grid/cell_editor_choice.h"
#include "grid/data_grid.h"
#include "gridcontrol/editors/edit_types.h"
#include "gridcontrol/editors/pick_list_search.h"
#include "gridcontrol/editors/ti_inplace_choice_edit.h"
#include "gridcontrol/editors/ti_inplace_combo_edit.h"
#include "gridcontrol/editors/ti_inplace_float_edit.h"
#include "gridcontrol/editors/ti_inplace_grid_edit.h"
#include "gridcontrol/editors/ti_inplace_second_edit.h"
#include "platform/gui/text.h"
#include "platform/gui/window_message.h"

namespace {

using grid::CellEditorKind;

// Right-justify and center map to their editor counterparts; every other alignment, including
// left-justify, becomes eaLeftJustify.
gridcontrol::TEditAlignment EditAlignment(TAlignment a) {
    return a == taRightJustify ? gridcontrol::eaRightJustify
           : a == taCenter     ? gridcontrol::eaCenter
                               : gridcontrol::eaLeftJustify;
}

// Font, colours, read-only flag and hint that every single-line editor takes from its cell.
void ApplyLook(QLineEdit& edit, const grid::CellEditorChoice& choice, const TColumn& column) {
    // The editor starts from the column's own font, and the choice can only add bold to it, never
    // take bold away.
    QFont font = column.Font().ToQFont();
    if (choice.Bold) font.setBold(true);
    edit.setFont(font);
    QPalette p = edit.palette();
    p.setColor(QPalette::Text, gui::ToQColor(choice.TextColor));
    // The text colour follows the choice, but the background is always the shared in-place editor
    // colour, whatever the column's colour is.
    p.setColor(QPalette::Base, gui::ToQColor(gridcontrol::kInplaceEditorColor));
    edit.setPalette(p);
    edit.setReadOnly(choice.ReadOnly);
    // A read-only editor gets an empty tooltip, so the hint appears only where the user can type.
    edit.setToolTip(choice.ReadOnly ? QString() : QString::fromStdString(choice.Hint));
}

}  // namespace

// Fills a CellSituation for ChooseCellEditor. Editing counts as blocked while the grid is updating
// or has no columns. The column-dependent fields are filled only when Col() lies in 0..Count()-1;
// otherwise they keep their defaults.
grid::CellSituation TDataGrid::EditorSituation(bool secondLine) {
    grid::CellSituation s;
    s.EditingBlocked = Updating() || Columns().Count() == 0;
    s.HasColumn = Col() >= 0 && Col() < Columns().Count();
    s.SecondLineEdit = secondLine;
    s.SecondReadOnly = SecondReadOnly();
    s.ReadOnlyMode = ReadOnlyMode();
    s.RowKind = RowKind(Row());
    // Returning here keeps Columns()[Col()] below from indexing outside the list, for example when
    // Col() is -1 or equals Count().
    if (!s.HasColumn) return s;
    const TColumn& column = Columns()[Col()];
    s.Format = column.Format();
    s.ColumnReadOnly = column.ReadOnly();
    s.ButtonExists = column.ButtonExists;
    s.NumericKind = column.NumericKind();
    return s;
}

// editor and ok are reset first, so the early return for CellEditorKind::None reports no editor
// and leaves the active editor untouched. For any other kind, the active editor is parked and one
// of five lazily created editors is configured for the cell.
void TDataGrid::GetCellEditor(bool& secondLine, gridcontrol::CellEditor*& editor, bool& ok) {
    editor = nullptr;
    ok = false;
    const grid::CellSituation s = EditorSituation(secondLine);
    const grid::CellEditorChoice choice = grid::ChooseCellEditor(s);
    if (choice.Kind == CellEditorKind::None) return;
    // The previous editor is moved out of sight before a possibly different kind of editor takes
    // over the cell.
    ParkActiveEditor();
    // Set before the switch because the ...EditorFor helpers read the column through EditorColumn
    // rather than through Col().
    EditorColumn = &Columns()[Col()];
    // cellText is the raw edit text, and shown is what EditorStartText makes of it with the edit
    // mask. The second-line editor gets only cellText, the numeric editor gets both, and the
    // others get only shown.
    const std::string cellText = GetEditText(secondLine, Col(), Row());
    const std::string shown = grid::EditorStartText(s, GetEditMask(Col(), Row()), cellText);
    switch (choice.Kind) {
        case CellEditorKind::SecondLine:
            editor = SecondEditorFor(choice, cellText);
            break;
        case CellEditorKind::Numeric:
            editor = NumericEditorFor(choice, shown, cellText);
            break;
        case CellEditorKind::PickList:
            editor = PickListEditorFor(choice, shown);
            break;
        case CellEditorKind::Lookup:
            editor = LookupEditorFor(choice, shown);
            break;
        // Any kind not named above, plain text included, gets the single-line text editor.
        default:
            editor = TextEditorFor(choice, shown);
            break;
    }
    ok = editor != nullptr;
}

// Hides the active editor and moves it to x = -1000 with zero height, keeping its y and width, so
// it covers no cell until it is placed again. Nothing happens when there is no active editor or it
// has no widget.
void TDataGrid::ParkActiveEditor() {
    gridcontrol::CellEditor* active = ActiveEditor();
    QWidget* w = active ? active->EditorWidget() : nullptr;
    if (!w) return;
    w->hide();
    w->setGeometry(-1000, w->y(), w->width(), 0);
}

// Created once as a hidden child of the viewport and wired through LinkSecondEditor, not
// LinkEditor, so its keys follow the memo rules. Every call sets the font, a white background, the
// read-only state and the tooltip again, then loads the raw cell text.
gridcontrol::CellEditor* TDataGrid::SecondEditorFor(const grid::CellEditorChoice& choice,
                                                    const std::string& text) {
    if (!secondEditor_) {
        secondEditor_ = new gridcontrol::TI_InplaceSecondEdit(viewport());
        secondEditor_->hide();
        LinkSecondEditor(*secondEditor_, secondEditor_->Link);
    }
    auto* e = secondEditor_;
    e->setFont(SecondFont());
    QPalette p = e->palette();
    p.setColor(QPalette::Base, Qt::white);
    e->setPalette(p);
    e->setReadOnly(choice.ReadOnly);
    e->setToolTip(choice.ReadOnly ? QString() : QString::fromStdString(choice.Hint));
    e->SetEditorText(text);
    return e;
}

// One text editor serves every plain text cell, so each call sets all of its settings again: no
// button, single line, and the column's alignment and look.
gridcontrol::CellEditor* TDataGrid::TextEditorFor(const grid::CellEditorChoice& choice,
                                                  const std::string& text) {
    if (!textEditor_) {
        textEditor_ = new gridcontrol::TI_InplaceChoiceEdit(viewport());
        textEditor_->hide();
        LinkEditor(*textEditor_, textEditor_->Link);
    }
    auto* e = textEditor_;
    const TColumn& column = *EditorColumn;
    e->SetButtonExist(false);
    e->SetMultiLine(false);
    e->SetAlignment(EditAlignment(column.Alignment()));
    ApplyLook(*e, choice, column);
    e->SetCanEmpty(true);
    e->SetProgramText(gui::ToQString(text));
    return e;
}

// The Lookup callback is bound once, on creation, and reads the editor's text at the moment the
// button fires. ExternalEditorRequested then queues the hand-over. ReadOnlyMode is asked through
// the link on each use, so a later change of the grid's mode reaches this existing editor.
gridcontrol::CellEditor* TDataGrid::LookupEditorFor(const grid::CellEditorChoice& choice,
                                                    const std::string& text) {
    if (!lookupEditor_) {
        lookupEditor_ = new gridcontrol::TI_InplaceGridEdit(viewport());
        lookupEditor_->hide();
        LinkEditor(*lookupEditor_, lookupEditor_->Link);
        lookupEditor_->Link.Lookup = [this](QObject*) {
            ExternalEditorRequested(lookupEditor_->EditorText());
        };
        lookupEditor_->Link.ReadOnlyMode = [this] { return ReadOnlyMode(); };
    }
    auto* e = lookupEditor_;
    const TColumn& column = *EditorColumn;
    e->SetButtonExist(true);
    e->SetButtonChoiceStyle(gridcontrol::btsEllipsis);
    e->SetButtonDisabled(false);
    e->SetAlignment(EditAlignment(column.Alignment()));
    ApplyLook(*e, choice, column);
    e->SetCanEmpty(true);
    e->SetProgramText(gui::ToQString(text));
    return e;
}

// EscapeChar::ToEditor lets Escape through to the combo instead of dropping it. Accepting an item
// sends the grid a kComboAcceptedCommand message with sendEvent, which delivers it before the
// callback returns. The column's PickList is copied into the combo on every call.
gridcontrol::CellEditor* TDataGrid::PickListEditorFor(const grid::CellEditorChoice& choice,
                                                      const std::string& text) {
    if (!pickListEditor_) {
        pickListEditor_ = new gridcontrol::TI_InplaceComboEdit(viewport());
        pickListEditor_->hide();
        LinkEditor(*pickListEditor_, pickListEditor_->Link, EscapeChar::ToEditor);
        pickListEditor_->Link.ComboAccepted = [this] {
            gui::WindowMessage pick(gridcontrol::kComboAcceptedCommand);
            QApplication::sendEvent(this, &pick);
        };
    }
    auto* e = pickListEditor_;
    const TColumn& column = *EditorColumn;
    QStringList items;
    for (const std::string& item : column.PickList) items << gui::ToQString(item);
    e->SetItems(items);
    e->SetAlignment(EditAlignment(column.Alignment()));
    e->SetButtonDisabled(false);
    e->SetEditable(choice.Editable);
    ApplyLook(*e, choice, column);
    e->SetCanEmpty(true);
    // The handler runs after the grid's own settings, so it can override them; the text, the item
    // index and the last-accepted state are set after it.
    if (OnBeforeComboEditorSettings) OnBeforeComboEditorSettings(this, Col(), Row(), e);
    const QString shown = gui::ToQString(text);
    e->SetProgramText(shown);
    // The index is searched in the items list built above from the column, not read back from the
    // editor.
    e->SetItemIndex(gridcontrol::FindExact(items, shown));
    // The starting text and its index become the last accepted pair.
    e->SetLastAccepted(shown, e->ItemIndex());
    return e;
}

gridcontrol::CellEditor* TDataGrid::NumericEditorFor(const grid::CellEditorChoice& choice,
                                                     const std::string& shown, const std::string& cellText) {
    // first is true only on the call that creates the editor, which the SetTyped step below
    // depends on.
    const bool first = !numericEditor_;
    if (first) {
        numericEditor_ = new gridcontrol::TI_InplaceFloatEdit(viewport());
        numericEditor_->hide();
        LinkEditor(*numericEditor_, numericEditor_->Link);
        // The edit format is asked from the grid each time the editor needs it, not copied here.
        numericEditor_->Link.EditFormat = [this] { return GetEditFormat(); };
    }
    auto* e = numericEditor_;
    const TColumn& column = *EditorColumn;
    e->SetKind(column.NumericKind());
    e->SetPrecision(column.NumericPrecision());
    e->SetDigits(column.NumericDigits());
    e->SetButtonExist(choice.ButtonExist);
    e->SetAlignment(EditAlignment(column.Alignment()));
    e->SetTypingMaxLength(choice.MaxLength);
    e->SetLimitCheck(true);
    e->SetCanEmpty(true);
    e->SetGridEnter(true);
    ApplyLook(*e, choice, column);
    // The grid's numeric editor reformats only when it is left, never on a change of its text.
    if (first) e->SetTyped();
    // The editor gets both the masked start text and the raw cell text.
    e->StartEditing(gui::ToQString(shown), cellText);
    return e;
}

// Each editor's keys go to this grid first, and its changes are handed to the grid's value exchange, which
// writes back only what the user changed and nothing from a read-only editor.
void TDataGrid::LinkEditor(gridcontrol::CellEditor& editor, gridcontrol::InplaceLink& link,
                           EscapeChar escape) {
    // The lambda holds editor by reference; DeleteEditors clears Link before deleting the editor,
    // so the reference is never used after that.
    link.KeyDown = [this, &editor](gui::KeyInfo& key) { EditorKeyDown(editor, key.key, key.shift); };
    // A character the grid's key-press event left is the editor's, except zero; Backspace is still
    // done by the edit window, and Escape, which the grid has had with its key-down, only where it undoes.
    link.KeyPress = [this, escape](QChar& ch) {
        // Traces: for 'a' refused by the grid, ch becomes zero; Backspace is always kept; Escape
        // is kept only when the grid passes it on and escape is ToEditor, and with Dropped it is
        // cleared either way.
        const bool toEditor = EditorKeyPress(ch);
        const bool escapeStays = ch == QChar(0x1b) && escape == EscapeChar::Dropped;
        if ((!toEditor && ch != QChar('\b')) || escapeStays) ch = QChar();
    };
    link.Changed = [this] { EditorChanged(); };
}

void TDataGrid::LinkSecondEditor(gridcontrol::CellEditor& editor, gridcontrol::InplaceLink& link) {
    // Same shape as LinkEditor, but keys go to the grid's second-line handlers and Escape gets no
    // special case.
    link.KeyDown = [this, &editor](gui::KeyInfo& key) { SecondEditorKeyDown(editor, key.key, key.shift); };
    // Backspace deletes in the memo; Escape and zero stop at the grid.
    link.KeyPress = [this](QChar& ch) {
        if (!SecondEditorKeyPress(ch) && ch != QChar('\b')) ch = QChar();
    };
    link.Changed = [this] { EditorChanged(); };
}

// The editors go before the grid's own parts: none of them may call back into a grid half destroyed.
void TDataGrid::DeleteEditors() {
    // Clearing Link before delete means no lambda capturing this can fire while the editor is
    // destroyed. The pointer is nulled, so a later ...EditorFor call builds a fresh editor.
    auto drop = [](auto*& editor) {
        if (!editor) return;
        editor->Link = {};
        delete editor;
        editor = nullptr;
    };
    drop(textEditor_);
    drop(lookupEditor_);
    drop(pickListEditor_);
    drop(numericEditor_);
    drop(secondEditor_);
}
