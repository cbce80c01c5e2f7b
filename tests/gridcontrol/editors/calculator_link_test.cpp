// The numeric editor and its calculator as a user meets them: keys of any keyboard layout reaching the
// open calculator, what a right click, a press elsewhere and a deactivated window do to it, the caret
// while it is open, which keys it takes from the window around it, and OnKeyDown before it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "gridcontrol/calculator/custom_calculator.h"
#include "gridcontrol/editors/edit_types.h"
#include "gridcontrol/editors/error_hint.h"
#include "gridcontrol/editors/ti_float_edit.h"
#include "gridcontrol/editors/ti_inplace_combo_edit.h"
#include "gridcontrol/editors/ti_inplace_float_edit.h"
#include "numbers/number_settings.h"
#include "platform/gui/application.h"
#include "platform/gui/caret.h"
#include "platform/gui/window_message.h"

namespace {

using gridcontrol::TI_InplaceFloatEdit;

// A key as the window system delivers it: Qt's key, what it types, and (for the main keyboard's digit
// row) the X11 key code that says where the key sits.
struct Key {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    quint32 scanCode = 0;
};

void Press(QWidget* w, const Key& k) {
    const QString text = QString::fromUtf8(k.text);
    QKeyEvent press(QEvent::KeyPress, k.qtKey, k.modifiers, k.scanCode, 0, 0, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k.qtKey, k.modifiers, k.scanCode, 0, 0, text);
    QApplication::sendEvent(w, &release);
}

void Press(QWidget* w, const std::vector<Key>& keys) {
    for (const Key& k : keys) Press(w, k);
}

// Digits of the main keyboard, with their X11 key codes.
Key Digit(char d) {
    const quint32 code = d == '0' ? 19 : 10 + (d - '1');
    static const char* texts[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    return {Qt::Key_0 + (d - '0'), Qt::NoModifier, texts[d - '0'], code};
}

void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
           QPointF at = QPointF(3, 3)) {
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void Click(QWidget* w, Qt::MouseButton button, QPointF at = QPointF(3, 3)) {
    Mouse(w, QEvent::MouseButtonPress, button, button, at);
    Mouse(w, QEvent::MouseButtonRelease, button, Qt::NoButton, at);
}

void RequestDropDown(QWidget* edit) {
    gui::WindowMessage open(gridcontrol::kDropDownMessage, 1);
    QApplication::sendEvent(edit, &open);
}

void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Activated as the window system does it, so that the form's accelerators work.
void Activate(QWidget& window) {
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

class CalculatorLink : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { gui::EnsureApplication(); }
    void SetUp() override { numbers::ResetSettings(numbers::NumberSettings{}); }
    void TearDown() override {
        gridcontrol::error_hint::Hide();
        Settle();
    }
};

// The grid's numeric editor of an amount cell, beside a control that takes no focus and a button.
struct AmountForm {
    QWidget form;
    TI_InplaceFloatEdit* edit = new TI_InplaceFloatEdit(&form);
    QWidget* other = new QWidget(&form);
    AmountForm() {
        form.resize(400, 300);
        edit->setGeometry(20, 20, 100, 18);
        other->setGeometry(20, 100, 100, 40);
        edit->SetKind(deCurrency);
        edit->SetDigits(-1);
        edit->SetButtonExist(true);
        edit->SetGridEnter(true);
        edit->SetTyped();
        form.show();
        Activate(form);
        edit->setFocus();
        Settle();
    }
    // A window system may activate the calculator when it shows; most leave the activation with the
    // form, as the calculator asks.
    void KeepActive() {
        Settle();
        Activate(form);
        edit->setFocus();
        Settle();
        ASSERT_TRUE(edit->IsDroppedDown());
    }
    gridcontrol::TI_CustomCalculator* Open() {
        Press(edit, {Qt::Key_Down, Qt::AltModifier, ""});
        return edit->Calculator();
    }
};

}  // namespace

// Shift+2 is the square root: "@" on a US layout, '"' on a German one, told apart from the US '"' key by
// where the key sits. A key that Qt gives no code for here ("%") still reaches the calculator.
TEST_F(CalculatorLink, KeysOfAnyLayoutReachTheOpenCalculator) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        const char* display;
    };
    const Case cases[] = {
        {"US Shift+2", {Digit('9'), {Qt::Key_At, Qt::ShiftModifier, "@", 11}}, "3"},
        {"German Shift+2", {Digit('1'), Digit('6'), {Qt::Key_QuoteDbl, Qt::ShiftModifier, "\"", 11}}, "4"},
        {"German Shift+8",
         {Digit('6'),
          {Qt::Key_ParenLeft, Qt::ShiftModifier, "(", 17},
          Digit('7'),
          {Qt::Key_Equal, Qt::NoModifier, "="}},
         "42"},
        {"US Shift+' is no key of the calculator",
         {Digit('1'), Digit('6'), {Qt::Key_QuoteDbl, Qt::ShiftModifier, "\"", 48}},
         "16"},
        {"a percent sign without a key code",
         {Digit('2'),
          Digit('0'),
          Digit('0'),
          {Qt::Key_Plus, Qt::NoModifier, "+"},
          Digit('1'),
          Digit('0'),
          {Qt::Key_Percent, Qt::ShiftModifier, "%"}},
         "20"},
    };
    for (const Case& c : cases) {
        AmountForm f;
        gridcontrol::TI_CustomCalculator* calc = f.Open();
        ASSERT_TRUE(calc) << c.what;
        Press(f.edit, c.keys);
        EXPECT_EQ(calc->DisplayText(), c.display) << c.what;
        EXPECT_EQ(f.edit->text(), "") << c.what;
    }
}

// A drop-down request that a right click caused opens nothing; one that came after other input, or
// while the button is still held, opens the calculator.
TEST_F(CalculatorLink, ARightClickOpensNoCalculator) {
    AmountForm f;
    Click(f.other, Qt::RightButton);
    RequestDropDown(f.edit);
    EXPECT_FALSE(f.edit->IsDroppedDown());
    RequestDropDown(f.edit);  // the click was asked about once
    EXPECT_TRUE(f.edit->IsDroppedDown());
    f.edit->CloseDropDown(false, true);

    Click(f.other, Qt::RightButton);
    Press(f.other, {Qt::Key_Shift, Qt::ShiftModifier, ""});
    RequestDropDown(f.edit);
    EXPECT_TRUE(f.edit->IsDroppedDown());
    f.edit->CloseDropDown(false, true);

    Mouse(f.other, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    RequestDropDown(f.edit);
    EXPECT_TRUE(f.edit->IsDroppedDown());
    Mouse(f.other, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
}

// A press on another control, even one that takes no focus, closes the calculator without taking its
// value; a press on the edit, on its button or inside the calculator does not.
TEST_F(CalculatorLink, APressElsewhereClosesTheCalculatorUnaccepted) {
    AmountForm f;
    f.edit->setText("7,00");
    gridcontrol::TI_CustomCalculator* calc = f.Open();
    ASSERT_TRUE(calc);
    Press(f.edit, Digit('9'));
    Click(f.edit, Qt::LeftButton);
    Click(calc, Qt::LeftButton, calc->Layout().buttons[0].ToQRect().center());  // "7"
    Click(f.edit->Button(), Qt::RightButton);
    Settle();
    ASSERT_TRUE(f.edit->IsDroppedDown());
    EXPECT_EQ(calc->DisplayText(), "97");
    Click(f.other, Qt::LeftButton);
    Settle();
    EXPECT_FALSE(f.edit->IsDroppedDown());
    EXPECT_EQ(f.edit->text(), "7,00");
}

// The window losing the activation closes the calculator unaccepted, also when the focus was not in
// the edit (opened by its button while another control is typed into).
TEST_F(CalculatorLink, ADeactivatedWindowClosesTheCalculatorUnaccepted) {
    AmountForm f;
    auto* typing = new QLineEdit(&f.form);
    typing->setGeometry(200, 60, 100, 20);
    typing->show();
    typing->setFocus();
    Settle();
    f.edit->setText("7,00");
    f.edit->Button()->click();
    ASSERT_TRUE(f.edit->IsDroppedDown());
    ASSERT_FALSE(f.edit->hasFocus());
    f.edit->Calculator()->Press(gridcontrol::CalcButton::Digit9);
    QWidget elsewhere;
    elsewhere.resize(50, 50);
    elsewhere.show();
    Activate(elsewhere);
    Settle();
    EXPECT_FALSE(f.edit->IsDroppedDown());
    EXPECT_EQ(f.edit->text(), "7,00");
}

// The pick list is its edit's drop-down too: a press in it keeps it open, so that the release picks.
TEST_F(CalculatorLink, APressInAnOpenPickListKeepsIt) {
    QWidget form;
    auto* edit = new gridcontrol::TI_InplaceComboEdit(&form);
    auto* other = new QWidget(&form);
    edit->setGeometry(10, 10, 120, 18);
    other->setGeometry(10, 100, 100, 40);
    edit->SetItems({"Box", "Stk", "m"});
    form.show();
    edit->ShowDropDown();
    ASSERT_TRUE(edit->List());
    Click(edit->List()->viewport(), Qt::LeftButton);
    Settle();
    EXPECT_EQ(edit->text(), "Box");
    edit->ShowDropDown();
    ASSERT_TRUE(edit->IsDroppedDown());
    Click(other, Qt::LeftButton);
    Settle();
    EXPECT_FALSE(edit->IsDroppedDown());
}

namespace {

// Dark pixels in the editor's text area (left of the button): with an empty text, only the caret.
int DarkPixelsInTextArea(TI_InplaceFloatEdit& edit) {
    const QImage image = edit.grab().toImage();
    const int right = edit.width() - edit.ButtonWidth() - 4;
    int dark = 0;
    for (int y = 1; y < image.height() - 1; ++y)
        for (int x = 1; x < right; ++x)
            if (QColor(image.pixel(x, y)).lightness() < 96) ++dark;
    return dark;
}

}  // namespace

TEST_F(CalculatorLink, TheCaretIsHiddenWhileTheCalculatorIsOpen) {
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);  // a caret that does not blink
    AmountForm f;
    f.edit->setText("");
    f.edit->setFocus();
    Settle();
    ASSERT_TRUE(f.edit->hasFocus());
    EXPECT_GT(DarkPixelsInTextArea(*f.edit), 5) << "the caret";
    ASSERT_TRUE(f.Open());
    f.KeepActive();
    ASSERT_TRUE(f.edit->hasFocus());
    EXPECT_EQ(DarkPixelsInTextArea(*f.edit), 0);
    Press(f.edit, {Qt::Key_Escape, Qt::NoModifier, "\x1b"});
    Settle();
    ASSERT_FALSE(f.edit->IsDroppedDown());
    ASSERT_TRUE(f.edit->hasFocus());
    ASSERT_FALSE(gui::CaretHidden(*f.edit));
    EXPECT_GT(DarkPixelsInTextArea(*f.edit), 5) << "the caret is back";
    QApplication::setCursorFlashTime(flashTime);
}

// While the calculator is open the editor takes every key from the window around it: Tab does not move
// the focus, and Alt+O presses the calculator's OK rather than the form's "&Ok" button.
TEST_F(CalculatorLink, TheOpenCalculatorTakesTheDialogKeys) {
    AmountForm f;
    auto* formOk = new QPushButton(QStringLiteral("&Ok"), &f.form);
    formOk->setGeometry(200, 20, 80, 24);
    formOk->show();
    int formOkClicks = 0;
    QObject::connect(formOk, &QPushButton::clicked, [&] { ++formOkClicks; });
    f.edit->setText("7");
    ASSERT_TRUE(f.Open());
    f.KeepActive();

    QTest::keyClick(f.edit, Qt::Key_Tab);
    EXPECT_TRUE(f.edit->hasFocus());
    EXPECT_TRUE(f.edit->IsDroppedDown());

    QTest::keyClick(f.edit, Qt::Key_O, Qt::AltModifier);
    EXPECT_FALSE(formOk->isDown());  // an accelerator presses its button at once, clicks it a moment later
    Settle();
    EXPECT_FALSE(f.edit->IsDroppedDown());
    EXPECT_EQ(f.edit->text(), "7,00");

    Activate(f.form);
    f.edit->setFocus();
    QTest::keyClick(f.edit, Qt::Key_O, Qt::AltModifier);  // closed, the accelerator is the form's
    EXPECT_TRUE(formOk->isDown());
    QTest::qWait(300);
    EXPECT_EQ(formOkClicks, 1);
}

// OnKeyDown sees every key first: while the calculator is open it may take a key from it, and it may
// stop Alt+Down from opening the calculator.
TEST_F(CalculatorLink, OnKeyDownComesBeforeTheCalculator) {
    AmountForm f;
    std::vector<int> seen;
    bool swallowDigits = false;
    bool swallowAltDown = true;
    f.edit->OnKeyDown = [&](QObject* sender, int& key, unsigned shift) {
        EXPECT_EQ(sender, f.edit);
        seen.push_back(key);
        if (swallowAltDown && key == gui::VK_DOWN && shift == gui::ssAlt) key = 0;
        if (swallowDigits && key >= '0' && key <= '9') key = 0;
    };
    EXPECT_EQ(f.Open(), nullptr);
    EXPECT_EQ(seen, std::vector<int>{gui::VK_DOWN});

    swallowAltDown = false;
    gridcontrol::TI_CustomCalculator* calc = f.Open();
    ASSERT_TRUE(calc);
    Press(f.edit, {Digit('4'), {Qt::Key_Plus, Qt::NoModifier, "+"}});
    swallowDigits = true;
    Press(f.edit, Digit('5'));
    EXPECT_EQ(calc->DisplayText(), "4");
    EXPECT_EQ(seen, (std::vector<int>{gui::VK_DOWN, gui::VK_DOWN, '4', 187, '5'}));
}
