/*
 * Converts line breaks between the host's CR LF text and the memo's LF text, and wires the memo's
 * text changes and key phases to the grid's InplaceLink callbacks. SetEditorText loads host text
 * without raising a change, and EditorText hands the text back in host form.
 */
#include "gridcontrol/editors/ti_inplace_second_edit.h"

#include <QKeyEvent>

#include "platform/gui/text.h"

namespace gridcontrol {

std::string ToHostLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Normalizing first keeps CR LF from doubling: "a\r\nb" becomes "a\nb" and then "a\r\nb", not
    // "a\r\r\nb".
    for (char c : ToMemoLineBreaks(text)) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string ToMemoLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // Skipping the LF of a CR LF pair makes the pair one LF; a lone CR also becomes one
            // LF.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

TI_InplaceSecondEdit::TI_InplaceSecondEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (Link.Changed) Link.Changed();
    });
}

void TI_InplaceSecondEdit::SetEditorText(const std::string& text) {
    // Blocking signals keeps textChanged, and so Link.Changed, from firing for text the grid
    // itself set.
    const QSignalBlocker quiet(this);
    setPlainText(gui::ToQString(ToMemoLineBreaks(text)));
    moveCursor(QTextCursor::Start);
}

std::string TI_InplaceSecondEdit::EditorText() const {
    return ToHostLineBreaks(gui::FromQString(toPlainText()));
}

void TI_InplaceSecondEdit::SetTextRect(const QRect&) {}

void TI_InplaceSecondEdit::KeyDown(int& key, unsigned shift) {
    gui::KeyInfo info{key, shift, QChar()};
    if (Link.KeyDown) Link.KeyDown(info);
    // The caller sees the key the grid left; a key the grid zeroed reaches it as zero.
    key = info.key;
}

void TI_InplaceSecondEdit::KeyPress(QChar& ch) {
    if (Link.KeyPress) Link.KeyPress(ch);
}

// The memo keeps every key event: what it did not use must not reach the grid around it a second time.
void TI_InplaceSecondEdit::keyPressEvent(QKeyEvent* e) {
    try {
        // DeliverKeyPress runs the key phases and hands the remaining event to the stock memo
        // handling. Any exception is swallowed so that the event is still accepted below.
        gui::DeliverKeyPress(*e, *this, [this](QKeyEvent& rest) { QPlainTextEdit::keyPressEvent(&rest); });
    } catch (...) {
    }
    e->accept();
}

}  // namespace gridcontrol
