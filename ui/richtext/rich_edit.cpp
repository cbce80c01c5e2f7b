/*
 * RichEdit is a QTextEdit whose text goes in and out as RTF through the rtf reader and writer. On
 * top of that it changes the character formats of a selection, guards protected text against
 * edits, can hide the selection while unfocused, and marks the spans FindLinks reports as
 * clickable links. Each document it shows is an rtf::SelfContainedDocument: SetRtfText swaps in a
 * new one, and AdoptDocument connects its change signal to link detection. Protection is a
 * character property: keys, input-method commits, pastes and cuts are checked against the
 * characters they would change, and OnProtectChange decides when protected text would be hit.
 * Selection changes are reported through SelectionChange, once for each new anchor and position.
 */
#include "ui/richtext/rich_edit.h"

#include <sys/stat.h>
#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/core/errors.h"
#include "platform/core/safe_file.h"
#include "platform/core/stream.h"
#include "platform/gui/library_class.h"
#include "ui/richtext/rtf_reader.h"
#include "ui/richtext/rtf_text_document.h"
#include "ui/richtext/rtf_writer.h"
#include "ui/richtext/self_contained_document.h"

namespace ui {

namespace {

enum class KeyEdit { None, Insert, DeleteBackward, DeleteForward, Remove };

// What a key does to the text, as far as protection cares.
KeyEdit KeyEditOf(QKeyEvent* e) {
    // Cut and deleting a whole line both remove the selection, so they are checked as a selection.
    if (e == QKeySequence::Cut || e == QKeySequence::DeleteCompleteLine) return KeyEdit::Remove;
    if (e == QKeySequence::Paste || e == QKeySequence::InsertParagraphSeparator ||
        e == QKeySequence::InsertLineSeparator)
        return KeyEdit::Insert;
    // Backspace counts as deleting backward with or without a selection; KeyChangeAllowed checks
    // the selection instead when there is one.
    if (e == QKeySequence::DeleteStartOfWord || e->key() == Qt::Key_Backspace) return KeyEdit::DeleteBackward;
    if (e == QKeySequence::Delete || e == QKeySequence::DeleteEndOfWord || e == QKeySequence::DeleteEndOfLine)
        return KeyEdit::DeleteForward;
    const QString text = e->text();
    // A key that carries printable text or a tab, without Ctrl or Meta, counts as typing. Keys
    // with Ctrl or Meta are not typing, even when they carry text.
    if (!text.isEmpty() && (text.at(0).isPrint() || text.at(0) == u'\t') &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return KeyEdit::Insert;
    // Keys that only move the caret or do nothing to the text are never checked.
    return KeyEdit::None;
}

}  // namespace

RichEdit::RichEdit(QWidget* parent) : QTextEdit(parent) {
    gui::SetLibraryClass(this, "TRichEdit");
    setAcceptRichText(true);
    // Whatever reaches the editor (pasted HTML or Markdown among it) shows no picture it does not carry.
    const QPointer<QTextDocument> initial = document();
    auto* content = new rtf::SelfContainedDocument(this);
    content->setDefaultFont(initial->defaultFont());
    content->setDocumentMargin(initial->documentMargin());
    setDocument(content);  // frees the first document when the editor's text control owns it
    // The QPointer becomes null if setDocument already freed the first document, so it is never
    // deleted twice.
    if (initial && initial->parent() == this) delete initial.data();
    // Both signals can fire for one change; NotifySelection emits only when something actually
    // moved.
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichEdit::NotifySelection);
    connect(this, &QTextEdit::selectionChanged, this, &RichEdit::NotifySelection);
    AdoptDocument(document());
    // Mouse tracking lets mouseMoveEvent arrive without a button held, so the pointer can change
    // over links.
    viewport()->setMouseTracking(true);
}

void RichEdit::AdoptDocument(QTextDocument* content) {
    // Each document gets this connection. Links are found again after every content change while
    // auto-detection is on.
    connect(content, &QTextDocument::contentsChanged, this, [this] {
        if (autoUrlDetect_) UpdateLinks();
    });
}

// --- rich text in and out ------------------------------------------------------------------------

// The text is built in a document of its own that nothing lays out yet, and then handed to the editor:
// the editor lays out what it shows at once and the rest step by step from its event loop. Filling the
// editor's own document would lay out all of it in one go, which for a long file takes minutes.
void RichEdit::SetRtfText(std::string_view bytes) {
    QTextDocument* old = document();
    auto* content = new rtf::SelfContainedDocument(this);
    content->setDefaultFont(old->defaultFont());
    content->setDocumentMargin(old->documentMargin());
    // With undo turned off while loading, the loaded text is not an undo step, and the new
    // document starts unmodified.
    content->setUndoRedoEnabled(false);
    rtf::ToTextDocument(rtf::Read(bytes), *content);
    content->setUndoRedoEnabled(true);
    content->setModified(false);
    // Ownership is checked before setDocument, because the old document must still be valid to
    // read its parent.
    const bool ownOld = old->parent() == this;  // the first document belongs to QTextEdit, which frees it
    setDocument(content);
    if (ownOld) delete old;
    AdoptDocument(content);
    setTextCursor(QTextCursor(content));  // typing at the start takes the format of the new text
    // Resetting the remembered caret makes the NotifySelection below emit even if the caret was
    // already at 0.
    lastAnchor_ = lastPosition_ = -1;
    if (autoUrlDetect_) UpdateLinks();
    NotifySelection();
}

std::string RichEdit::RtfText() const {
    return rtf::Write(rtf::FromTextDocument(*document()));
}

void RichEdit::LoadFromStream(core::Stream& stream) {
    SetRtfText(stream.ReadRest());
}

void RichEdit::SaveToStream(core::Stream& stream) const {
    stream.WriteString(RtfText());
}

void RichEdit::LoadFromFile(const std::string& path) {
    // Binary mode passes the RTF bytes through unchanged.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw core::EFOpenError("Cannot open file \"" + path + "\"");
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) throw core::EReadError("Stream read error");
    SetRtfText(bytes);
}

void RichEdit::SaveToFile(const std::string& path) const {
    // A file marked read-only stays as it is, as its owner asked, although replacing it would work.
    struct stat st {};
    // lstat does not follow links, so only a regular file with no write bit for owner, group or
    // others is refused. A missing file is saved normally.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)
        throw core::EFCreateError("Cannot create file \"" + path + "\"");
    // The footer sits in a folder other users may write: the file is replaced through a new file of an
    // unforeseeable name, never through a name someone could have planted.
    const core::SaveResult saved = core::SaveFileSafely(path, RtfText());
    if (saved.Ok()) return;
    throw core::EFCreateError("Cannot create file \"" + path + "\". " + core::SaveFailureText(saved));
}

// Blocks are counted, minus an empty last block (length 1 holds only its separator). "a\nb\n" has
// 3 blocks, the last empty, so it counts 2 lines; an empty text counts 0.
int RichEdit::LineCount() const {
    const QTextDocument* doc = document();
    int count = doc->blockCount();
    if (doc->lastBlock().length() <= 1) --count;
    return count;
}

// --- selection attributes ------------------------------------------------------------------------

rtf::CharFormat RichEdit::SelAttributes() const {
    // A cursor reports the format of the character before it. For a selection from 5 to 9, the
    // cursor is therefore put at 6 to get the format of the first selected character. At a caret,
    // it is the character before the caret.
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        const int start = cursor.selectionStart();
        cursor.setPosition(start);
        cursor.setPosition(start + 1);
    }
    return rtf::FromQtFormat(cursor.charFormat(), document()->defaultFont());
}

namespace {

// A stretch of one fragment inside the selection, with its format as it will be.
struct FormatPiece {
    // Absolute document positions, end exclusive.
    int start, end;
    QTextCharFormat format;
};

// Each fragment is clipped to [start, end), and fragments outside are skipped. All pieces are
// collected before any change, because applying a format can split or merge the fragments being
// walked.
std::vector<FormatPiece> ModifiedPieces(const QTextBlock& block, int start, int end,
                                        const std::function<void(QTextCharFormat&)>& modify) {
    std::vector<FormatPiece> pieces;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int from = std::max(fragment.position(), start);
        const int to = std::min(fragment.position() + fragment.length(), end);
        if (from >= to) continue;
        QTextCharFormat format = fragment.charFormat();
        modify(format);
        pieces.push_back({from, to, format});
    }
    return pieces;
}

}  // namespace

// Changes the format of every character in the selection (and of the paragraph marks of the paragraphs
// it starts), as one undo step; at a caret, the format of the text typed next.
void RichEdit::ModifySelection(const std::function<void(QTextCharFormat&)>& modify) {
    // At a bare caret, only the format for the next typed text changes.
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection()) {
        QTextCharFormat format = selection.charFormat();
        modify(format);
        setCurrentCharFormat(format);
        return;
    }
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    QTextCursor edit(document());
    // One edit block makes all the changes below a single undo step.
    edit.beginEditBlock();
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (const FormatPiece& piece : ModifiedPieces(block, start, end, modify)) {
            edit.setPosition(piece.start);
            edit.setPosition(piece.end, QTextCursor::KeepAnchor);
            edit.setCharFormat(piece.format);
        }
        // A paragraph that begins before the selection keeps its mark. For a selection from 3 to
        // 12 over blocks starting at 0 and 10, only the mark of the block at 10 changes.
        if (block.position() < start) continue;
        QTextCharFormat mark = block.charFormat();
        modify(mark);
        edit.setPosition(block.position());
        edit.setBlockCharFormat(mark);
    }
    edit.endEditBlock();
}

void RichEdit::SetSelStyle(FontStyle style, bool on) {
    ModifySelection([&](QTextCharFormat& f) {
        switch (style) {
            case FontStyle::Bold:
                // Switching bold off sets normal weight, not the weight the text had before.
                f.setFontWeight(on ? QFont::Bold : QFont::Normal);
                break;
            case FontStyle::Italic:
                f.setFontItalic(on);
                break;
            case FontStyle::Underline:
                f.setFontUnderline(on);
                break;
            case FontStyle::StrikeOut:
                f.setFontStrikeOut(on);
                break;
        }
    });
}

void RichEdit::SetSelSize(int points) {
    ModifySelection([&](QTextCharFormat& f) {
        // Removing the pixel size leaves the point size as the only size the format carries.
        f.clearProperty(QTextFormat::FontPixelSize);
        f.setFontPointSize(points);
    });
}

void RichEdit::SetSelFontName(const QString& name) {
    ModifySelection([&](QTextCharFormat& f) { f.setFontFamilies(QStringList{name}); });
}

void RichEdit::SetSelColor(const QColor& color) {
    ModifySelection([&](QTextCharFormat& f) {
        // An invalid colour removes the foreground, so the text takes the default colour.
        if (color.isValid())
            f.setForeground(color);
        else
            f.clearForeground();
    });
}

void RichEdit::SetSelProtected(bool on) {
    ModifySelection([&](QTextCharFormat& f) {
        // Switching off removes the property rather than storing false.
        if (on)
            f.setProperty(rtf::kProtectedProperty, true);
        else
            f.clearProperty(rtf::kProtectedProperty);
    });
}

rtf::Alignment RichEdit::SelAlignment() const {
    return rtf::FromQtAlignment(textCursor().blockFormat().alignment());
}

void RichEdit::SetSelAlignment(rtf::Alignment alignment) {
    // setAlignment applies to every paragraph the selection touches.
    setAlignment(rtf::ToQtAlignment(alignment));
}

// --- protected text ------------------------------------------------------------------------------

bool RichEdit::RangeProtected(int start, int end) const {
    // In an empty range, the character before the position is checked, with the position clamped
    // to the last valid cursor position. At the caret itself, the editor's cursor is asked
    // instead, since it also carries a format set for the next typed text.
    if (start >= end) {
        QTextCursor at(document());
        at.setPosition(std::clamp(start, 0, document()->characterCount() - 1));
        const QTextCursor current = textCursor();
        if (!current.hasSelection() && current.position() == at.position())
            return current.charFormat().boolProperty(rtf::kProtectedProperty);
        return at.charFormat().boolProperty(rtf::kProtectedProperty);
    }
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Any fragment that overlaps the range counts. For example, the range 5 to 8 is
            // protected if the fragment 7 to 10 is.
            if (fragment.position() >= end || fragment.position() + fragment.length() <= start) continue;
            if (fragment.charFormat().boolProperty(rtf::kProtectedProperty)) return true;
        }
    }
    return false;
}

bool RichEdit::ChangeAllowed(int start, int end) const {
    if (!RangeProtected(start, end)) return true;
    // Protected text may change only when OnProtectChange is set and agrees.
    return OnProtectChange && OnProtectChange(start, end);
}

bool RichEdit::SelectionProtected() const {
    const QTextCursor cursor = textCursor();
    return RangeProtected(cursor.selectionStart(), cursor.selectionEnd());
}

bool RichEdit::SelectionChangeAllowed() const {
    const QTextCursor cursor = textCursor();
    return ChangeAllowed(cursor.selectionStart(), cursor.selectionEnd());
}

bool RichEdit::KeyChangeAllowed(QKeyEvent* e) const {
    const KeyEdit edit = KeyEditOf(e);
    // A read-only editor changes no text, so every key passes.
    if (edit == KeyEdit::None || isReadOnly()) return true;
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection() || edit == KeyEdit::Insert || edit == KeyEdit::Remove)
        return SelectionChangeAllowed();
    const int p = cursor.position();
    // Backspace at p removes the character p - 1; at 0 there is nothing to remove.
    if (edit == KeyEdit::DeleteBackward) return p == 0 || ChangeAllowed(p - 1, p);
    // Delete at p removes the character at p. At the end of the text nothing follows: in "abc",
    // characterCount is 4, so the caret at 3 passes unchecked.
    return p + 1 >= document()->characterCount() || ChangeAllowed(p, p + 1);
}

void RichEdit::keyPressEvent(QKeyEvent* e) {
    if (!KeyChangeAllowed(e)) {
        // The refused key is accepted, so it goes no further.
        e->accept();
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void RichEdit::inputMethodEvent(QInputMethodEvent* e) {
    // Only a commit string changes the text, replacing the selection. Preedit-only events always
    // pass.
    if (!e->commitString().isEmpty() && !isReadOnly() && !SelectionChangeAllowed()) {
        e->accept();
        return;
    }
    QTextEdit::inputMethodEvent(e);
}

QMimeData* RichEdit::createMimeDataFromSelection() const {
    // A plain QMimeData: the editor's own one lists a fixed set of formats and would hide rich text.
    auto* data = new QMimeData;
    const QTextDocumentFragment fragment = textCursor().selection();
    data->setText(fragment.toPlainText());
    data->setHtml(fragment.toHtml());
    rtf::SelfContainedDocument selection;
    selection.setDefaultFont(document()->defaultFont());
    QTextCursor(&selection).insertFragment(fragment);
    // The RTF form is built from a separate document holding just the selection. The caller owns
    // the returned QMimeData.
    const std::string rtf = rtf::Write(rtf::FromTextDocument(selection, document()));
    data->setData(kRtfMimeType, QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
    return data;
}

bool RichEdit::canInsertFromMimeData(const QMimeData* source) const {
    // Drops and pastes are refused over protected text, and RTF data is accepted in addition to
    // the formats QTextEdit takes.
    return SelectionChangeAllowed() &&
           (source->hasFormat(kRtfMimeType) || QTextEdit::canInsertFromMimeData(source));
}

void RichEdit::insertFromMimeData(const QMimeData* source) {
    if (!SelectionChangeAllowed()) return;
    // Plain text, or any paste while rich text is off, goes through QTextEdit unchanged.
    if (!acceptRichText() || !(source->hasFormat(kRtfMimeType) || source->hasHtml())) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    rtf::Document pasted;
    // RTF is preferred over HTML. HTML is loaded into its own document and converted to the RTF
    // model.
    if (source->hasFormat(kRtfMimeType)) {
        const QByteArray bytes = source->data(kRtfMimeType);
        pasted = rtf::Read(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    } else {
        rtf::SelfContainedDocument html;
        html.setDefaultFont(document()->defaultFont());
        html.setHtml(source->html());
        pasted = rtf::FromTextDocument(html);
    }
    rtf::SelfContainedDocument reduced;
    reduced.setDefaultFont(document()->defaultFont());
    // Either way, the paste passes through the RTF model, so only what that model holds arrives.
    // Pictures are copied into the editor's document before the fragment is inserted.
    rtf::ToTextDocument(pasted, reduced);
    rtf::CopyPictures(reduced, *document());
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertFragment(QTextDocumentFragment(&reduced));
    cursor.endEditBlock();
    // Taking over the cursor leaves the caret after the pasted text.
    setTextCursor(cursor);
    ensureCursorVisible();
}

// --- clipboard and undo --------------------------------------------------------------------------

void RichEdit::Cut() {
    if (isReadOnly() || !SelectionChangeAllowed()) return;
    cut();
}

void RichEdit::Copy() {
    copy();
}

void RichEdit::Paste() {
    if (isReadOnly() || !SelectionChangeAllowed()) return;
    paste();
}

void RichEdit::Undo() {
    if (isReadOnly()) return;
    undo();
}

void RichEdit::SetReadOnly(bool readOnly) {
    setReadOnly(readOnly);
    // Read-only text can still be selected and copied with the keyboard.
    if (readOnly) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// --- selection -----------------------------------------------------------------------------------

void RichEdit::NotifySelection() {
    const QTextCursor cursor = textCursor();
    // Both connected signals can fire for one move, and the comparison lets SelectionChange go out
    // once.
    if (cursor.anchor() == lastAnchor_ && cursor.position() == lastPosition_) return;
    lastAnchor_ = cursor.anchor();
    lastPosition_ = cursor.position();
    emit SelectionChange();
}

void RichEdit::SetHideSelection(bool hide) {
    if (hideSelection_ == hide) return;
    hideSelection_ = hide;
    // A repaint is needed because paintEvent decides from hideSelection_.
    viewport()->update();
}

bool RichEdit::SelectionShown() const {
    return !hideSelection_ || hasFocus();
}

void RichEdit::focusInEvent(QFocusEvent* e) {
    QTextEdit::focusInEvent(e);
    // SelectionShown depends on focus, so gaining or losing focus repaints.
    viewport()->update();
}

void RichEdit::focusOutEvent(QFocusEvent* e) {
    QTextEdit::focusOutEvent(e);
    viewport()->update();
}

void RichEdit::paintEvent(QPaintEvent* e) {
    // Only an unfocused editor with hiding on and a selection takes the own painting path.
    if (SelectionShown() || !textCursor().hasSelection()) {
        QTextEdit::paintEvent(e);
        return;
    }
    PaintWithoutSelection(e);
}

// The document as QTextEdit paints it, with the links but without the selection and the caret.
void RichEdit::PaintWithoutSelection(QPaintEvent* e) {
    QPainter painter(viewport());
    // Painting is in document coordinates. With the view scrolled to y 120, the top of the
    // viewport is document y 120.
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect area = e->rect().translated(offset);
    painter.translate(-offset);
    painter.setClipRect(area);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = area;
    // A position of -1 draws no caret. Only the extra selections, which are the link marks, are
    // given, so the real selection stays undrawn.
    context.cursorPosition = -1;
    for (const QTextEdit::ExtraSelection& extra : extraSelections())
        context.selections.append({extra.cursor, extra.format});
    document()->documentLayout()->draw(&painter, context);
}

// --- links ---------------------------------------------------------------------------------------

void RichEdit::SetAutoUrlDetect(bool on) {
    if (autoUrlDetect_ == on) return;
    autoUrlDetect_ = on;
    // Switching off still runs UpdateLinks, which clears the link list and the marks.
    UpdateLinks();
}

void RichEdit::UpdateLinks() {
    links_.clear();
    QList<QTextEdit::ExtraSelection> marks;
    if (autoUrlDetect_) {
        QTextCharFormat look;
        look.setForeground(palette().color(QPalette::Link));
        look.setFontUnderline(true);
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            for (const TextSpan& span : FindLinks(block.text())) {
                // FindLinks reports spans relative to the block, so the block's position is added.
                // A span at 3, 10 long, in a block at 40 covers 43 to 53.
                const TextSpan link{block.position() + span.start, span.length};
                links_.push_back(link);
                QTextCursor cursor(document());
                cursor.setPosition(link.start);
                cursor.setPosition(link.end(), QTextCursor::KeepAnchor);
                marks.append({cursor, look});
            }
        }
    }
    // This replaces all extra selections, so the link marks are the only ones.
    setExtraSelections(marks);
}

std::optional<TextSpan> RichEdit::LinkAt(int position) const {
    for (const TextSpan& link : links_)
        if (position >= link.start && position < link.end()) return link;
    return std::nullopt;
}

int RichEdit::CharacterAt(const QPoint& viewportPos) const {
    // cursorForPosition gives the nearest caret position, which may lie on either side of the
    // character under the point, so both neighbours are tested. A candidate matches when the point
    // lies between its caret rectangle and the next one on the same line. A pair split by a line
    // wrap, blank space, or the final paragraph separator gives -1.
    const int caret = cursorForPosition(viewportPos).position();
    for (int candidate : {caret - 1, caret}) {
        if (candidate < 0 || candidate + 1 >= document()->characterCount()) continue;
        QTextCursor at(document());
        at.setPosition(candidate);
        const QRect left = cursorRect(at);
        at.setPosition(candidate + 1);
        const QRect right = cursorRect(at);
        if (left.top() != right.top()) continue;
        if (viewportPos.x() >= left.left() && viewportPos.x() < right.left() &&
            viewportPos.y() >= left.top() && viewportPos.y() <= left.bottom())
            return candidate;
    }
    return -1;
}

void RichEdit::mouseMoveEvent(QMouseEvent* e) {
    QTextEdit::mouseMoveEvent(e);
    if (!autoUrlDetect_) return;
    const bool overLink = LinkAt(CharacterAt(e->position().toPoint())).has_value();
    // Over a link the pointer becomes a hand, elsewhere the text beam.
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void RichEdit::mouseReleaseEvent(QMouseEvent* e) {
    QTextEdit::mouseReleaseEvent(e);
    if (!autoUrlDetect_ || e->button() != Qt::LeftButton) return;
    if (const std::optional<TextSpan> link = LinkAt(CharacterAt(e->position().toPoint()))) {
        QTextCursor range(document());
        range.setPosition(link->start);
        range.setPosition(link->end(), QTextCursor::KeepAnchor);
        // The link's text is read from the document at release time, so it matches the current
        // text.
        const QString text = range.selectedText();
        emit LinkReleased(link->start, link->end(), text);
    }
}

}  // namespace ui
