/*
 * A rich edit that turns detected links into OnHyperlinkClicked calls and adjusts Tab handling.
 * Exceptions from the handlers are swallowed inside the edit's own slot and key event.
 */
#include "grid/rich_edit_with_links.h"

#include <QKeyEvent>
#include <QPalette>

#include "platform/gui/library_class.h"

TRichEditWithLinks::TRichEditWithLinks(QWidget* parent) : ui::RichEdit(parent) {
    gui::SetLibraryClass(this, "TOLECustomRichEdit");
    gui::SetLibraryClass(this, "TRichEditWithLinks");
    SetAutoUrlDetect(true);
    setTabChangesFocus(true);
    // Every change to protected text is allowed.
    OnProtectChange = [](int, int) { return true; };
    connect(this, &ui::RichEdit::LinkReleased, this, &TRichEditWithLinks::LinkClicked);
}

void TRichEditWithLinks::SetColor(gui::TColor c) {
    color_ = c;
    QPalette p = palette();
    p.setColor(QPalette::Base, gui::ToQColor(c));
    setPalette(p);
}

void TRichEditWithLinks::SetOLEDragDrop(bool on) {
    oleDragDrop_ = on;
    setAcceptDrops(on);
}

void TRichEditWithLinks::SetWantTabs(bool on) {
    wantTabs_ = on;
    setTabChangesFocus(!on);
}

void TRichEditWithLinks::LinkClicked(int cpMin, int cpMax, const QString& text) {
    try {
        // No call is made while text is selected, so selecting across a link does not open it;
        // anything the handler throws stops here.
        if (OnHyperlinkClicked && !textCursor().hasSelection()) OnHyperlinkClicked(this, cpMin, cpMax, text);
    } catch (...) {
    }
}

void TRichEditWithLinks::keyPressEvent(QKeyEvent* e) {
    try {
        // Ctrl+Tab inserts a tab only when the pane is editable, but the key is consumed even when
        // it is read-only.
        if (e->key() == Qt::Key_Tab && !wantTabs_ && (e->modifiers() & Qt::ControlModifier)) {
            if (!isReadOnly()) insertPlainText(QStringLiteral("\t"));
            e->accept();
            return;
        }
        // The base class runs first, so OnBlockKeyDown sees the position after Page Up, Page Down
        // or End.
        ui::RichEdit::keyPressEvent(e);
        const int key = e->key();
        if (OnBlockKeyDown && (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_End))
            OnBlockKeyDown(this, key);
    } catch (...) {
    }
}
