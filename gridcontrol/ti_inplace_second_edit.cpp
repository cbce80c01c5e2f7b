/*
 * A plain-text cell editor that shows LF line breaks while its callers exchange text with CR LF
 * breaks, converting on set and get. It reports edits and key presses through the Link callbacks,
 * but not text set by SetEditorText.
 */
#include "gridcontrol/ti_inplace_second_edit.h"

#include <QKeyEvent>

#include "platform/gui/text.h"

namespace gridcontrol {

// Normalizing first makes every CR, LF or CR LF come out as exactly one CR LF: "a\rb\nc" becomes
// "a\r\nb\r\nc".
std::string ToHostLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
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
            // Skips the LF of a CR LF pair, so the pair yields one break, not two.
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
    // Blocks textChanged so that setting text is not reported through Link.Changed.
    const QSignalBlocker quiet(this);
    setPlainText(gui::ToQString(ToMemoLineBreaks(text)));
    moveCursor(QTextCursor::Start);
}

std::string TI_InplaceSecondEdit::EditorText() const {
    return ToHostLineBreaks(gui::FromQString(toPlainText()));
}

void TI_InplaceSecondEdit::SetTextRect(const QRect&) {}

void TI_InplaceSecondEdit::keyPressEvent(QKeyEvent* e) {
    gui::KeyInfo key = gui::TranslateKey(*e);
    if (Link.KeyDown) Link.KeyDown(key);
    // A key with code 0 after the KeyDown callback is accepted and never reaches the editor.
    if (key.key == 0) {
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

}  // namespace gridcontrol
