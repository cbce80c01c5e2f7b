/*
 * Drives a TBxRichToolBar bound to a RichEdit in a shown window, with the editor loaded from a
 * fixed RTF document. The tests check the controls at creation, and how SetRichEditor shows,
 * enables and disconnects the bar. They check that a selection is mirrored into the buttons and
 * boxes without touching the document, and that clicks and box choices change only the selected
 * text. Other groups check that edits are refused on protected text and in read-only editors, that
 * a focused box keeps the editor's selection visible, and that the add-on button opens a form
 * registered by class name.
 */
#include "ui/richtext/rich_toolbar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextBlock>
#include <cmath>
#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/registry.h"
#include "ui/buttons/flat_speed_button.h"

namespace {

using ui::RichEdit;
using ui::TBxRichToolBar;
using ui::TFlatSpeedButton;

// Each word has a format of its own, so a test can select it by its text. Colour 1 is pure red,
// and colour 2 is RGB(1,2,3), which no colour item matches. \fs counts half points, so \fs20 gives
// the 10 that most words show and \fs26 gives 13. "locked" is the only protected text. The last
// three paragraphs are centred, right-aligned after \pard clears the centring, and justified.
const char* const kDocument =
    R"({\rtf1{\fonttbl{\f0 DejaVu Sans;}{\f1 DejaVu Serif;}}{\colortbl ;\red255\green0\blue0;\red1\green2\blue3;})"
    R"(\f0\fs20 plain \b bold\b0  \i italic\i0  \ul under\ulnone  \cf1 red\cf0  \cf2 odd\cf0  \fs26 thirteen)"
    R"(\fs24  \f1 serif\f0  \protect locked\protect0  free\par\qc centred\par\pard\qr right\par\qj justified\par})";

// A window with the toolbar along the top and the editor below, as the function window has them.
class RichToolbarTest : public testing::Test {
  public:
    // One application object serves the whole suite, and it must exist before SetUp creates any
    // widget.
    static void SetUpTestSuite() { gui::EnsureApplication(); }

    // Every test starts from a fresh window. The toolbar and the editor are children of the
    // window, so destroying the fixture deletes them with it. The editor fills the 566-pixel width
    // below the toolbar's kHeight strip. Its 13-pixel font is what PixelFontShowsItsPoints reads
    // back as points. The window is shown so that visibility checks and grabs see real widgets.
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(566, 200);
        toolbar = new TBxRichToolBar(window.get());
        toolbar->move(0, 0);
        editor = new RichEdit(window.get());
        editor->setGeometry(0, TBxRichToolBar::kHeight, 566, 200 - TBxRichToolBar::kHeight);
        QFont tahoma("Tahoma");
        tahoma.setPixelSize(13);
        editor->setFont(tahoma);
        editor->SetRtfText(kDocument);
        window->show();
    }

    // Selects the first occurrence of text in the editor's plain text, with the anchor at its
    // start and the position at its end, and fails the test when the text is absent. Because the
    // position ends at the end of the word, a caret moved back from it lands inside the word,
    // which the ProtectedCaret case relies on.
    void Select(const QString& text) {
        const int at = editor->toPlainText().indexOf(text);
        ASSERT_GE(at, 0) << text.toStdString();
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(at);
        cursor.setPosition(at + static_cast<int>(text.size()), QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }

    // Sends a left press and then a release at the button's centre, both synchronously, so the
    // click takes effect before this returns and no event loop is needed. The release reports no
    // button held, as a real release would.
    void Click(TFlatSpeedButton* button) {
        const QPointF center = QRectF(button->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, center, button->mapToGlobal(center), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, center, button->mapToGlobal(center), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &release);
    }

    // Owns the window. The toolbar and editor below are raw pointers to its children, and the
    // tests that delete them early set them to null.
    std::unique_ptr<QWidget> window;
    TBxRichToolBar* toolbar = nullptr;
    RichEdit* editor = nullptr;
};

// --- creation and binding -----------------------------------------------------------------------

TEST_F(RichToolbarTest, CreatedHiddenAndDisabledWithTheDesignedGeometry) {
    EXPECT_FALSE(toolbar->isVisibleTo(window.get()));
    // No font item is chosen until an editor is bound, while the colour box starts on its black
    // item.
    EXPECT_EQ(toolbar->FontName->currentIndex(), -1);
    EXPECT_EQ(toolbar->FontColorButton->currentText(), "Schwarz");
    EXPECT_EQ(toolbar->height(), TBxRichToolBar::kHeight);
    struct Expected {
        const char* name;
        int left, width;
        const char* hint;
    };
    // The left edge, width and tooltip expected for each named child. The eleven buttons are 25
    // wide and sit side by side, so the colour box starts at 11 × 25 = 275, the font box at 275 +
    // 68 = 343 and the size box at 343 + 95 = 438. The font and size boxes have no tooltip.
    const Expected controls[] = {
        {"scut", 0, 25, "Ausschneiden"},
        {"scopy", 25, 25, "Kopieren"},
        {"spaste", 50, 25, "Einfügen"},
        {"sbold", 75, 25, "Text fett"},
        {"sitalic", 100, 25, "Text kursiv"},
        {"sunderline", 125, 25, "Text unterstrichen"},
        {"sl", 150, 25, "Linksbündig ausrichten"},
        {"sc", 175, 25, "Zentriert ausrichten"},
        {"sr", 200, 25, "Rechts ausrichten"},
        {"sBullet", 225, 25, "Einfache Tabelle oder Bild einfügen"},
        {"sundo", 250, 25, "Rückgängig"},
        {"FontColorButton", 275, 68, "Textfarbe"},
        {"FontName", 343, 95, ""},
        {"FontSizes", 438, 40, ""},
    };
    for (const Expected& c : controls) {
        auto* child = toolbar->findChild<QWidget*>(c.name);
        ASSERT_NE(child, nullptr) << c.name;
        EXPECT_EQ(child->geometry(), QRect(c.left, 0, c.width, TBxRichToolBar::kButtonHeight)) << c.name;
        // Each control may grow to 1.2 times its designed width, rounded: 25 gives 30, 68 gives
        // 81.6 and so 82, 95 gives 114, and 40 gives 48.
        EXPECT_EQ(child->maximumWidth(), static_cast<int>(std::lround(c.width * 1.2))) << c.name;
        EXPECT_FALSE(child->isEnabled()) << c.name;
        EXPECT_EQ(child->toolTip(), QString::fromUtf8(c.hint)) << c.name;
    }
    // None of the three boxes may take focus from the Tab key, so tabbing never stops on them.
    for (QWidget* box : {static_cast<QWidget*>(toolbar->FontColorButton),
                         static_cast<QWidget*>(toolbar->FontName), static_cast<QWidget*>(toolbar->FontSizes)})
        EXPECT_FALSE(box->focusPolicy() & Qt::TabFocus) << box->objectName().toStdString();
}

TEST_F(RichToolbarTest, BindingShowsAndEnablesUnbindingHidesAndDisables) {
    // Binding also exposes the editor through the RichEditor property, not only through the
    // accessor.
    toolbar->SetRichEditor(editor);
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_TRUE(toolbar->sbold->isEnabled());
    EXPECT_TRUE(toolbar->FontSizes->isEnabled());
    EXPECT_EQ(toolbar->property("RichEditor").value<RichEdit*>(), editor);

    toolbar->SetRichEditor(nullptr);
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_FALSE(toolbar->sbold->isEnabled());
    EXPECT_FALSE(toolbar->FontSizes->isEnabled());
    // A bold word would put sbold down if the toolbar still listened to the unbound editor.
    Select("bold");
    EXPECT_FALSE(toolbar->sbold->Down());  // no longer follows the editor
}

// The toolbar has to notice the editor's deletion by itself. The accessor must turn null and the
// bar must hide, and an action handler called afterwards must find no editor rather than reach the
// deleted one.
TEST_F(RichToolbarTest, DestroyingTheEditorUnbinds) {
    toolbar->SetRichEditor(editor);
    delete editor;
    editor = nullptr;
    EXPECT_EQ(toolbar->RichEditor(), nullptr);
    EXPECT_FALSE(toolbar->isVisible());
    toolbar->sboldClick();  // nothing bound: nothing happens
}

// Rebinding to a second editor must drop the connection to the first, so a bold selection in the
// first leaves sbold up. Binding the first editor again reads its current selection at once, so
// sbold goes down without any new selection.
TEST_F(RichToolbarTest, RebindingLeavesNoHandlerOnTheOldEditor) {
    toolbar->SetRichEditor(editor);
    RichEdit other(window.get());
    other.setPlainText("other");
    toolbar->SetRichEditor(&other);
    Select("bold");
    EXPECT_FALSE(toolbar->sbold->Down());
    toolbar->SetRichEditor(editor);
    EXPECT_TRUE(toolbar->sbold->Down());
}

TEST_F(RichToolbarTest, DestroyingTheToolbarLeavesTheEditorWorking) {
    toolbar->SetRichEditor(editor);
    delete toolbar;
    toolbar = nullptr;
    Select("bold");  // would reach a destroyed toolbar if a handler had stayed behind
    Select("italic");
    // The editor still tracks its own selection attributes with no toolbar present.
    EXPECT_TRUE(editor->SelAttributes().italic);
}

// --- the selection into the controls -----------------------------------------------------------

struct ShownCase {
    // One word of the document and what the controls must show once it is selected: the three
    // toggles, the size text and whether it matches a list item, the font and colour item names,
    // and the alignment button that must be down.
    const char* word;
    bool bold, italic, underline;
    const char* sizeText;
    // False for a size the list lacks, such as 13 from \fs26, where the box shows the text with no
    // item chosen.
    bool sizeItemSelected;
    const char* font;   // "" when no item is expected
    const char* color;  // name of the colour item, "" when none fits
    // Object name of the only alignment button expected down; the other two must be up.
    const char* downAlignment;
};

class RichToolbarShows : public RichToolbarTest, public testing::WithParamInterface<ShownCase> {};

TEST_P(RichToolbarShows, SelectionFormattingWithoutChangingTheDocument) {
    const ShownCase& c = GetParam();
    toolbar->SetRichEditor(editor);
    // The undo count and the RTF are taken before any selection, so the test can show that
    // updating the controls wrote nothing into the document, neither as an edit nor as an undo
    // step.
    const int undoSteps = editor->document()->availableUndoSteps();
    const std::string before = editor->RtfText();
    Select("free");  // a plain start, so the colour box shows black
    Select(c.word);

    EXPECT_EQ(toolbar->sbold->Down(), c.bold);
    EXPECT_EQ(toolbar->sitalic->Down(), c.italic);
    EXPECT_EQ(toolbar->sunderline->Down(), c.underline);
    EXPECT_EQ(toolbar->FontSizes->currentText(), c.sizeText);
    EXPECT_EQ(toolbar->FontSizes->currentIndex() >= 0, c.sizeItemSelected);
    // CurrentSize reports the number the box shows, so "13" reads back as 13 even with no list
    // item selected.
    EXPECT_EQ(toolbar->CurrentSize(), QString(c.sizeText).toInt());
    if (*c.font) {
        // The font box cannot show a font the system lacks, so the case is skipped rather than
        // failed.
        if (toolbar->FontName->IndexOfFont(c.font) < 0) GTEST_SKIP() << c.font << " is not installed";
        EXPECT_EQ(toolbar->FontName->currentText(), c.font);
    }
    if (*c.color) {
        EXPECT_EQ(toolbar->FontColorButton->currentText(), QString::fromUtf8(c.color));
    }
    // The plain words expect left because nothing is aligned before the centred paragraph.
    for (TFlatSpeedButton* b : {toolbar->sl, toolbar->sc, toolbar->sr})
        EXPECT_EQ(b->Down(), b->objectName() == c.downAlignment) << b->objectName().toStdString();

    EXPECT_EQ(editor->document()->availableUndoSteps(), undoSteps);
    EXPECT_EQ(editor->RtfText(), before);
    // The toolbar must have left its Updating state once the selection has been shown.
    EXPECT_FALSE(toolbar->Updating());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RichToolbarShows, testing::Values(
    ShownCase{"plain",    false, false, false, "10", true,  "DejaVu Sans",  "Schwarz", "sl"},
    ShownCase{"bold",     true,  false, false, "10", true,  "DejaVu Sans",  "Schwarz", "sl"},
    ShownCase{"italic",   false, true,  false, "10", true,  "",             "",        "sl"},
    ShownCase{"under",    false, false, true,  "10", true,  "",             "",        "sl"},
    ShownCase{"red",      false, false, false, "10", true,  "",             "Rot",     "sl"},
    ShownCase{"thirteen", false, false, false, "13", false, "",             "",        "sl"},
    ShownCase{"serif",    false, false, false, "12", true,  "DejaVu Serif", "",        "sl"},
    ShownCase{"centred",  false, false, false, "12", true,  "",             "",        "sc"},
    ShownCase{"right",    false, false, false, "12", true,  "",             "",        "sr"}),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.word); });
// clang-format on

TEST_F(RichToolbarTest, ColourWithoutItemAndJustifiedParagraphLeaveTheControlsAsTheyWere) {
    toolbar->SetRichEditor(editor);
    // Selecting red first puts the colour box on "Rot". RGB(1,2,3) has no item, so it must neither
    // move the box to black nor clear it.
    Select("red");
    Select("odd");  // RGB(1,2,3) has no item: the box keeps "Rot"
    EXPECT_EQ(toolbar->FontColorButton->currentText(), "Rot");
    // Centred text puts sc down first. Justified text has no button of its own and must leave sc
    // down.
    Select("centred");
    Select("justified");  // justified changes no alignment button
    EXPECT_TRUE(toolbar->sc->Down());
}

// The typed text carries the editor's 13-pixel font, a size given in pixels rather than points,
// and the box must still show a point size, 10.
TEST_F(RichToolbarTest, PixelFontShowsItsPoints) {
    editor->setPlainText("typed");
    toolbar->SetRichEditor(editor);
    EXPECT_EQ(toolbar->FontSizes->currentText(), "10");
}

// --- the controls into the selection ------------------------------------------------------------

struct ApplyCase {
    const char* name;
    // Works a control through the fixture, either by a click or by setting a box and emitting its
    // activated signal.
    std::function<void(RichToolbarTest&)> act;
    // Judges the attributes of the reselected word, or the editor itself for alignment, which
    // belongs to the paragraph.
    std::function<bool(const rtf::CharFormat&, const RichEdit&)> check;
};

// In SizeFromList no activated signal is needed, because setting the size box's index alone
// applies it; item 5 stands for 14 points.
class RichToolbarApplies : public RichToolbarTest, public testing::WithParamInterface<ApplyCase> {};

// Each control acts on "free" alone: the word is selected before acting and again before the
// check. "plain" lies outside the selection and must keep its size of 10 and stay unbolded.
TEST_P(RichToolbarApplies, ControlChangesTheSelection) {
    toolbar->SetRichEditor(editor);
    Select("free");
    GetParam().act(*this);
    Select("free");
    EXPECT_TRUE(GetParam().check(editor->SelAttributes(), *editor));
    Select("plain");
    EXPECT_EQ(editor->SelAttributes().Points(), 10);  // text outside the selection keeps its format
    EXPECT_FALSE(editor->SelAttributes().bold);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RichToolbarApplies, testing::Values(
    ApplyCase{"Bold", [](RichToolbarTest& t) { t.Click(t.toolbar->sbold); },
              [](const rtf::CharFormat& a, const RichEdit&) { return a.bold; }},
    ApplyCase{"Italic", [](RichToolbarTest& t) { t.Click(t.toolbar->sitalic); },
              [](const rtf::CharFormat& a, const RichEdit&) { return a.italic; }},
    ApplyCase{"Underline", [](RichToolbarTest& t) { t.Click(t.toolbar->sunderline); },
              [](const rtf::CharFormat& a, const RichEdit&) { return a.underline; }},
    ApplyCase{"BoldTwiceIsOff", [](RichToolbarTest& t) { t.Click(t.toolbar->sbold); t.Click(t.toolbar->sbold); },
              [](const rtf::CharFormat& a, const RichEdit&) { return !a.bold; }},
    ApplyCase{"Centre", [](RichToolbarTest& t) { t.Click(t.toolbar->sc); },
              [](const rtf::CharFormat&, const RichEdit& e) { return e.SelAlignment() == rtf::Alignment::Center; }},
    ApplyCase{"Right", [](RichToolbarTest& t) { t.Click(t.toolbar->sr); },
              [](const rtf::CharFormat&, const RichEdit& e) { return e.SelAlignment() == rtf::Alignment::Right; }},
    ApplyCase{"Colour", [](RichToolbarTest& t) {
                  // activated is emitted by hand because Qt raises it only for a user's choice,
                  // not for setCurrentIndex; the index is set first, as such a choice would.
                  // Colours compare as 0xRRGGBB, so blue must come out as 0x0000FF and not
                  // automatic.
                  const int blue = t.toolbar->FontColorButton->IndexOfColor(QColor(0, 0, 255));
                  t.toolbar->FontColorButton->setCurrentIndex(blue);
                  emit t.toolbar->FontColorButton->activated(blue); },
              [](const rtf::CharFormat& a, const RichEdit&) { return !a.autoColor && a.color == 0x0000FFu; }},
    ApplyCase{"FontName", [](RichToolbarTest& t) {
                  // Looked up by name, so the index depends on the fonts installed.
                  const int serif = t.toolbar->FontName->IndexOfFont("DejaVu Serif");
                  t.toolbar->FontName->setCurrentIndex(serif);
                  emit t.toolbar->FontName->activated(serif); },
              [](const rtf::CharFormat& a, const RichEdit&) { return a.fontName == "DejaVu Serif"; }},
    ApplyCase{"SizeFromList", [](RichToolbarTest& t) { t.toolbar->FontSizes->setCurrentIndex(5); },
              [](const rtf::CharFormat& a, const RichEdit&) { return a.Points() == 14; }}),
    [](const testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(RichToolbarTest, AlignmentButtonsFollowTheClick) {
    // The alignment buttons act as a group: putting one down lifts the one that was down, and the
    // paragraph follows the last click.
    toolbar->SetRichEditor(editor);
    Select("free");
    Click(toolbar->sr);
    EXPECT_TRUE(toolbar->sr->Down());
    EXPECT_FALSE(toolbar->sl->Down());
    Click(toolbar->sl);
    EXPECT_TRUE(toolbar->sl->Down());
    EXPECT_FALSE(toolbar->sr->Down());
    EXPECT_EQ(editor->SelAlignment(), rtf::Alignment::Left);
}

// The alignment buttons may all be up, so a click on the one already down lifts it; the paragraph keeps its
// alignment, and the button must show it down again, on the screen too.
TEST_F(RichToolbarTest, ClickOnTheAlignmentAlreadyDownKeepsItShownDown) {
    toolbar->SetRichEditor(editor);
    // Each button is clicked twice. The second click on a button already down would lift it, and
    // the toolbar must put it back down. The loop ends with sc, hence Center.
    for (TFlatSpeedButton* button : {toolbar->sr, toolbar->sl, toolbar->sc}) {
        Click(button);
        ASSERT_TRUE(button->Down());
        // The down face is grabbed for comparison after the second click, so a button whose Down
        // flag is restored but whose face is not still fails.
        const QImage shownDown = button->grab().toImage();
        Click(button);
        EXPECT_TRUE(button->Down()) << button->objectName().toStdString();
        EXPECT_EQ(button->grab().toImage(), shownDown) << button->objectName().toStdString();
    }
    EXPECT_EQ(editor->SelAlignment(), rtf::Alignment::Center);
}

struct SizeCase {
    // Text typed into the size box's editor.
    const char* typed;
    // Point size the selection must end up with.
    int applied;
};

class RichToolbarSizes : public RichToolbarTest, public testing::WithParamInterface<SizeCase> {};

// setEditText alone applies the typed size. Numbers clamp to 5 through 72, and unreadable text
// gives 8: "100" gives 72, "-4" gives 5, "abc" or "" give 8, and " 72 " gives 72 since the spaces
// are ignored. "99999999999" is too large for an int, counts as unreadable and gives 8, not 72.
TEST_P(RichToolbarSizes, TypedSizesAreClamped) {
    toolbar->SetRichEditor(editor);
    Select("free");
    toolbar->FontSizes->setEditText(GetParam().typed);
    EXPECT_EQ(toolbar->CurrentSize(), GetParam().applied);
    EXPECT_EQ(editor->SelAttributes().Points(), GetParam().applied);
}

INSTANTIATE_TEST_SUITE_P(Cases, RichToolbarSizes,
                         testing::Values(SizeCase{"100", 72}, SizeCase{"3", 5}, SizeCase{"abc", 8},
                                         SizeCase{"", 8}, SizeCase{"13", 13}, SizeCase{" 72 ", 72},
                                         SizeCase{"-4", 5}, SizeCase{"99999999999", 8}));

// --- protected text and read-only editors -------------------------------------------------------

struct BlockedCase {
    const char* name;
    // An edit tried through the toolbar, by a click, by an activated signal with a fixed index, or
    // by typed size text.
    std::function<void(RichToolbarTest&)> act;
};

// Where the edit is tried: on a selection of protected text, at a bare caret inside it, or
// anywhere in a read-only editor.
enum class Where { ProtectedSelection, ProtectedCaret, ReadOnly };

// Gives the name part for each Where. ReadOnly leaves the switch by break and is named after it,
// so every value yields a name.
std::string WhereName(Where where) {
    switch (where) {
        case Where::ProtectedSelection:
            return "ProtectedSelection";
        case Where::ProtectedCaret:
            return "ProtectedCaret";
        case Where::ReadOnly:
            break;
    }
    return "ReadOnly";
}

class RichToolbarBlocked : public RichToolbarTest,
                           public testing::WithParamInterface<std::tuple<BlockedCase, Where>> {};

// Sets up the blocked place and records the RTF, the attributes at the selection or caret, and a
// clipboard text. It then performs the action and requires all three to be unchanged.
TEST_P(RichToolbarBlocked, ActionsDoNothing) {
    const auto& [c, where] = GetParam();
    toolbar->SetRichEditor(editor);
    Select("plain");
    editor->SetSelStyle(ui::FontStyle::Italic, true);  // something to undo
    if (where == Where::ReadOnly) {
        editor->SetReadOnly(true);
        Select("free");
    } else {
        Select("locked");
        // After Select, the position stands at the end of "locked", so two back is between its
        // fourth and fifth letters. setPosition without KeepAnchor drops the selection, leaving a
        // bare caret.
        if (where == Where::ProtectedCaret) {
            QTextCursor caret = editor->textCursor();
            caret.setPosition(caret.position() - 2);  // inside "locked"
            editor->setTextCursor(caret);
        }
    }
    // A known clipboard text shows whether Cut copied anything or Paste would have inserted it.
    QApplication::clipboard()->setText("clip");
    const std::string before = editor->RtfText();
    const rtf::CharFormat typing = editor->SelAttributes();  // at a caret: what would be typed next
    c.act(*this);
    // Undo is covered here too: had it run, it would have taken back the italic set above and
    // changed the RTF.
    EXPECT_EQ(editor->RtfText(), before);
    EXPECT_EQ(editor->SelAttributes(), typing);
    EXPECT_EQ(QApplication::clipboard()->text(), "clip");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RichToolbarBlocked, testing::Combine(testing::Values(
    BlockedCase{"Cut", [](RichToolbarTest& t) { t.Click(t.toolbar->scut); }},
    BlockedCase{"Paste", [](RichToolbarTest& t) { t.Click(t.toolbar->spaste); }},
    BlockedCase{"Bold", [](RichToolbarTest& t) { t.Click(t.toolbar->sbold); }},
    BlockedCase{"Italic", [](RichToolbarTest& t) { t.Click(t.toolbar->sitalic); }},
    BlockedCase{"Underline", [](RichToolbarTest& t) { t.Click(t.toolbar->sunderline); }},
    BlockedCase{"Centre", [](RichToolbarTest& t) { t.Click(t.toolbar->sc); }},
    BlockedCase{"Undo", [](RichToolbarTest& t) { t.Click(t.toolbar->sundo); }},
    BlockedCase{"Colour", [](RichToolbarTest& t) { emit t.toolbar->FontColorButton->activated(9); }},
    BlockedCase{"FontName", [](RichToolbarTest& t) { emit t.toolbar->FontName->activated(0); }},
    BlockedCase{"Size", [](RichToolbarTest& t) { t.toolbar->FontSizes->setEditText("36"); }}),
    testing::Values(Where::ProtectedSelection, Where::ProtectedCaret, Where::ReadOnly)),
    [](const testing::TestParamInfo<std::tuple<BlockedCase, Where>>& info) {
        // Test names join the action and the place, for example CutProtectedSelection; Combine
        // yields ten actions × three places = 30 tests.
        return std::string(std::get<0>(info.param).name) + WhereName(std::get<1>(info.param));
    });
// clang-format on

TEST_F(RichToolbarTest, BlockedToggleShowsTheTextAgain) {
    toolbar->SetRichEditor(editor);
    Select("locked");
    // The click puts sbold down before the refused edit is known. The toolbar must then show the
    // selected text's real state again, which is not bold.
    Click(toolbar->sbold);
    EXPECT_FALSE(toolbar->sbold->Down());
}

// Copy changes nothing in the document, so neither protection nor read-only mode stops it. The
// clipboard is cleared first, so the word found there must come from the click.
TEST_F(RichToolbarTest, CopyWorksWhenBlocked) {
    toolbar->SetRichEditor(editor);
    Select("locked");
    QApplication::clipboard()->clear();
    Click(toolbar->scopy);
    EXPECT_EQ(QApplication::clipboard()->text(), "locked");
    editor->SetReadOnly(true);
    Select("free");
    Click(toolbar->scopy);
    EXPECT_EQ(QApplication::clipboard()->text(), "free");
}

// Cut removes "free" and puts it on the clipboard, and paste brings it back. Undo then takes back
// the paste only, leaving the cut in place.
TEST_F(RichToolbarTest, ClipboardAndUndoWhenFree) {
    toolbar->SetRichEditor(editor);
    Select("free");
    Click(toolbar->scut);
    EXPECT_EQ(QApplication::clipboard()->text(), "free");
    EXPECT_FALSE(editor->toPlainText().contains("free"));
    Click(toolbar->spaste);
    EXPECT_TRUE(editor->toPlainText().contains("free"));
    Click(toolbar->sundo);
    EXPECT_FALSE(editor->toPlainText().contains("free"));
}

// --- the boxes and the editor's selection -------------------------------------------------------

TEST_F(RichToolbarTest, BoxesKeepTheSelectionVisibleWhileFocused) {
    toolbar->SetRichEditor(editor);
    Select("bold");
    // For each box, focus in must show the editor's selection and focus out must hide it again;
    // the size box is reached through its line edit.
    for (QWidget* box :
         {static_cast<QWidget*>(toolbar->FontColorButton), static_cast<QWidget*>(toolbar->FontName),
          static_cast<QWidget*>(toolbar->FontSizes->lineEdit())}) {
        // The focus events go straight to the widget, so no real focus change or window activation
        // is needed.
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(box, &in);
        EXPECT_FALSE(editor->HideSelection()) << box->objectName().toStdString();
        EXPECT_TRUE(editor->SelectionShown());
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(box, &out);
        EXPECT_TRUE(editor->HideSelection());
    }
}

// --- the add-on button --------------------------------------------------------------------------

class AddonBase : public QWidget {
    Q_OBJECT
};

// Add-on form used by the tests. Its RichEditor property is where the opened form receives the
// bound editor. The invokable constructor lets a meta-object create it, and created counts the
// instances made.
class Addon : public AddonBase {
    Q_OBJECT
    Q_PROPERTY(QObject* RichEditor MEMBER editor)

  public:
    Q_INVOKABLE Addon() { ++created; }
    QObject* editor = nullptr;
    static inline int created = 0;
};

TEST_F(RichToolbarTest, AddonButtonWithoutRegisteredFormDoesNothing) {
    toolbar->SetRichEditor(editor);
    // With no class registered, clicking sBullet must open no top-level window.
    const int windows = static_cast<int>(QApplication::topLevelWidgets().size());
    Click(toolbar->sBullet);
    EXPECT_EQ(static_cast<int>(QApplication::topLevelWidgets().size()), windows);

    gui::RegisterClass("TFSimpleRTFAddonClass", &Addon::staticMetaObject);  // but no known base class
    Addon::created = 0;
    Click(toolbar->sBullet);
    EXPECT_EQ(Addon::created, 0);
    // Unregistered again so later tests start without the class.
    gui::UnregisterClass("TFSimpleRTFAddonClass");
}

// With both class names registered, one click must create exactly one form and show it. The form
// must carry the bound editor in its RichEditor property, with its top-left at the global point
// just below the button's bottom-left corner.
TEST_F(RichToolbarTest, AddonButtonOpensTheRegisteredFormBelowItself) {
    toolbar->SetRichEditor(editor);
    gui::RegisterClass("TFCalcBasisClass", &AddonBase::staticMetaObject);
    gui::RegisterClass("TFSimpleRTFAddonClass", &Addon::staticMetaObject);
    Addon::created = 0;
    Click(toolbar->sBullet);
    // The registrations are removed before the ASSERTs, which return early on failure and would
    // otherwise leave them in place for later tests.
    gui::UnregisterClass("TFSimpleRTFAddonClass");
    gui::UnregisterClass("TFCalcBasisClass");
    ASSERT_EQ(Addon::created, 1);
    Addon* form = nullptr;
    // The form is a top-level widget, so it is found among those by its type.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<Addon*>(w)) form = a;
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->editor, editor);
    EXPECT_EQ(form->pos(), toolbar->sBullet->mapToGlobal(QPoint(0, toolbar->sBullet->height())));
    // Closed so it does not stay shown after the test.
    form->close();
}

// --- what the user sees -------------------------------------------------------------------------

TEST_F(RichToolbarTest, Screenshot) {
    toolbar->SetRichEditor(editor);
    Select("bold");
    // Keeps the selection drawn, so the saved picture shows the selected bold word.
    editor->SetHideSelection(false);
    // A white RGB32 canvas the size of the window; render paints the window and its children into
    // it.
    QImage image(window->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    window->render(&image);
    // The image is saved into the directory named by the environment variable, or into the working
    // directory when that variable is unset or empty.
    const QString path = QString::fromLocal8Bit(qgetenv("VORLUX_BUILD_DIR"));
    image.save((path.isEmpty() ? QString(".") : path) + "/rich_toolbar.png");

    // Every button shows its glyph: dark pixels inside its face.
    for (TFlatSpeedButton* b :
         {toolbar->scut, toolbar->scopy, toolbar->spaste, toolbar->sbold, toolbar->sitalic,
          toolbar->sunderline, toolbar->sl, toolbar->sc, toolbar->sr, toolbar->sBullet, toolbar->sundo}) {
        int dark = 0;
        // The toolbar sits at the window's origin, so a child's geometry moved by the toolbar's
        // position is its place in the image.
        const QRect r = b->geometry().translated(toolbar->pos());
        // Only the inner face is scanned, from two pixels in at the top and left to two short of
        // the bottom and right, so the frame does not count. A glyph needs more than 5 pixels with
        // a gray level below 100.
        for (int y = r.top() + 2; y < r.bottom() - 1; ++y)
            for (int x = r.left() + 2; x < r.right() - 1; ++x)
                if (qGray(image.pixel(x, y)) < 100) ++dark;
        EXPECT_GT(dark, 5) << b->objectName().toStdString();
    }
    // The pressed bold button looks different from the released italic one.
    const QRect bold = toolbar->sbold->geometry();
    const QRect italic = toolbar->sitalic->geometry();
    // Compares the same inner corner of both faces, where a pressed face must differ from a raised
    // one.
    EXPECT_NE(image.pixel(bold.left() + 2, bold.top() + 2), image.pixel(italic.left() + 2, italic.top() + 2));
}

}  // namespace

#include "rich_toolbar_test.moc"
