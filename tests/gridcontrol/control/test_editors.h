/*
 * Two in-place editors for grid tests, a QLineEdit and a QPlainTextEdit, each also a CellEditor
 * and a KeyReceiver bound to one T_CustomGrid. Both start hidden inside the grid's viewport and
 * report every text change to the grid through EditorChanged. Key events go through
 * gui::DeliverKeyPress and DeliverKeyRelease, with the widget's own base handler passed as the
 * callback, and the KeyReceiver overrides forward each key phase to the grid. The line editor
 * calls the grid's first-line key handlers and the memo its second-line ones.
 */
#pragma once
// Stand-ins for the in-place editors, wired to the grid's key phases the way the real editors are: a
// single-line editor and the second-line memo (which gives its line breaks as CR LF).
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <string>

#include "gridcontrol/control/custom_grid.h"
#include "platform/gui/keys.h"
#include "platform/gui/text.h"

namespace testing_editors {

class LineEditor : public QLineEdit, public gridcontrol::CellEditor, public gui::KeyReceiver {
  public:
    // The grid is held by reference, so it must outlive the editor; the editor stays hidden until
    // the grid shows it.
    explicit LineEditor(T_CustomGrid& grid) : QLineEdit(grid.viewport()), grid_(grid) {
        hide();
        setFrame(false);
        connect(this, &QLineEdit::textChanged, this, [this] { grid_.EditorChanged(); });
    }
    // What the grid shows in it: the program's text, all of it selected.
    void Show(const std::string& text) {
        setText(gui::ToQString(text));
        selectAll();
    }

    QWidget* EditorWidget() override { return this; }
    std::string EditorText() const override { return gui::FromQString(text()); }
    bool ReadOnlyEditor() const override { return isReadOnly(); }
    void SetTextRect(const QRect&) override {}
    // With no selection, both ends are the cursor position; the third value is the text length.
    // For example, the cursor at 3 in "abcd" gives {3, 3, 4}.
    gridcontrol::EditorCaret Caret() const override {
        if (!hasSelectedText()) return {cursorPosition(), cursorPosition(), int(text().size())};
        return {selectionStart(), selectionEnd(), int(text().size())};
    }
    // setSelection takes a start and a length, so the end is turned into a length; an end before
    // the start gives a negative length, which selects backwards.
    void SetCaret(int start, int end) override { setSelection(start, end - start); }

    void KeyDown(int& key, unsigned shift) override { grid_.EditorKeyDown(*this, key, shift); }
    void KeyPress(QChar& ch) override { grid_.EditorKeyPress(ch); }
    void KeyUp(int& key, unsigned shift) override { grid_.EditorKeyUp(key, shift); }

  protected:
    // When the grid wants Tab, a Tab that would move the focus is handed to keyPressEvent and
    // reported as handled, so the grid sees the key and the focus stays.
    bool event(QEvent* e) override {
        if (grid_.WantsTab() && gui::IsFocusChainTab(*e)) {
            keyPressEvent(static_cast<QKeyEvent*>(e));
            return true;
        }
        return QLineEdit::event(e);
    }
    // The event is accepted in every case, so it does not travel on to the viewport behind the
    // editor.
    void keyPressEvent(QKeyEvent* e) override {
        gui::DeliverKeyPress(*e, *this, [this](QKeyEvent& rest) { QLineEdit::keyPressEvent(&rest); });
        e->accept();
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        gui::DeliverKeyRelease(*e, *this, [this](QKeyEvent& rest) { QLineEdit::keyReleaseEvent(&rest); });
        e->accept();
    }

  private:
    T_CustomGrid& grid_;
};

class MemoEditor : public QPlainTextEdit, public gridcontrol::CellEditor, public gui::KeyReceiver {
  public:
    // Tab moves the focus instead of typing a tab character into the memo.
    explicit MemoEditor(T_CustomGrid& grid) : QPlainTextEdit(grid.viewport()), grid_(grid) {
        hide();
        setFrameShape(QFrame::NoFrame);
        setTabChangesFocus(true);
        connect(this, &QPlainTextEdit::textChanged, this, [this] { grid_.EditorChanged(); });
    }
    // CR LF becomes LF before Qt shows the text, and the caret goes to the end.
    void Show(const std::string& text) {
        QString t = gui::ToQString(text);
        t.replace("\r\n", "\n");
        setPlainText(t);
        moveCursor(QTextCursor::End);
    }

    QWidget* EditorWidget() override { return this; }
    // Every LF goes back to CR LF, so "a\r\nb" shows as two lines and reads back as "a\r\nb".
    std::string EditorText() const override {
        QString t = toPlainText();
        t.replace("\n", "\r\n");
        return gui::FromQString(t);
    }
    void SetTextRect(const QRect&) override {}

    void KeyDown(int& key, unsigned shift) override { grid_.SecondEditorKeyDown(*this, key, shift); }
    void KeyPress(QChar& ch) override { grid_.SecondEditorKeyPress(ch); }
    void KeyUp(int& key, unsigned shift) override { grid_.SecondEditorKeyUp(key, shift); }

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        gui::DeliverKeyPress(*e, *this, [this](QKeyEvent& rest) { QPlainTextEdit::keyPressEvent(&rest); });
        e->accept();
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        gui::DeliverKeyRelease(*e, *this,
                               [this](QKeyEvent& rest) { QPlainTextEdit::keyReleaseEvent(&rest); });
        e->accept();
    }

  private:
    T_CustomGrid& grid_;
};

}  // namespace testing_editors
