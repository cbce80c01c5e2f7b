// The edit family as a user meets it: keys typed into the edits, leaving them, the error hint, the
// pick-list and the calculator. Keys are sent as the window system delivers them (a key event with its
// text), so the two phases of each edit run as they do on screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "gridcontrol/calculator/custom_calculator.h"
#include "gridcontrol/editors/error_hint.h"
#include "gridcontrol/editors/ti_custom_edit.h"
#include "gridcontrol/editors/ti_float_edit.h"
#include "gridcontrol/editors/ti_inplace_combo_edit.h"
#include "gridcontrol/editors/ti_inplace_float_edit.h"
#include "gridcontrol/editors/ti_inplace_grid_edit.h"
#include "gridcontrol/editors/ti_inplace_second_edit.h"
#include "gridcontrol/popups/message_window.h"
#include "numbers/number_format.h"
#include "numbers/number_settings.h"
#include "platform/gui/application.h"

namespace {

using gridcontrol::TI_InplaceComboEdit;
using gridcontrol::TI_InplaceFloatEdit;

// sendEvent is synchronous, so both events are handled before this returns and the caller can
// check the edit right away.
void Key(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &release);
}

// Maps a typed character to the key a keyboard would report: letters to Key_A onward, digits to
// Key_0 onward, a few signs to their own keys. Characters above 127, such as "ü", and other signs
// give Key_unknown, so they reach the edit only through their text.
int QtKeyOf(QChar c) {
    if (c.unicode() > 127) return Qt::Key_unknown;
    if (c.isLetter()) return Qt::Key_A + (c.toUpper().unicode() - 'A');
    if (c.isDigit()) return Qt::Key_0 + (c.unicode() - '0');
    switch (c.unicode()) {
        case ',':
            return Qt::Key_Comma;
        case '-':
            return Qt::Key_Minus;
        case '*':
            return Qt::Key_Asterisk;
        case '/':
            return Qt::Key_Slash;
        case '+':
            return Qt::Key_Plus;
        case '=':
            return Qt::Key_Equal;
        case ' ':
            return Qt::Key_Space;
        default:
            return Qt::Key_unknown;
    }
}

// Each character becomes one press and release that carries its own text.
void Type(QWidget* w, const QString& text) {
    for (QChar c : text) Key(w, QtKeyOf(c), Qt::NoModifier, QString(c));
}

void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Number settings are reset before each test, so texts such as "12,50" don't depend on an earlier
// test. The shared error hint is hidden after each test so it never carries over.
class EditFamily : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { gui::EnsureApplication(); }
    void SetUp() override { numbers::ResetSettings(numbers::NumberSettings{}); }
    void TearDown() override {
        gridcontrol::error_hint::Hide();
        Settle();
    }
};

// The grid's pick-list editor of a column with a button: list-only.
struct UnitCell {
    QWidget form;
    TI_InplaceComboEdit* edit = new TI_InplaceComboEdit(&form);
    int accepted = 0;
    // editable=false makes the pick list list-only. Each acceptance the edit reports through
    // Link.ComboAccepted is counted.
    UnitCell(const QStringList& items, bool editable) {
        form.resize(300, 200);
        edit->setGeometry(10, 10, 120, 18);
        edit->SetItems(items);
        edit->SetEditable(editable);
        edit->Link.ComboAccepted = [this] { ++accepted; };
        form.show();
    }
};

// In a list-only pick list, a letter picks the first item that contains it, so "x" finds "Box".
// Backspace changes nothing, and a letter found in no item opens the list and keeps the text.
TEST_F(EditFamily, ListOnlyPickListChoosesByContainedLetterAndDropsBackspace) {
    UnitCell cell({"Box", "Stück", "m"}, false);
    Type(cell.edit, "x");
    EXPECT_EQ(cell.edit->text(), "Box");
    EXPECT_EQ(cell.edit->ItemIndex(), 0);
    EXPECT_FALSE(cell.edit->IsDroppedDown());
    Key(cell.edit, Qt::Key_Backspace, Qt::NoModifier, "\b");
    EXPECT_EQ(cell.edit->text(), "Box");
    Type(cell.edit, "q");  // a letter that finds nothing opens the list
    EXPECT_TRUE(cell.edit->IsDroppedDown());
    EXPECT_EQ(cell.edit->text(), "Box");
}

// Each further "s" moves to the next item that contains an s, skipping "m", and wraps from the
// last match back to the first.
TEST_F(EditFamily, RepeatedLettersCycleThroughTheMatchingItems) {
    UnitCell cell({"Stück", "m", "Satz", "Std"}, false);
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        Type(cell.edit, "s");
        seen << cell.edit->text();
    }
    EXPECT_EQ(seen, (QStringList{"Stück", "Satz", "Std", "Stück"}));
}

// In an editable list, text that matches no item stays as typed. From the third character a prefix
// match, ignoring case, completes "stü" to "Stück" and selects the added "ck", which the next key
// replaces.
TEST_F(EditFamily, EditablePickListTypesFreelyAndCompletesFromTheThirdCharacter) {
    UnitCell cell({"Box", "Stück", "m"}, true);
    Type(cell.edit, "Stk");
    EXPECT_EQ(cell.edit->text(), "Stk");
    EXPECT_FALSE(cell.edit->IsDroppedDown());
    cell.edit->clear();
    Type(cell.edit, "stü");
    EXPECT_EQ(cell.edit->text(), "Stück");
    EXPECT_EQ(cell.edit->selectedText(), "ck");
    Type(cell.edit, "q");  // types over the completed part, and opens nothing
    EXPECT_EQ(cell.edit->text(), "Stüq");
    EXPECT_FALSE(cell.edit->IsDroppedDown());
}

// Down and Up step one item at a time and stop at the ends: from "Stück", Down, Down, Up, Up, Up
// gives m, m, Stück, Box, Box. Escape restores the text and index given to SetLastAccepted and
// selects the text. None of this counts as an acceptance.
TEST_F(EditFamily, PickListKeysWithTheListClosed) {
    UnitCell cell({"Box", "Stück", "m"}, false);
    cell.edit->setText("Stück");
    cell.edit->SetLastAccepted("Stück", 1);
    Key(cell.edit, Qt::Key_Down);
    EXPECT_EQ(cell.edit->text(), "m");
    Key(cell.edit, Qt::Key_Down);  // not past the last item
    EXPECT_EQ(cell.edit->text(), "m");
    Key(cell.edit, Qt::Key_Up);
    Key(cell.edit, Qt::Key_Up);
    Key(cell.edit, Qt::Key_Up);
    EXPECT_EQ(cell.edit->text(), "Box");
    Key(cell.edit, Qt::Key_Escape, Qt::NoModifier, "\x1b");  // back to the last accepted choice
    EXPECT_EQ(cell.edit->text(), "Stück");
    EXPECT_EQ(cell.edit->ItemIndex(), 1);
    EXPECT_EQ(cell.edit->selectedText(), "Stück");
    Key(cell.edit, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(cell.edit->IsDroppedDown());
    EXPECT_EQ(cell.accepted, 0);
}

// With the list open, Down moves the list row and copies that row into the text. Escape closes the
// list without accepting, and Return accepts the current row and reports it at once.
TEST_F(EditFamily, PickListKeysWithTheListOpen) {
    UnitCell cell({"Box", "Stück", "m"}, false);
    cell.edit->setText("Box");
    cell.edit->SetItemIndex(0);
    Key(cell.edit, Qt::Key_F2);  // F2 opens the list through the button rule
    ASSERT_TRUE(cell.edit->IsDroppedDown());
    EXPECT_EQ(cell.edit->List()->currentRow(), 0);
    Key(cell.edit, Qt::Key_Down);
    EXPECT_EQ(cell.edit->text(), "Stück");  // copied into the text while moving
    Key(cell.edit, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    Settle();
    EXPECT_FALSE(cell.edit->IsDroppedDown());
    EXPECT_EQ(cell.accepted, 0);
    Key(cell.edit, Qt::Key_Down, Qt::AltModifier);
    Key(cell.edit, Qt::Key_Down);
    Key(cell.edit, Qt::Key_Return, Qt::NoModifier, "\r");
    Settle();
    EXPECT_FALSE(cell.edit->IsDroppedDown());
    EXPECT_EQ(cell.edit->text(), "m");
    EXPECT_EQ(cell.accepted, 1);  // the grid hears of the choice at once
}

// OnMouseRelease on a row accepts it as a click would: the text becomes "m", one acceptance is
// counted and the list closes.
TEST_F(EditFamily, AMouseReleaseInTheListAccepts) {
    UnitCell cell({"Box", "Stück", "m"}, false);
    cell.edit->ShowDropDown();
    ASSERT_TRUE(cell.edit->List());
    cell.edit->List()->setCurrentRow(2);
    cell.edit->List()->OnMouseRelease(2);
    Settle();
    EXPECT_EQ(cell.edit->text(), "m");
    EXPECT_EQ(cell.accepted, 1);
    EXPECT_FALSE(cell.edit->IsDroppedDown());
}

// When an empty text is not allowed, Exit returns false and sets ErrorCode and Stay. With no hint
// text, no hint window appears. A handler that gives a text gets the hint shown, handed to
// OnShowError and marked kHintInvalidValue. Once the edit holds a text, Exit succeeds and the code
// is back at 0.
TEST_F(EditFamily, FailedExitCheckKeepsTheEditAndShowsTheHintOnlyWithAText) {
    QWidget form;
    auto* edit = new gridcontrol::TI_CustomEdit(&form);
    edit->setGeometry(10, 10, 100, 20);
    form.show();
    edit->SetCanEmpty(false);
    EXPECT_FALSE(edit->Exit());
    EXPECT_EQ(edit->ErrorCode(), 60673);
    EXPECT_TRUE(edit->Stay());
    EXPECT_EQ(gridcontrol::error_hint::Current(), nullptr);

    int asked = 0;
    edit->OnGetErrorHint = [&](QObject*, int code, QString& hint) {
        ++asked;
        hint = code == 60673 ? "Bitte einen Wert eingeben" : "";
    };
    gridcontrol::TI_MessageWindow* shown = nullptr;
    edit->OnShowError = [&](QObject*, gridcontrol::TI_MessageWindow* hint) { shown = hint; };
    EXPECT_FALSE(edit->Exit());
    EXPECT_EQ(asked, 1);
    ASSERT_NE(gridcontrol::error_hint::Current(), nullptr);
    EXPECT_EQ(shown, gridcontrol::error_hint::Current());
    EXPECT_EQ(shown->Text(), "Bitte einen Wert eingeben");
    EXPECT_EQ(shown->Kind(), gridcontrol::kHintInvalidValue);
    edit->setText("5");
    EXPECT_TRUE(edit->Exit());
    EXPECT_EQ(edit->ErrorCode(), 0);
}

// A handler that sets stay makes Exit return false, yet no error code is set.
TEST_F(EditFamily, OnKillFocusCanKeepTheEdit) {
    QWidget form;
    auto* edit = new gridcontrol::TI_CustomEdit(&form);
    form.show();
    edit->OnKillFocus = [](QObject*, bool& stay) { stay = true; };
    EXPECT_FALSE(edit->Exit());
    EXPECT_EQ(edit->ErrorCode(), 0);
}

// The shared hint window goes with the edit it belongs to, also while it shows.
TEST_F(EditFamily, HintWindowGoesWithItsEdit) {
    QWidget form;
    auto* edit = new gridcontrol::TI_CustomEdit(&form);
    form.show();
    edit->SetCanEmpty(false);
    edit->OnGetErrorHint = [](QObject*, int, QString& hint) { hint = "leer"; };
    edit->Exit();
    QPointer<gridcontrol::TI_MessageWindow> hint = gridcontrol::error_hint::Current();
    ASSERT_TRUE(hint);
    delete edit;
    EXPECT_EQ(gridcontrol::error_hint::Current(), nullptr);
    Settle();
    // The hint is freed by a deferred delete, so the pending deferred deletes are delivered here
    // before the QPointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(hint);
}

// Typing a character hides the hint, and the character still reaches the edit.
TEST_F(EditFamily, HintHidesOnTheNextTypedCharacter) {
    QWidget form;
    auto* edit = new gridcontrol::TI_CustomEdit(&form);
    form.show();
    edit->SetCanEmpty(false);
    edit->OnGetErrorHint = [](QObject*, int, QString& hint) { hint = "leer"; };
    edit->Exit();
    ASSERT_TRUE(gridcontrol::error_hint::Current());
    Type(edit, "a");
    EXPECT_EQ(gridcontrol::error_hint::Current(), nullptr);
    EXPECT_EQ(edit->text(), "a");
}

// When the grid parks its editor after a failed exit check, the editor must not take the focus back.
TEST_F(EditFamily, AParkedEditorNeverTakesTheFocus) {
    QWidget form;
    form.resize(200, 100);
    auto* edit = new gridcontrol::TI_CustomEdit(&form);
    auto* grid = new QLineEdit(&form);
    edit->setGeometry(10, 10, 100, 20);
    grid->setGeometry(10, 40, 100, 20);
    edit->SetCanEmpty(false);
    form.show();
    QApplication::setActiveWindow(&form);
    edit->setFocus();
    Settle();
    ASSERT_TRUE(edit->hasFocus());
    grid->setFocus();  // the grid takes the focus and parks the editor
    // Parked means moved off the screen with zero height. The failed check still keeps Stay set,
    // but the focus remains with the other control.
    edit->setGeometry(-1000, 10, 100, 0);
    Settle();
    EXPECT_TRUE(edit->Stay());
    EXPECT_TRUE(grid->hasFocus());
    edit->setGeometry(10, 10, 100, 20);  // and once more, parked the whole way: hidden too
    edit->setFocus();
    Settle();
    grid->setFocus();
    edit->hide();
    edit->setGeometry(-1000, 10, 100, 0);
    Settle();
    EXPECT_TRUE(grid->hasFocus());
}

// Unlike the parked case, an edit still on screen that fails its exit check takes the focus back
// when it loses it.
TEST_F(EditFamily, FocusLeftWithAFailedCheckComesBackToAVisibleEdit) {
    QWidget form;
    form.resize(200, 100);
    auto* edit = new gridcontrol::TI_CustomEdit(&form);
    auto* other = new QLineEdit(&form);
    edit->setGeometry(10, 10, 100, 20);
    other->setGeometry(10, 40, 100, 20);
    edit->SetCanEmpty(false);
    form.show();
    QApplication::setActiveWindow(&form);
    edit->setFocus();
    Settle();
    other->setFocus();
    Settle();
    EXPECT_TRUE(edit->hasFocus());
}

// Getting the focus selects the whole text; SetSkipSelectAll(true) stops that for the next entry.
TEST_F(EditFamily, EnteringSelectsAllUnlessSkippedOnce) {
    QWidget form;
    auto* edit = new gridcontrol::TI_CustomEdit(&form);
    auto* other = new QLineEdit(&form);
    other->move(0, 40);
    edit->setText("Stück");
    form.show();
    QApplication::setActiveWindow(&form);
    edit->setFocus();
    Settle();
    EXPECT_EQ(edit->selectedText(), "Stück");
    other->setFocus();
    edit->SetSkipSelectAll(true);
    edit->setFocus();
    Settle();
    EXPECT_EQ(edit->selectedText(), "");
}

// OnChange fires once per typed character, so 2 after "ab". Escape's undo counts one more (3). The
// two setText calls between BeginChangeHold and EndChangeHold fire nothing, and EndChangeHold
// fires one change for them (4).
TEST_F(EditFamily, EscapeUndoesAndChangesCanBeHeldBack) {
    QWidget form;
    auto* edit = new gridcontrol::TI_CustomEdit(&form);
    form.show();
    int changes = 0;
    edit->OnChange = [&](QObject*) { ++changes; };
    Type(edit, "ab");
    EXPECT_EQ(changes, 2);
    Key(edit, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    EXPECT_EQ(edit->text(), "");
    edit->BeginChangeHold();
    edit->setText("x");
    edit->setText("y");
    EXPECT_EQ(changes, 3);
    edit->EndChangeHold();
    EXPECT_EQ(changes, 4);
}

// The numeric editor of an amount cell as the grid sets it up.
struct AmountCell {
    QWidget form;
    TI_InplaceFloatEdit* edit = new TI_InplaceFloatEdit(&form);
    std::vector<std::string> written;
    // The editor is set up as the grid does it: currency kind with two decimals, a calculator
    // button, at most 9 typed characters, limit check on and empty allowed. Link.EditFormat hands
    // the cell's format to the edit, and each Link.Changed logs the text the editor would write
    // back. StartEditing gets the value formatted for display together with the raw cell text.
    AmountCell(int digits, const std::string& format, const std::string& cellText) {
        form.resize(400, 300);
        edit->setGeometry(20, 20, 100, 18);
        edit->SetKind(deCurrency);
        edit->SetPrecision(2);
        edit->SetDigits(digits);
        edit->SetButtonExist(true);
        edit->SetTypingMaxLength(9);
        edit->SetLimitCheck(true);
        edit->SetCanEmpty(true);
        edit->SetGridEnter(true);
        edit->SetTyped();
        edit->Link.EditFormat = [format] { return format; };
        edit->Link.Changed = [this] { written.push_back(edit->EditorText()); };
        form.show();
        const long double value = numbers::ParseFloatOrZero(cellText);
        edit->StartEditing(QString::fromStdString(numbers::FormatFloat(format, value)), cellText);
    }
};

// Alt+Down opens the calculator with the edit's value. "*2" and Return give 25, which reaches the
// edit as "25,00" and goes through Link.Changed before the call returns. Closing and freeing the
// calculator wait for the pending events.
TEST_F(EditFamily, CalculatorResultReachesEditorAndCellAtOnce) {
    AmountCell cell(3, "0.###", "12,5");
    EXPECT_EQ(cell.edit->text(), "12,5");
    Key(cell.edit, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(cell.edit->IsDroppedDown());
    ASSERT_TRUE(cell.edit->Calculator());
    EXPECT_EQ(cell.edit->Calculator()->DisplayText(), "12,5");
    Type(cell.edit, "*2");
    Key(cell.edit, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(cell.edit->text(), "25,00");
    ASSERT_FALSE(cell.written.empty());
    EXPECT_EQ(cell.written.back(), "25,00");
    Settle();
    EXPECT_FALSE(cell.edit->IsDroppedDown());
    EXPECT_EQ(cell.edit->Calculator(), nullptr);
}

// OK with a value that breaks the kind's length rule used to put 0,00 into the cell.
TEST_F(EditFamily, CalculatorResultIsRoundedNeverReplacedByZero) {
    struct Case {
        int digits;
        const char* keys;
        const char* result;
    };
    // Each case keys a value into the calculator and presses OK, and the result comes back rounded
    // to two decimals: 10/3= gives 3,33, and 123 with two digits gives 123,00.
    const Case cases[] = {{3, "12,5", "12,50"}, {2, "123", "123,00"}, {2, "10/3=", "3,33"}};
    for (const Case& c : cases) {
        AmountCell cell(c.digits, "#######.00", "");
        cell.edit->ShowDropDown();
        for (QChar ch : QString(c.keys)) {
            // The keys go straight to the calculator's KeyDown, bypassing the edit's own key
            // handling.
            gui::KeyInfo key{QtKeyOf(ch), 0, ch};
            cell.edit->Calculator()->KeyDown(key);
        }
        cell.edit->Calculator()->Press(gridcontrol::CalcButton::Ok);
        EXPECT_EQ(cell.edit->text(), c.result) << c.keys;
        Settle();
    }
}

// Escape closes the calculator, and the edit keeps "7" even though 9 was typed. A button click
// opens the calculator and a second click closes it.
TEST_F(EditFamily, CancelLeavesTheTextAndAButtonPressTogglesTheCalculator) {
    AmountCell cell(3, "0.###", "7");
    cell.edit->Button()->click();
    ASSERT_TRUE(cell.edit->IsDroppedDown());
    Type(cell.edit, "9");
    Key(cell.edit, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    Settle();
    EXPECT_FALSE(cell.edit->IsDroppedDown());
    EXPECT_EQ(cell.edit->text(), "7");
    cell.edit->Button()->click();
    EXPECT_TRUE(cell.edit->IsDroppedDown());
    cell.edit->Button()->click();
    Settle();
    EXPECT_FALSE(cell.edit->IsDroppedDown());
}

// Exit with no key typed leaves EditorText exactly as the cell had it, even for "abc" or
// "1234567,891". After a key has been typed, Exit reformats, so "7" becomes "7,00".
TEST_F(EditFamily, LeavingAnUntouchedAmountCellLeavesItsTextByteForByte) {
    for (const char* cellText : {"12,5", "", "abc", "0", "1234567,891"}) {
        AmountCell cell(2, "#######.00", cellText);
        cell.edit->Exit();
        EXPECT_EQ(cell.edit->EditorText(), cellText) << cellText;
    }
    AmountCell cell(2, "#######.00", "12,5");
    cell.edit->selectAll();
    Type(cell.edit, "7");
    cell.edit->Exit();
    EXPECT_EQ(cell.edit->text(), "7,00");
    EXPECT_EQ(cell.edit->EditorText(), "7,00");
}

// A typed 0 leaves both the shown text and EditorText empty after Exit, not "0,00".
TEST_F(EditFamily, LeavingWithValueZeroEmptiesTheEditor) {
    AmountCell cell(2, "#######.00", "5");
    cell.edit->selectAll();
    Type(cell.edit, "0");
    cell.edit->Exit();
    EXPECT_EQ(cell.edit->text(), "");
    EXPECT_EQ(cell.edit->EditorText(), "");
}

// A long amount set by the program stays whole; the length limit stops only what the user types.
TEST_F(EditFamily, MaximumLengthNeverCutsTheProgramsText) {
    // "10000000,00" is eleven characters, more than the typing limit of 9, yet it is shown whole.
    // After an untouched Exit, EditorText is still the raw "10000000". A further "5" typed at the
    // end is refused.
    AmountCell cell(2, "#######.00", "10000000");
    EXPECT_EQ(cell.edit->text(), "10000000,00");
    cell.edit->Exit();
    EXPECT_EQ(cell.edit->text(), "10000000,00");
    EXPECT_EQ(cell.edit->EditorText(), "10000000");
    cell.edit->end(false);
    Type(cell.edit, "5");
    EXPECT_EQ(cell.edit->text(), "10000000,00");
}

// A text of allowed characters that is no number ("1E") cannot be converted: the text stays, nothing is
// shown, and no exception leaves the key handler.
TEST_F(EditFamily, ATextThatIsNoNumberStaysWhenLeft) {
    // The typed "e" comes out as "E". Exit must neither throw nor show a hint, and the text stays
    // as it is.
    AmountCell cell(2, "#######.00", "");
    cell.edit->selectAll();
    Type(cell.edit, "1e");
    EXPECT_EQ(cell.edit->text(), "1E");
    EXPECT_NO_THROW(cell.edit->Exit());
    EXPECT_EQ(cell.edit->text(), "1E");
    EXPECT_EQ(gridcontrol::error_hint::Current(), nullptr);
}

// A free-standing TI_FloatEdit reformats every setText and SetValue until the first typed key,
// after which typed text stays as typed ("7,001"). ReformatValue on "-" calls OnInvalidValue once
// and puts "0,00".
TEST_F(EditFamily, StandAloneFloatEditReformatsUntilTheFirstKey) {
    gridcontrol::TI_FloatEdit edit;
    edit.SetKind(deCurrency);
    edit.setText("12,5");
    EXPECT_EQ(edit.text(), "12,50");
    edit.SetValue(7);
    EXPECT_EQ(edit.text(), "7,00");
    EXPECT_EQ(static_cast<double>(edit.Value()), 7.0);
    Type(&edit, "1");  // from now on only leaving reformats
    EXPECT_EQ(edit.text(), "7,001");
    int invalid = 0;
    edit.OnInvalidValue = [&](QObject*) { ++invalid; };
    edit.setText("-");
    edit.ReformatValue();
    EXPECT_EQ(invalid, 1);
    EXPECT_EQ(edit.text(), "0,00");
}

// F2 and the button each ask the grid for a lookup, Shift+F2 does not, and in read-only mode
// neither does. The handler counts only calls whose sender is this edit.
TEST_F(EditFamily, LookupEditorCallsTheGridUnlessReadOnly) {
    QWidget form;
    auto* edit = new gridcontrol::TI_InplaceGridEdit(&form);
    form.show();
    int lookups = 0;
    bool readOnly = false;
    edit->Link.Lookup = [&](QObject* sender) { lookups += sender == edit; };
    edit->Link.ReadOnlyMode = [&] { return readOnly; };
    Key(edit, Qt::Key_F2);
    edit->Button()->click();
    EXPECT_EQ(lookups, 2);
    Key(edit, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(lookups, 2);
    readOnly = true;
    Key(edit, Qt::Key_F2);
    edit->Button()->click();
    EXPECT_EQ(lookups, 2);
}

// SetEditorText takes both CR LF and a lone CR as line breaks, shown as LF, and EditorText gives
// every break back as CR LF, so the lone CR returns as CR LF. The caret starts at 0.
TEST_F(EditFamily, SecondLineMemoWritesCrLf) {
    gridcontrol::TI_InplaceSecondEdit memo;
    memo.SetEditorText("Zeile 1\r\nZeile 2\rZeile 3");
    EXPECT_EQ(memo.toPlainText(), "Zeile 1\nZeile 2\nZeile 3");
    EXPECT_EQ(memo.EditorText(), "Zeile 1\r\nZeile 2\r\nZeile 3");
    EXPECT_EQ(memo.textCursor().position(), 0);
    EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo.frameShape(), QFrame::NoFrame);
}

}  // namespace
