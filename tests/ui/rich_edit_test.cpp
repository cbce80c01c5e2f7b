/*
 * Tests RichEdit, an editor that reads and writes RTF, by driving a real widget with selections,
 * synthetic key and mouse events and the system clipboard. The tests check the formats the editor
 * reports, the RTF it writes and the files it saves. RichEditTest gives every test a fresh editor
 * with a fixed 13-pixel font and a 400x200 size, plus helpers that select text by its first
 * occurrence, place the caret, send key presses and read the model format of one character.
 * Parameterised suites cover character attributes, format changes with their undo, and edits of
 * protected text. The remaining tests cover clipboard contents, pasted HTML and pictures, loading,
 * saving, layout, links and how the selection is shown.
 */
#include "ui/richtext/rich_edit.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QTextBlock>
#include <QTextLayout>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/gui/application.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/shown_document.h"
#include "ui/richtext/rtf_reader.h"
#include "ui/richtext/rtf_text_document.h"

namespace {

using ui::FontStyle;
using ui::RichEdit;

// The name is appended to RTF_DATA_DIR with no separator added. A missing file is reported as a
// test failure but still returns an empty string, so the test goes on.
std::string ReadFixture(const char* name) {
    std::ifstream file(std::string(RTF_DATA_DIR) + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class RichEditTest : public testing::Test {
  public:
    // Runs once before the suite's first fixture is built, so the application exists before any
    // RichEdit member is constructed.
    static void SetUpTestSuite() { gui::EnsureApplication(); }

    void SetUp() override {
        // A fixed font and size keep measured sizes and the written default size the same on every
        // run.
        QFont tahoma("Tahoma");
        tahoma.setPixelSize(13);
        editor.setFont(tahoma);
        editor.resize(400, 200);
    }

    // Selects the first occurrence of `text`.
    void Select(const QString& text) {
        // ASSERT_GE in a void helper returns only from the helper, so after a missing text is
        // reported the test goes on with the old selection.
        const int at = editor.toPlainText().indexOf(text);
        ASSERT_GE(at, 0) << text.toStdString();
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(at);
        // For example, "dd" found at 9 selects 9 to 11, with the anchor at 9.
        cursor.setPosition(at + static_cast<int>(text.size()), QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
    }

    void PlaceCaret(int position) {
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(position);
        editor.setTextCursor(cursor);
    }

    // Only a press is sent, with no release; text is what the editor inserts for the key.
    void Key(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&editor, &press);
    }

    // The model format of the first character of `text`.
    rtf::CharFormat FormatOf(const QString& text) {
        Select(text);
        QTextCursor cursor = editor.textCursor();
        // QTextCursor::charFormat gives the format of the character before the cursor, so one past
        // the selection start yields the first selected character's format.
        cursor.setPosition(cursor.selectionStart() + 1);
        return rtf::FromQtFormat(cursor.charFormat(), editor.document()->defaultFont());
    }

    // gtest builds a new fixture for every test, so each test starts with an empty editor.
    RichEdit editor;
};

// Colour 1 is green (0,128,0), \fs20 is 10 points and \fs26 is 13 points. Each word of the first
// paragraph carries a single attribute for AttributeCase to check. The last two paragraphs are
// centred and right aligned.
const char* const kFormatted =
    R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}{\colortbl ;\red0\green128\blue0;})"
    R"(\f0\fs20 plain \b bold\b0  \i italic\i0  \ul under\ulnone  \strike struck\strike0  \cf1 green\cf0  )"
    R"(\protect locked\protect0  \f1\fs26 courier\par\qc centred\par\pard\qr right\par})";

// --- selection attributes ---------------------------------------------------------------------

struct AttributeCase {
    const char* word;
    QString name;
    int size;
    bool bold, italic, underline, strikeOut, protect, autoColor;
    QColor color;  // invalid: the palette's text colour
};

class RichEditAttributes : public RichEditTest, public testing::WithParamInterface<AttributeCase> {};

TEST_P(RichEditAttributes, SelectionReportsItsFormat) {
    const AttributeCase& c = GetParam();
    editor.SetRtfText(kFormatted);
    Select(c.word);
    const rtf::CharFormat a = editor.SelAttributes();
    EXPECT_EQ(a.fontName, c.name);
    EXPECT_EQ(a.Points(), c.size);
    EXPECT_EQ(a.bold, c.bold);
    EXPECT_EQ(a.italic, c.italic);
    EXPECT_EQ(a.underline, c.underline);
    EXPECT_EQ(a.strikeOut, c.strikeOut);
    EXPECT_EQ(a.protect, c.protect);
    EXPECT_EQ(a.autoColor, c.autoColor);
    if (c.color.isValid()) {
        // rgb() carries an alpha byte, which is 0xFF for opaque colours, so masking leaves
        // 0xRRGGBB. For green, 0xFF008000 & 0xFFFFFF gives 0x008000.
        EXPECT_EQ(a.color, c.color.rgb() & 0xFFFFFFu);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RichEditAttributes, testing::Values(
    AttributeCase{"plain",   "Arial", 10, false, false, false, false, false, true, {}},
    AttributeCase{"bold",    "Arial", 10, true,  false, false, false, false, true, {}},
    AttributeCase{"italic",  "Arial", 10, false, true,  false, false, false, true, {}},
    AttributeCase{"under",   "Arial", 10, false, false, true,  false, false, true, {}},
    AttributeCase{"struck",  "Arial", 10, false, false, false, true,  false, true, {}},
    AttributeCase{"green",   "Arial", 10, false, false, false, false, false, false, QColor(0, 128, 0)},
    AttributeCase{"locked",  "Arial", 10, false, false, false, false, true,  true, {}},
    AttributeCase{"courier", "Courier New", 13, false, false, false, false, false, true, {}}),
    [](const testing::TestParamInfo<AttributeCase>& info) { return std::string(info.param.word); });
// clang-format on

TEST_F(RichEditTest, PixelFontReportsItsPointsAt96Dpi) {
    // "Tahoma" of height -13 is 9.75 points at 96 dpi: shown as 10 and written as \fs20.
    editor.setPlainText("text");
    const rtf::CharFormat a = editor.SelAttributes();
    EXPECT_EQ(a.fontName, "Tahoma");
    EXPECT_EQ(a.Points(), 10);
    EXPECT_NE(editor.RtfText().find("\\fs20 text"), std::string::npos) << editor.RtfText();
}

TEST_F(RichEditTest, AlignmentOfTheCaretParagraph) {
    editor.SetRtfText(kFormatted);
    const std::pair<const char*, rtf::Alignment> cases[] = {{"plain", rtf::Alignment::Left},
                                                            {"centred", rtf::Alignment::Center},
                                                            {"right", rtf::Alignment::Right}};
    // Select places the cursor inside each word's paragraph, and SelAlignment reports that
    // paragraph's alignment.
    for (const auto& [word, alignment] : cases) {
        Select(word);
        EXPECT_EQ(editor.SelAlignment(), alignment) << word;
    }
}

// --- changing the selection's format ------------------------------------------------------------

struct ChangeCase {
    const char* name;
    std::function<void(RichEdit&)> change;
    std::function<void(rtf::CharFormat&)> expected;  // applied to the format before the change
};

class RichEditChanges : public RichEditTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(RichEditChanges, ChangeTheSelectionOnlyAndUndoInOneStep) {
    // "one " is bold while "middle two" is not, so the changed word starts from plain 10-point
    // text.
    editor.SetRtfText(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs20\b one \b0 middle two\par})");
    // Captured before the change, so the single undo below can be compared with it byte for byte.
    const std::string before = editor.RtfText();
    // The expected format is middle's current format with only the case's property altered, so
    // every other property must stay as it was.
    rtf::CharFormat expected = FormatOf("middle");
    GetParam().expected(expected);
    const rtf::CharFormat outside = FormatOf("two");

    // "dd" is the third and fourth characters of "middle", so "mi" before it and "two" after it
    // lie outside the change.
    Select("dd");  // inside "middle"
    GetParam().change(editor);
    EXPECT_EQ(FormatOf("dd"), expected);
    // The 'm' keeps its old format, which shows the change stopped at the selection start.
    EXPECT_NE(FormatOf("mi"), expected);
    EXPECT_EQ(FormatOf("two"), outside);

    // One undo must restore the whole document, so each setter has to record its change as a
    // single undo step.
    editor.undo();
    EXPECT_EQ(editor.RtfText(), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RichEditChanges, testing::Values(
    ChangeCase{"Bold", [](RichEdit& e) { e.SetSelStyle(FontStyle::Bold, true); },
               [](rtf::CharFormat& f) { f.bold = true; }},
    ChangeCase{"Italic", [](RichEdit& e) { e.SetSelStyle(FontStyle::Italic, true); },
               [](rtf::CharFormat& f) { f.italic = true; }},
    ChangeCase{"Underline", [](RichEdit& e) { e.SetSelStyle(FontStyle::Underline, true); },
               [](rtf::CharFormat& f) { f.underline = true; }},
    ChangeCase{"StrikeOut", [](RichEdit& e) { e.SetSelStyle(FontStyle::StrikeOut, true); },
               [](rtf::CharFormat& f) { f.strikeOut = true; }},
    ChangeCase{"Size", [](RichEdit& e) { e.SetSelSize(18); }, [](rtf::CharFormat& f) { f.halfPoints = 36; }},
    ChangeCase{"FontName", [](RichEdit& e) { e.SetSelFontName("Courier New"); },
               [](rtf::CharFormat& f) { f.fontName = "Courier New"; }},
    ChangeCase{"Color", [](RichEdit& e) { e.SetSelColor(QColor(255, 0, 0)); },
               [](rtf::CharFormat& f) { f.autoColor = false; f.color = 0xFF0000; }},
    ChangeCase{"Protected", [](RichEdit& e) { e.SetSelProtected(true); },
               [](rtf::CharFormat& f) { f.protect = true; }}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(RichEditTest, RemovingStylesAndAutomaticColour) {
    editor.SetRtfText(R"({\rtf1{\colortbl ;\red255\green0\blue0;}\b\i\ul\strike\cf1 all\par})");
    Select("all");
    editor.SetSelStyle(FontStyle::Bold, false);
    editor.SetSelStyle(FontStyle::Italic, false);
    editor.SetSelStyle(FontStyle::Underline, false);
    editor.SetSelStyle(FontStyle::StrikeOut, false);
    // An invalid QColor sets the colour back to automatic, which the autoColor check confirms.
    editor.SetSelColor(QColor());
    const rtf::CharFormat a = editor.SelAttributes();
    EXPECT_FALSE(a.bold || a.italic || a.underline || a.strikeOut);
    EXPECT_TRUE(a.autoColor);
}

TEST_F(RichEditTest, SizeReplacesAPixelSize) {
    // The run gets its size in pixels from HTML. Because it reports 8 points after SetSelSize(8),
    // the pixel size must no longer take effect.
    editor.setHtml("<span style=\"font-size:30px\">big</span>");
    Select("big");
    editor.SetSelSize(8);
    EXPECT_EQ(editor.SelAttributes().Points(), 8);
}

TEST_F(RichEditTest, FormatAtTheCaretAppliesToTypedText) {
    editor.setPlainText("ab");
    // With the caret at 1 and nothing selected, the two setters change the format for text typed
    // there, not any existing character.
    PlaceCaret(1);
    editor.SetSelStyle(FontStyle::Bold, true);
    editor.SetSelSize(20);
    Key(Qt::Key_X, "x");
    EXPECT_EQ(editor.toPlainText(), "axb");
    EXPECT_TRUE(FormatOf("x").bold);
    // 20 points is stored as 40 half points.
    EXPECT_EQ(FormatOf("x").halfPoints, 40);
    EXPECT_FALSE(FormatOf("b").bold);
}

TEST_F(RichEditTest, AlignmentOfEverySelectedParagraph) {
    editor.setPlainText("one\ntwo\nthree");
    // The selection runs from the last 'e' of "one" to the end of "two", so it touches blocks 0
    // and 1; block 2 lies outside it and keeps left alignment.
    Select("e\ntwo");
    editor.SetSelAlignment(rtf::Alignment::Center);
    const QTextDocument* doc = editor.document();
    EXPECT_EQ(rtf::FromQtAlignment(doc->findBlockByNumber(0).blockFormat().alignment()),
              rtf::Alignment::Center);
    EXPECT_EQ(rtf::FromQtAlignment(doc->findBlockByNumber(1).blockFormat().alignment()),
              rtf::Alignment::Center);
    EXPECT_EQ(rtf::FromQtAlignment(doc->findBlockByNumber(2).blockFormat().alignment()),
              rtf::Alignment::Left);
}

// --- protected text and read-only ---------------------------------------------------------------

struct ProtectCase {
    const char* name;
    int caret;  // in "free LOCKED free"; -1 selects "LOCKED"
    std::function<void(RichEditTest&)> act;
    // Whether the plain text is expected to differ after act.
    bool changes;
};

class RichEditProtectionTest : public RichEditTest, public testing::WithParamInterface<ProtectCase> {};

TEST_P(RichEditProtectionTest, ProtectedTextCannotBeChanged) {
    const ProtectCase& c = GetParam();
    // The plain text is "free LOCKED free": "free " at 0 to 4, LOCKED at 5 to 10, a space at 11
    // and "free" at 12 to 15. The second space after \protect0 is text, not a delimiter.
    editor.SetRtfText(R"({\rtf1 free \protect LOCKED\protect0  free\par})");
    // Caret 11 sits just after the locked D, so typing there or pressing Backspace touches
    // protected text, and Delete at 5 would remove the L. The free cases at 2, 3 and 12 touch only
    // unprotected characters.
    if (c.caret < 0)
        Select("LOCKED");
    else
        PlaceCaret(c.caret);
    const QString before = editor.toPlainText();
    c.act(*this);
    // Only the plain text is compared, so a refused edit must leave every character in place.
    EXPECT_EQ(editor.toPlainText() != before, c.changes) << editor.toPlainText().toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RichEditProtectionTest, testing::Values(
    ProtectCase{"TypeInside", 8, [](RichEditTest& t) { t.Key(Qt::Key_Z, "z"); }, false},
    ProtectCase{"TypeAfterLockedChar", 11, [](RichEditTest& t) { t.Key(Qt::Key_Z, "z"); }, false},
    ProtectCase{"TypeInFreeText", 2, [](RichEditTest& t) { t.Key(Qt::Key_Z, "z"); }, true},
    ProtectCase{"BackspaceIntoLocked", 11, [](RichEditTest& t) { t.Key(Qt::Key_Backspace); }, false},
    ProtectCase{"BackspaceInFree", 3, [](RichEditTest& t) { t.Key(Qt::Key_Backspace); }, true},
    ProtectCase{"DeleteIntoLocked", 5, [](RichEditTest& t) { t.Key(Qt::Key_Delete); }, false},
    ProtectCase{"DeleteInFree", 12, [](RichEditTest& t) { t.Key(Qt::Key_Delete); }, true},
    ProtectCase{"EnterInside", 8, [](RichEditTest& t) { t.Key(Qt::Key_Return, "\r"); }, false},
    ProtectCase{"TypeOverSelection", -1, [](RichEditTest& t) { t.Key(Qt::Key_Z, "z"); }, false},
    ProtectCase{"CutKey", -1, [](RichEditTest& t) { t.Key(Qt::Key_X, {}, Qt::ControlModifier); }, false},
    ProtectCase{"CutCall", -1, [](RichEditTest& t) { t.editor.Cut(); }, false},
    ProtectCase{"PasteCall", -1, [](RichEditTest& t) {
        // Pasting over the selected protected word is refused.
        QApplication::clipboard()->setText("pasted"); t.editor.Paste(); }, false},
    ProtectCase{"PasteInFree", 2, [](RichEditTest& t) {
        // With the caret at 2, the paste lands in free text and goes through.
        QApplication::clipboard()->setText("pasted"); t.editor.Paste(); }, true},
    ProtectCase{"HandlerAllows", 8, [](RichEditTest& t) {
        // A handler that returns true lets a typed character into protected text at caret 8.
        t.editor.OnProtectChange = [](int, int) { return true; }; t.Key(Qt::Key_Z, "z"); }, true}),
    [](const testing::TestParamInfo<ProtectCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(RichEditTest, SelectionProtected) {
    editor.SetRtfText(R"({\rtf1 free \protect LOCKED\protect0  free\par})");
    Select("LOCKED");
    EXPECT_TRUE(editor.SelectionProtected());
    // "e LO" spans the free "e " and the first two locked letters.
    Select("e LO");  // partly protected
    EXPECT_TRUE(editor.SelectionProtected());
    Select("free");
    EXPECT_FALSE(editor.SelectionProtected());
    // A caret with no selection, here between C and K, also counts as protected.
    PlaceCaret(8);
    EXPECT_TRUE(editor.SelectionProtected());
}

TEST_F(RichEditTest, CopyWorksOnProtectedAndReadOnlyText) {
    editor.SetRtfText(R"({\rtf1 free \protect LOCKED\protect0  free\par})");
    // The text is read-only as well as protected. Copy must still work, while Cut, Paste and
    // typing change nothing.
    editor.SetReadOnly(true);
    Select("LOCKED");
    // Cleared first so the check cannot pass on older clipboard contents.
    QApplication::clipboard()->clear();
    editor.Copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "LOCKED");
    editor.Cut();
    QApplication::clipboard()->setText("new");
    editor.Paste();
    Key(Qt::Key_Z, "z");
    EXPECT_EQ(editor.toPlainText(), "free LOCKED free");
}

// --- the clipboard carries rich text -------------------------------------------------------------

TEST_F(RichEditTest, CopyPutsRichTextOnTheClipboard) {
    editor.SetRtfText(kFormatted);
    // "bold italic" covers the bold word, the plain space and the italic word, so the copied
    // paragraph has three runs.
    Select("bold italic");
    editor.Copy();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(RichEdit::kRtfMimeType)) << data->formats().join(",").toStdString();
    const QByteArray bytes = data->data(RichEdit::kRtfMimeType);
    const rtf::Document copied = rtf::Read(std::string_view(bytes.constData(), bytes.size()));
    ASSERT_EQ(copied.blocks.size(), 1u);
    const auto& runs = std::get<rtf::Paragraph>(copied.blocks[0]).runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "bold");
    EXPECT_TRUE(runs[0].format.bold);
    EXPECT_TRUE(runs[2].format.italic);
    // Plain text also goes on the clipboard, alongside the RTF.
    EXPECT_EQ(QApplication::clipboard()->text(), "bold italic");
}

TEST_F(RichEditTest, PastesRichTextFromOtherPrograms) {
    editor.setPlainText("ab");
    PlaceCaret(1);
    auto* data = new QMimeData;
    // Colour table entry 1 is red, so the pasted run must come out as non-automatic 0xFF0000.
    data->setData(RichEdit::kRtfMimeType, R"({\rtf1{\colortbl ;\red255\green0\blue0;}\cf1 red\par})");
    // Plain text is offered too; the red result shows the RTF form is preferred over it.
    data->setText("red");
    // QClipboard takes ownership of the mime data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
    editor.Paste();
    EXPECT_EQ(editor.toPlainText(), "aredb");
    EXPECT_EQ(FormatOf("red").color, 0xFF0000u);
    EXPECT_FALSE(FormatOf("red").autoColor);
    // One undo removes the whole paste.
    editor.undo();
    EXPECT_EQ(editor.toPlainText(), "ab");
}

TEST_F(RichEditTest, PastedHtmlKeepsOnlyWhatCanBeSaved) {
    editor.setPlainText("ab");
    PlaceCaret(1);
    auto* data = new QMimeData;
    // The bold survives the paste, while the background colour is expected to be dropped.
    data->setHtml("<b style=\"background-color:yellow\">fett</b>");
    QApplication::clipboard()->setMimeData(data);
    editor.Paste();
    EXPECT_EQ(editor.toPlainText(), "afettb");
    EXPECT_TRUE(FormatOf("fett").bold);
    Select("fett");
    QTextCursor inside = editor.textCursor();
    // As in FormatOf, one past the start reads the first character's own format.
    inside.setPosition(inside.selectionStart() + 1);
    EXPECT_FALSE(inside.charFormat().hasProperty(QTextFormat::BackgroundBrush));
}

// Pasted HTML may name any local file as a picture; only a picture the pasted data carries itself (a data:
// URL) reaches the footer, which goes on to the host.
TEST_F(RichEditTest, PastedHtmlReadsNoLocalFile) {
    testing_support::TempDir dir;
    QImage local(4, 4, QImage::Format_RGB32);
    local.fill(Qt::red);
    // A real image exists at this path, so a paste that loaded local files would find a picture
    // there.
    ASSERT_TRUE(local.save(QString::fromStdString(dir.File("local.png")), "PNG"));
    QByteArray carried;
    {
        QBuffer buffer(&carried);
        buffer.open(QIODevice::WriteOnly);
        // A 2x2 PNG encoded in memory becomes the data: URL, the only picture the pasted HTML
        // carries itself.
        QImage(2, 2, QImage::Format_RGB32).save(&buffer, "PNG");
    }
    const QString path = QString::fromStdString(dir.File("local.png"));
    editor.setPlainText("ab");
    PlaceCaret(1);
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<p>1<img src=\"file://%1\">2<img src=\"%1\">3"
                                 "<img src=\"data:image/png;base64,%2\">4</p>")
                      .arg(path, QString::fromLatin1(carried.toBase64())));
    QApplication::clipboard()->setMimeData(data);
    editor.Paste();
    EXPECT_TRUE(editor.toPlainText().startsWith("a1")) << editor.toPlainText().toStdString();
    const std::string saved = editor.RtfText();
    size_t pictures = 0;
    // Counts each "\pict" by searching again from one past the previous hit.
    for (size_t at = saved.find("\\pict"); at != std::string::npos; at = saved.find("\\pict", at + 1))
        ++pictures;
    EXPECT_EQ(pictures, 1u) << saved;
    // The one picture kept is the 2x2 inline image, not the 4x4 local one.
    EXPECT_NE(saved.find("\\picw2\\pich2"), std::string::npos) << saved;
}

// A few hundred bytes of RTF that declare eight metafile pictures of 100000 twips each (over a
// hundred million pixels apiece as full-size images) take a few kilobytes of pictures, shown or not.
TEST_F(RichEditTest, PicturesOfHugeDeclaredSizeTakeLittleMemory) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 8; ++i)
        rtf += "{\\pict\\wmetafile8\\picw" + std::to_string(i + 1) +
               "\\pich1\\picwgoal100000\\pichgoal100000 0100}";
    rtf += "}";
    // Keeps the input as small as the test claims.
    ASSERT_LT(rtf.size(), 600u);
    editor.SetRtfText(rtf);
    QImage shown(editor.size(), QImage::Format_RGB32);
    // Rendered once so any picture data made for drawing exists before memory is measured.
    editor.render(&shown);
    qint64 bytes = 0;
    int pictures = 0;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            ++pictures;
            // Image resources are looked up by the name that the image format carries.
            const QVariant resource = editor.document()->resource(QTextDocument::ImageResource,
                                                                  QUrl(format.toImageFormat().name()));
            bytes +=
                resource.value<QImage>().sizeInBytes() + resource.value<QPixmap>().toImage().sizeInBytes();
        }
    EXPECT_EQ(pictures, 8);
    // The limit is 1 MiB (1 << 20 bytes) for all eight pictures together.
    EXPECT_LT(bytes, 1 << 20);
    // The declared display size is still written back when saving.
    EXPECT_EQ(editor.RtfText().find("\\picwgoal100000\\pichgoal100000") != std::string::npos, true);
}

// --- rich text in and out -----------------------------------------------------------------------

TEST_F(RichEditTest, LoadingReplacesContentAndClearsUndo) {
    editor.setPlainText("old");
    // The typed key gives the document an undo step for the load to clear.
    Key(Qt::Key_A, "a");
    ASSERT_TRUE(editor.document()->isUndoAvailable());
    // Seven bytes of "ignored" precede the RTF and the position is set to 7, so LoadFromStream
    // must read from the stream's current position.
    core::MemoryStream stream(std::string("ignored") + kFormatted);
    stream.SetPosition(7);
    editor.LoadFromStream(stream);
    EXPECT_TRUE(editor.toPlainText().startsWith("plain bold"));
    EXPECT_FALSE(editor.document()->isUndoAvailable());
    EXPECT_FALSE(editor.document()->isModified());
    // The caret goes back to the start of the loaded text.
    EXPECT_EQ(editor.textCursor().position(), 0);
}

TEST_F(RichEditTest, PlainTextLoadsAsText) {
    // Input without an RTF header loads as text. Each CRLF ends a paragraph, and the final one
    // leaves no empty trailing line.
    editor.SetRtfText("Zeile 1\r\nZeile 2\r\n");
    EXPECT_EQ(editor.toPlainText(), "Zeile 1\nZeile 2");
}

// A file saved, loaded and saved again is byte-identical the second time.
TEST_F(RichEditTest, SecondSaveIsByteIdentical) {
    // The inputs include empty text, plain text without an RTF header, and a document ending in
    // empty, formatted paragraphs.
    const std::vector<std::string> inputs = {
        "",
        kFormatted,
        ReadFixture("libreoffice_footer.rtf"),
        R"({\rtf1\b bold at the end\par\par\i\fs40\par})",
        "plain text\r\nwith lines",
    };
    for (const std::string& input : inputs) {
        // The first save may differ from the input; only the second save must equal the first.
        editor.SetRtfText(input);
        const std::string first = editor.RtfText();
        RichEdit other;
        // The editor's font reaches the written RTF as its default size, so the second editor
        // takes the same font.
        other.setFont(editor.font());
        other.SetRtfText(first);
        EXPECT_EQ(other.RtfText(), first) << input;
    }
}

TEST_F(RichEditTest, EditedContentRoundTrips) {
    // The text holds characters that RTF must escape or encode: braces, a backslash, a tab,
    // non-Latin-1 letters and the euro sign.
    editor.setPlainText(QString::fromUtf8("Grüße € {x}\\ Łódź\ttab\nzweite"));
    Select("Grüße");
    editor.SetSelStyle(FontStyle::Bold, true);
    editor.SetSelColor(QColor(1, 2, 3));
    Select("zweite");
    editor.SetSelAlignment(rtf::Alignment::Right);
    editor.SetSelSize(72);
    editor.SetSelProtected(true);
    PlaceCaret(3);
    // Shift+Return at caret 3, which QTextEdit takes as a line break within the paragraph.
    QKeyEvent lineBreak(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier, "\r");
    QApplication::sendEvent(&editor, &lineBreak);

    const std::string first = editor.RtfText();
    RichEdit other;
    other.setFont(editor.font());
    other.SetRtfText(first);
    EXPECT_EQ(other.toPlainText(), editor.toPlainText());
    // The model form of both documents is compared first, then the saved bytes.
    EXPECT_EQ(rtf::FromTextDocument(*other.document()), rtf::FromTextDocument(*editor.document()));
    EXPECT_EQ(other.RtfText(), first);
}

// A long text is laid out as far as the editor shows it; the rest follows from the event loop.
TEST_F(RichEditTest, LoadingLaysOutOnlyWhatIsShown) {
    std::string text = "{\\rtf1 first";
    // 50000 \par make 50001 paragraphs, and the last one holds " last".
    for (int i = 0; i < 50000; ++i) text += "\\par";
    text += " last}";
    editor.resize(300, 200);
    // Shown so the viewport has a real height that limits layout.
    editor.show();
    editor.SetRtfText(text);
    const QTextDocument& document = *editor.document();
    ASSERT_EQ(document.blockCount(), 50001);
    EXPECT_GT(document.firstBlock().layout()->lineCount(), 0);
    // The last block has no lines yet, because layout stops beyond the visible part.
    EXPECT_EQ(document.lastBlock().layout()->lineCount(), 0);
    // The text is complete even where it is not yet laid out.
    EXPECT_EQ(editor.toPlainText().right(4), "last");
}

// Pictures and tables travel through the clipboard's rich text, within the editor and to others.
TEST_F(RichEditTest, CopyAndPasteKeepPicturesAndTables) {
    editor.SetRtfText(ReadFixture("footer_table.rtf"));
    // Selects the whole document, pictures and table included.
    QTextCursor all(editor.document());
    all.select(QTextCursor::Document);
    editor.setTextCursor(all);
    editor.Copy();
    const QByteArray bytes = QApplication::clipboard()->mimeData()->data(RichEdit::kRtfMimeType);
    const std::string copied(bytes.constData(), static_cast<size_t>(bytes.size()));
    // Both kinds of picture and the table cells appear in the copied RTF.
    EXPECT_NE(copied.find("\\pngblip"), std::string::npos);
    EXPECT_NE(copied.find("\\jpegblip"), std::string::npos);
    EXPECT_NE(copied.find("\\cellx"), std::string::npos);

    RichEdit pasted;
    pasted.setFont(editor.font());
    // The fresh editor gets the same widget font and document default font, so the pasted content
    // is described with the same sizes.
    pasted.document()->setDefaultFont(editor.document()->defaultFont());
    // Pastes what Copy put on the clipboard.
    pasted.Paste();
    const std::string shownPasted = shown::Document(*pasted.document());
    EXPECT_NE(shownPasted.find("picture 48x24 of 48x24"), std::string::npos) << shownPasted;
    EXPECT_NE(shownPasted.find("picture 80x40 of 40x20"), std::string::npos) << shownPasted;
    EXPECT_NE(shownPasted.find("table 3x3"), std::string::npos) << shownPasted;
}

TEST_F(RichEditTest, Files) {
    testing_support::TempDir dir;
    editor.SetRtfText(kFormatted);
    // SaveToFile must write exactly what RtfText returns.
    editor.SaveToFile(dir.File("Vorlux.RTF"));
    EXPECT_EQ(dir.Read("Vorlux.RTF"), editor.RtfText());

    RichEdit loaded;
    loaded.LoadFromFile(dir.File("Vorlux.RTF"));
    EXPECT_EQ(loaded.toPlainText(), editor.toPlainText());

    EXPECT_THROW(loaded.LoadFromFile(dir.File("missing.rtf")), core::EFOpenError);
    EXPECT_EQ(loaded.toPlainText(), editor.toPlainText());  // a failed load keeps the content
    // A missing folder is not created; the save throws.
    EXPECT_THROW(editor.SaveToFile(dir.File("no/such/dir/x.rtf")), core::EFCreateError);
}

TEST_F(RichEditTest, ReadOnlyFileIsNotReplaced) {
    testing_support::TempDir dir;
    dir.Write("Vorlux.RTF", "kept");
    std::filesystem::permissions(dir.File("Vorlux.RTF"), std::filesystem::perms::owner_read);
    editor.setPlainText("new text");
    EXPECT_THROW(editor.SaveToFile(dir.File("Vorlux.RTF")), core::EFCreateError);
    EXPECT_EQ(dir.Read("Vorlux.RTF"), "kept");
    // A failed save leaves no temporary file whose name ends in ".tmp".
    EXPECT_FALSE(std::filesystem::exists(dir.File("Vorlux.RTF.tmp")));
}

// The footer's folder is shared: another user may have planted the name of the old temporary file, or the
// footer's own name, as a link to a file of the user's. Neither is followed; the footer keeps its mode.
TEST_F(RichEditTest, SavingFollowsNoPlantedNameAndKeepsTheMode) {
    testing_support::TempDir dir;
    dir.Write("victim", "secret");
    // The planted link points at victim, so writing through it would change victim's content.
    std::filesystem::create_symlink(dir.File("victim"), dir.File("Vorlux.RTF.tmp"));
    dir.Write("Vorlux.RTF", "old");
    // Mode 0600 is set before saving and checked afterwards, to show the save keeps the file's
    // mode.
    ASSERT_EQ(chmod(dir.File("Vorlux.RTF").c_str(), 0600), 0);
    editor.setPlainText("new text");
    editor.SaveToFile(dir.File("Vorlux.RTF"));
    EXPECT_EQ(dir.Read("Vorlux.RTF"), editor.RtfText());
    EXPECT_EQ(dir.Read("victim"), "secret");
    struct stat st {};
    ASSERT_EQ(stat(dir.File("Vorlux.RTF").c_str(), &st), 0);
    // Only the permission bits are compared.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    std::filesystem::create_symlink(dir.File("victim"), dir.File("Linked.RTF"));
    try {
        editor.SaveToFile(dir.File("Linked.RTF"));
        // Reached only if SaveToFile returned without throwing.
        ADD_FAILURE() << "saved through a symbolic link";
    } catch (const core::EFCreateError& e) {
        // The message names the path and the reason.
        EXPECT_EQ(e.Message(),
                  "Cannot create file \"" + dir.File("Linked.RTF") + "\". The name is a symbolic link");
    }
    EXPECT_EQ(dir.Read("victim"), "secret");
    // The link itself is left in place.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("Linked.RTF")));
}

// A save that fails half-way (past a file size limit, as on a full disk) is reported and leaves the old
// footer whole, with no temporary file behind.
TEST_F(RichEditTest, AFailedSaveKeepsTheOldFooter) {
    testing_support::TempDir dir;
    dir.Write("Vorlux.RTF", "old");
    // 400 characters make the RTF larger than the 64-byte limit set below.
    editor.setPlainText(QString(400, u'x'));
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    const sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 64;
    // Only the soft limit drops, to 64 bytes.
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(editor.SaveToFile(dir.File("Vorlux.RTF")), core::EFCreateError);
    // Restored right after the save, since EXPECT_THROW never returns early, so later writes are
    // not limited.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(dir.Read("Vorlux.RTF"), "old");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
    // Only the old file remains in the folder.
    EXPECT_EQ(files, 1);
}

TEST_F(RichEditTest, LineCount) {
    // Empty text counts 0 lines, and "a\n" counts 1, so a trailing empty line is not counted.
    // "\n\nc" counts its two leading empty lines.
    const std::pair<const char*, int> cases[] = {{"", 0}, {"a", 1}, {"a\n", 1}, {"a\nb", 2}, {"\n\nc", 3}};
    for (const auto& [text, lines] : cases) {
        editor.setPlainText(text);
        EXPECT_EQ(editor.LineCount(), lines) << text;
    }
}

// --- selection notification and hiding ----------------------------------------------------------

TEST_F(RichEditTest, SelectionChangeOnMovesOnly) {
    editor.setPlainText("some text");
    int notified = 0;
    // Counts every SelectionChange emission.
    QObject::connect(&editor, &RichEdit::SelectionChange, [&] { ++notified; });
    PlaceCaret(2);
    EXPECT_EQ(notified, 1);
    Select("text");
    EXPECT_EQ(notified, 2);
    editor.SetSelStyle(FontStyle::Bold, true);
    editor.SelAttributes();
    // Changing the selection's format and reading its attributes emit nothing.
    EXPECT_EQ(notified, 2);
}

// Pixels of the palette's highlight colour in a picture of the editor.
int HighlightPixels(RichEdit& editor) {
    QImage image(editor.size(), QImage::Format_RGB32);
    editor.render(&image);
    const QRgb highlight = editor.palette().color(QPalette::Inactive, QPalette::Highlight).rgb();
    // Both the inactive and the active highlight colours are counted, so the result holds in
    // either palette state.
    const QRgb activeHighlight = editor.palette().color(QPalette::Active, QPalette::Highlight).rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == highlight || image.pixel(x, y) == activeHighlight) ++count;
    return count;
}

TEST_F(RichEditTest, SelectionHiddenWithoutFocusUnlessAskedToShowIt) {
    editor.setPlainText("selected words in the editor");
    Select("selected words");
    // Without focus the highlight must stay hidden until SetHideSelection(false).
    ASSERT_FALSE(editor.hasFocus());
    EXPECT_EQ(HighlightPixels(editor), 0);
    editor.SetHideSelection(false);
    const QFontMetrics metrics(editor.font());
    // The highlight covers at least the selected text's width at one line's height.
    EXPECT_GE(HighlightPixels(editor), metrics.horizontalAdvance("selected words") * metrics.height() / 2);
}

// --- links --------------------------------------------------------------------------------------

TEST_F(RichEditTest, DetectsLinksWithoutChangingTheDocument) {
    editor.setPlainText("Info: http://example.com/x und\nwww.example.ch.");
    const std::string before = editor.RtfText();
    editor.SetAutoUrlDetect(true);
    ASSERT_EQ(editor.Links().size(), 2u);
    EXPECT_EQ(editor.Links()[0], (ui::TextSpan{6, 20}));
    EXPECT_EQ(editor.Links()[1], (ui::TextSpan{31, 14}));
    // Links are marked only through extra selections, so the saved RTF is unchanged.
    EXPECT_EQ(editor.RtfText(), before);
    EXPECT_EQ(editor.extraSelections().size(), 2);

    // Ctrl+End moves the caret to the end of the text.
    Key(Qt::Key_End, {}, Qt::ControlModifier);
    Key(Qt::Key_Space, " ");
    // Key code 0 with text types each character as plain text input.
    for (char c : std::string("ftp://a.b")) Key(0, QString(QChar(c)));
    // Typing runs detection again, so the new address counts as a third link.
    EXPECT_EQ(editor.Links().size(), 3u);
    editor.SetAutoUrlDetect(false);
    EXPECT_TRUE(editor.Links().empty());
    EXPECT_TRUE(editor.extraSelections().isEmpty());
}

TEST_F(RichEditTest, ReleasingTheLeftButtonOverALinkReportsIt) {
    editor.setPlainText("Info: http://example.com/x und");
    editor.SetAutoUrlDetect(true);
    editor.show();
    std::vector<std::tuple<int, int, QString>> reported;
    QObject::connect(&editor, &RichEdit::LinkReleased, [&](int cpMin, int cpMax, const QString& text) {
        reported.emplace_back(cpMin, cpMax, text);
    });
    // Presses 2 pixels right of the caret's left edge, on the character that starts at position,
    // halfway down the line.
    auto click = [&](int position) {
        QTextCursor at(editor.document());
        at.setPosition(position);
        const QRect left = editor.cursorRect(at);
        const QPointF point(left.x() + 2, left.center().y());
        QMouseEvent press(QEvent::MouseButtonPress, point, editor.viewport()->mapToGlobal(point),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // Mouse events go to the viewport, where a QTextEdit-based widget receives them.
        QApplication::sendEvent(editor.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, editor.viewport()->mapToGlobal(point),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &release);
    };
    click(10);  // inside the address
    click(2);   // plain text
    click(27);  // "und"
    ASSERT_EQ(reported.size(), 1u);
    // cpMin 6 and cpMax 26 are the address's start and end (6 + 20), reported with its text. The
    // clicks at 2 and at "und" (27) report nothing.
    EXPECT_EQ(reported[0], std::make_tuple(6, 26, QString("http://example.com/x")));
}

}  // namespace
