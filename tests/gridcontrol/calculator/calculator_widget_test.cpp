// The calculator as a user meets it: keys through real key events on a shown calculator, OK and Cancel,
// moving it by its caption bar.
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "gridcontrol/calculator/custom_calculator.h"
#include "platform/gui/application.h"

namespace {

using gridcontrol::TI_CustomCalculator;

// The application exists before the calculator member is made.
struct WithApplication {
    WithApplication() { gui::EnsureApplication(); }
};

// Base classes are built before members in declaration order, so inheriting WithApplication makes
// gui::EnsureApplication() run ahead of the initializer of calc.
class CalculatorWidget : public testing::Test, WithApplication {
  protected:
    // Each test gets its own calculator with no parent and default number settings, shown before
    // the test body runs.
    CalculatorWidget() { calc.show(); }
    TI_CustomCalculator calc{nullptr, numbers::NumberSettings{}};
};

// One key press: the Qt key code, the modifiers and the text the event carries. Both code and text
// are given because the cases pair the same text with different codes and modifiers, as different
// keyboard layouts produce them.
struct Key {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    const char* text;
};

// Only presses are sent, never releases. QApplication::sendEvent delivers each one synchronously,
// so the display can be checked right after the call returns.
void Type(QWidget& w, const std::vector<Key>& keys) {
    for (const Key& k : keys) {
        QKeyEvent press(QEvent::KeyPress, k.qtKey, k.modifiers, QString::fromUtf8(k.text));
        QApplication::sendEvent(&w, &press);
    }
}

// The button that changed is always the left one, while buttons is the state held after the event.
// A release therefore passes Qt::NoButton. The global position is derived from the widget position
// with mapToGlobal.
void Mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton) {
    QMouseEvent e(type, at, w.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

constexpr auto kNone = Qt::NoModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kPad = Qt::KeypadModifier;

}  // namespace

// Traced through the cases: "R and F9 invert" takes 4 to 0,25 and back to 4, so both keys reach
// Inverse. "Backspace and Delete" ends at 3 because Delete drops the remaining 1 and the next
// digit starts a new number.
TEST_F(CalculatorWidget, KeysPressTheirButtons) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        const char* display;
    };
    // The Ctrl+M case carries the same text as Return, "\x0d", yet its expected display shows 6
    // recalled from memory.
    const Case cases[] = {
        {"main keyboard digits and the US plus key",
         {{Qt::Key_1, kNone, "1"},
          {Qt::Key_2, kNone, "2"},
          {Qt::Key_Plus, kShift, "+"},
          {Qt::Key_3, kNone, "3"},
          {Qt::Key_Equal, kNone, "="}},
         "15"},
        {"keypad",
         {{Qt::Key_7, kPad, "7"},
          {Qt::Key_Asterisk, kPad, "*"},
          {Qt::Key_6, kPad, "6"},
          {Qt::Key_Equal, kNone, "="}},
         "42"},
        {"keypad decimal point with a German keypad's comma",
         {{Qt::Key_1, kPad, "1"}, {Qt::Key_Comma, kPad, ","}, {Qt::Key_5, kPad, "5"}},
         "1,5"},
        {"US Shift+5",
         {{Qt::Key_2, kNone, "2"},
          {Qt::Key_0, kNone, "0"},
          {Qt::Key_0, kNone, "0"},
          {Qt::Key_Plus, kShift, "+"},
          {Qt::Key_1, kNone, "1"},
          {Qt::Key_0, kNone, "0"},
          {Qt::Key_Percent, kShift, "%"}},
         "20"},
        {"German Shift+7 types a slash",
         {{Qt::Key_9, kNone, "9"},
          {Qt::Key_Slash, kShift, "/"},
          {Qt::Key_3, kNone, "3"},
          {Qt::Key_Equal, kShift, "="}},
         "3"},
        {"German plus key",
         {{Qt::Key_4, kNone, "4"},
          {Qt::Key_Plus, kNone, "+"},
          {Qt::Key_4, kNone, "4"},
          {Qt::Key_Equal, kShift, "="}},
         "8"},
        {"minus and the main keyboard's comma",
         {{Qt::Key_5, kNone, "5"},
          {Qt::Key_Minus, kNone, "-"},
          {Qt::Key_Comma, kNone, ","},
          {Qt::Key_5, kNone, "5"},
          {Qt::Key_Equal, kShift, "="}},
         "4,5"},
        {"R and F9 invert", {{Qt::Key_4, kNone, "4"}, {Qt::Key_R, kNone, "r"}, {Qt::Key_F9, kNone, ""}}, "4"},
        {"Backspace and Delete",
         {{Qt::Key_1, kNone, "1"},
          {Qt::Key_2, kNone, "2"},
          {Qt::Key_Backspace, kNone, "\b"},
          {Qt::Key_Delete, kNone, ""},
          {Qt::Key_3, kNone, "3"}},
         "3"},
        {"Ctrl+M stores, Ctrl+R recalls",
         {{Qt::Key_6, kNone, "6"},
          {Qt::Key_M, Qt::ControlModifier, "\x0d"},
          {Qt::Key_Delete, kNone, ""},
          {Qt::Key_R, Qt::ControlModifier, "\x12"}},
         "6"},
    };
    for (const Case& c : cases) {
        // Before each case, Escape, Clear and MemoryClear reset the state, so no display or memory
        // carries over from the previous case.
        Type(calc, {{Qt::Key_Escape, kNone, "\x1b"}});
        calc.Press(gridcontrol::CalcButton::Clear);
        calc.Press(gridcontrol::CalcButton::MemoryClear);
        Type(calc, c.keys);
        EXPECT_EQ(calc.DisplayText(), c.display) << c.what;
    }
}

TEST_F(CalculatorWidget, OkAndCancelCallTheResultCallback) {
    std::vector<bool> results;
    // The callback records the flag of each call in order: true for Return and Alt+O, false for
    // Escape and Alt+C.
    calc.OnResult = [&results](bool accept) { results.push_back(accept); };
    Type(calc, {{Qt::Key_7, kNone, "7"}, {Qt::Key_Return, kNone, "\r"}, {Qt::Key_Escape, kNone, "\x1b"}});
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    Type(calc, {{Qt::Key_O, Qt::AltModifier, "o"}, {Qt::Key_C, Qt::AltModifier, "c"}});
    EXPECT_EQ(results, (std::vector<bool>{true, false, true, false}));

    results.clear();  // in error, OK hands nothing back
    // 1 / 0 = puts the engine into the division-by-zero error. The Return that follows must then
    // leave results empty.
    Type(calc, {{Qt::Key_1, kNone, "1"},
                {Qt::Key_Slash, kNone, "/"},
                {Qt::Key_0, kNone, "0"},
                {Qt::Key_Equal, kNone, "="},
                {Qt::Key_Return, kNone, "\r"}});
    EXPECT_TRUE(calc.Engine().InError());
    EXPECT_TRUE(results.empty());
}

TEST_F(CalculatorWidget, ClickingAButtonPressesIt) {
    // buttons[0] is the rectangle that presses 7. The point 3 pixels inside its top-left corner
    // lies within that button.
    const gui::Rect& seven = calc.Layout().buttons[0];
    QPoint at(seven.left + 3, seven.top + 3);
    Mouse(calc, QEvent::MouseButtonPress, at);
    EXPECT_EQ(calc.DisplayText(), "0");  // a button acts on release
    Mouse(calc, QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_EQ(calc.DisplayText(), "7");
}

TEST_F(CalculatorWidget, LayoutFollowsTheButtonSize) {
    const gridcontrol::CalculatorLayout& l = calc.Layout();
    const int W = l.buttonWidth, H = l.buttonHeight;
    // The expected sizes are formulas in W and H, so they hold for whatever button size the layout
    // picks.
    EXPECT_EQ(calc.width(), 6 * W + 2 * 2 + 8);
    EXPECT_EQ(calc.height(), 5 * H + 2 * 2 + 14 + (H + 4) + (H + 1) + 15);
    EXPECT_EQ(l.buttons[20].Width(), 3 * W);                 // Backspace
    EXPECT_EQ(l.buttons[27].Width(), 5 * W + 4);             // OK
    EXPECT_EQ(l.buttons[28].left, l.buttons[4].left);        // Cancel under the fifth column
    EXPECT_EQ(l.buttons[27].top, l.buttons[26].bottom + 4);  // OK row 4 pixels under M+
    EXPECT_LE(l.buttons[27].bottom, calc.height() - 2);
    // Each pair of the kCalculatorButtonCount rectangles is checked once, since j starts above i.
    // No two buttons may share a pixel.
    for (int i = 0; i < gridcontrol::kCalculatorButtonCount; ++i)
        for (int j = i + 1; j < gridcontrol::kCalculatorButtonCount; ++j)
            EXPECT_TRUE(l.buttons[i].Intersected(l.buttons[j]).IsEmpty()) << i << " " << j;
}

TEST_F(CalculatorWidget, MovedByItsCaptionBar) {
    // SetBounds puts the calculator at a known screen point, 200,150, so start and the moved
    // positions can be compared.
    calc.SetBounds(gui::Rect::FromSize(200, 150, calc.width(), calc.height()));
    const QPoint start = calc.pos();
    const QPoint caption(30, 8);

    Mouse(calc, QEvent::MouseButtonPress, caption);
    ASSERT_TRUE(calc.Dragging());
    // Pressing on the caption starts a drag, and the drag also raises the global
    // PopupMoveInProgress flag.
    EXPECT_TRUE(gridcontrol::PopupMoveInProgress());
    Mouse(calc, QEvent::MouseMove, caption + QPoint(40, 25));
    // During the drag the label shows the position the calculator would take, as "x, y". With
    // start 200,150 and a move of 40,25 that reads "240, 175".
    EXPECT_EQ(calc.DragLabelText(), QString::asprintf("%d, %d", start.x() + 40, start.y() + 25));
    Type(calc, {{Qt::Key_Escape, kNone, "\x1b"}});  // Escape leaves it where it was
    EXPECT_FALSE(calc.Dragging());
    EXPECT_FALSE(gridcontrol::PopupMoveInProgress());
    EXPECT_EQ(calc.pos(), start);

    Mouse(calc, QEvent::MouseButtonPress, caption);
    Mouse(calc, QEvent::MouseMove, caption + QPoint(40, 25));
    Mouse(calc, QEvent::MouseButtonRelease, caption + QPoint(40, 25), Qt::NoButton);
    EXPECT_EQ(calc.pos(), start + QPoint(40, 25));
    // Unlike Escape, the release completes the move and keeps the new position.
    EXPECT_EQ(calc.PlacementKind(), 0);
    calc.HidePopup();
    calc.ShowPopup();  // shown again, it stays at the new place
    EXPECT_EQ(calc.pos(), start + QPoint(40, 25));
}

TEST_F(CalculatorWidget, CtrlArrowsMoveItByTenPixels) {
    calc.SetBounds(gui::Rect::FromSize(200, 150, calc.width(), calc.height()));
    // One Ctrl+Right and two Ctrl+Down from 200,150 give 210,170.
    Type(calc, {{Qt::Key_Right, Qt::ControlModifier, ""},
                {Qt::Key_Down, Qt::ControlModifier, ""},
                {Qt::Key_Down, Qt::ControlModifier, ""}});
    EXPECT_EQ(calc.pos(), QPoint(210, 170));
}
