/*
 * Tests flat buttons at three levels: the pure layout, glyph-strip and colour functions, the
 * painting of a FlatButtonLook into an image through PaintFlatButton, and live TFlatButton widgets
 * on a shown form driven by synthetic key and mouse events. The FlatButtonWidget fixture builds
 * three tab-stop buttons, B0 to B2, on one form and focuses the first. Each OnClick records its
 * button's index in clicks, which most widget tests check. Paint renders a look away from any
 * widget, so that pixels can be compared between states or with a grabbed widget.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <new>

#include "platform/gui/form.h"
#include "platform/gui/shell.h"
#include "tests/ui/ui_test_support.h"
#include "ui/buttons/flat_button.h"
#include "ui/buttons/flat_speed_button.h"

namespace {

using ui::ButtonState;
using ui::TFlatButton;

// Expected glyph and caption positions for one layout; a margin or spacing of -1 leaves
// LayoutButton to compute it.
struct LayoutCase {
    const char* name;
    ui::TButtonLayout layout;
    int margin, spacing;
    QPoint glyph, caption;
};

TEST(FlatButtonLayout, PlacesGlyphAndCaptionByLayoutMarginAndSpacing) {
    // Client 127 x 25, glyph 16 x 16, caption 60 x 13.
    const LayoutCase cases[] = {
        {"left centred", ui::blGlyphLeft, -1, 4, {24, 5}, {44, 6}},         // margin (127-16-4-60+1)/2
        {"left spread", ui::blGlyphLeft, -1, -1, {17, 5}, {50, 6}},         // margin = spacing = 51/3
        {"left margin 3 spread", ui::blGlyphLeft, 3, -1, {3, 5}, {43, 6}},  // spacing (127-3-16-60)/2
        {"right margin 5", ui::blGlyphRight, 5, 4, {106, 5}, {42, 6}},
        {"top centred", ui::blGlyphTop, -1, 0, {56, -1}, {34, 15}},  // margin (25-16-0-13+1)/2
        {"bottom margin 2", ui::blGlyphBottom, 2, 1, {56, 7}, {34, -7}},
    };
    // In "top centred" the margin (25 - 16 - 0 - 13 + 1) / 2 = -3 / 2 truncates toward zero to -1,
    // which puts the glyph one pixel above the client.
    for (const LayoutCase& c : cases) {
        // The fields are the client size, the glyph size, the caption size, the layout, the
        // margin, the spacing and the state.
        ui::ButtonLayoutInput in{{127, 25}, {16, 16},  {60, 13},       c.layout,
                                 c.margin,  c.spacing, ButtonState::Up};
        // For "right margin 5" the glyph is at 127 - 5 - 16 = 106 and the caption at 106 - 4 - 60
        // = 42. For "bottom margin 2" the glyph is at 25 - 2 - 16 = 7 and the caption at 7 - 1 -
        // 13 = -7. The other axis is centred, for example glyph y (25 - 16 + 1) / 2 = 5.
        ui::ButtonLayoutResult r = ui::LayoutButton(in);
        EXPECT_EQ(r.glyphPos, c.glyph) << c.name;
        EXPECT_EQ(QPoint(r.textRect.left, r.textRect.top), c.caption) << c.name;
        in.state = ButtonState::Pressed;
        // Pressing moves only the glyph, one pixel right and one down.
        EXPECT_EQ(ui::LayoutButton(in).glyphPos, c.glyph + QPoint(1, 1)) << c.name << " pressed";
    }
}

TEST(FlatButtonLayout, NoSpacingWithoutGlyphOrCaption) {
    ui::ButtonLayoutInput in{{100, 25}, {0, 0}, {40, 13}, ui::blGlyphLeft, -1, 4, ButtonState::Up};
    // Without a glyph the spacing of 4 is not counted, so the caption is centred at (100 - 40 + 1)
    // / 2 = 30.
    EXPECT_EQ(ui::LayoutButton(in).textRect.left, (100 - 40 + 1) / 2);
}

TEST(FlatButtonLayout, GlyphStripCountAndStateImage) {
    EXPECT_EQ(ui::NumGlyphsForStrip({96, 24}, 1), 4);
    EXPECT_EQ(ui::NumGlyphsForStrip({120, 24}, 1), 1);  // five images are not supported
    EXPECT_EQ(ui::NumGlyphsForStrip({48, 24}, 1), 2);
    EXPECT_EQ(ui::NumGlyphsForStrip({50, 24}, 3), 3);  // no multiple: unchanged
    // With one image there is none for the disabled state (-1). With two, the second serves
    // disabled and the first pressed. The exclusive state uses the third image of three and the
    // fourth of four.
    EXPECT_EQ(ui::GlyphImageIndex(1, ButtonState::Disabled), -1);
    EXPECT_EQ(ui::GlyphImageIndex(2, ButtonState::Disabled), 1);
    EXPECT_EQ(ui::GlyphImageIndex(2, ButtonState::Pressed), 0);
    EXPECT_EQ(ui::GlyphImageIndex(3, ButtonState::Exclusive), 2);
    EXPECT_EQ(ui::GlyphImageIndex(4, ButtonState::Exclusive), 3);
}

TEST(FlatButtonColors, DerivedColoursMoveOnlyLightness) {
    const gui::TColor base = gui::RGB(40, 80, 160);
    ui::DerivedColors d = ui::DeriveColors(base, 10, 10, 50, {1, 2, 3});
    QColor b = gui::ToQColor(base), f = gui::ToQColor(d.focused), down = gui::ToQColor(d.down);
    EXPECT_GT(f.lightness(), b.lightness());
    // The hue stays within 2 degrees, so only the lightness moved.
    EXPECT_NEAR(f.hslHue(), b.hslHue(), 2);
    EXPECT_LT(gui::ToQColor(d.border).lightness(), b.lightness());
    EXPECT_NEAR(down.lightness(), b.lightness(), 3);  // -10 + 10: same lightness
    // With the first and third amounts at zero, the focused and border colours are the given
    // values 1 and 3, unchanged.
    ui::DerivedColors kept = ui::DeriveColors(base, 0, 10, 0, {1, 2, 3});
    EXPECT_EQ(kept.focused, 1u);
    EXPECT_EQ(kept.border, 3u);
}

class FlatButtonWidget : public ::testing::Test {
  protected:
    void SetUp() override {
        uitest::EnsureApp();
        form = std::make_unique<gui::Form>();
        form->resize(400, 200);
        for (int i = 0; i < 3; ++i) {
            // Each button is a child of the form and is deleted with it, so buttons holds pointers
            // it does not own.
            auto* b = new TFlatButton(form.get());
            b->setGeometry(10 + i * 100, 10, 90, 25);
            b->SetCaption(QStringLiteral("B%1").arg(i));
            b->SetTabStop(true);
            // i is captured by value, so each handler records its own button's index.
            b->OnClick = [this, i](TFlatButton*) { clicks.push_back(i); };
            buttons.push_back(b);
        }
        // The form must be shown and active for focus and key events to reach the buttons.
        uitest::ShowActive(form.get());
        buttons[0]->setFocus();
        // Lets the focus change take effect before a test asks for the focus widget.
        QApplication::processEvents();
    }
    std::unique_ptr<gui::Form> form;
    std::vector<TFlatButton*> buttons;
    std::vector<int> clicks;
};

TEST_F(FlatButtonWidget, EnterWalksTabStopsAndSpaceClicks) {
    ASSERT_EQ(QApplication::focusWidget(), buttons[0]);
    // Return moves focus to the next tab stop instead of clicking; clicks stays empty until Space.
    uitest::PressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), buttons[1]);
    uitest::PressKey(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), buttons[0]);
    uitest::PressKey(Qt::Key_Return, Qt::ShiftModifier);  // wraps around backwards
    EXPECT_EQ(QApplication::focusWidget(), buttons[2]);
    EXPECT_TRUE(clicks.empty());
    // Space clicks the button that has focus, which is B2 by now.
    uitest::PressKey(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(clicks, std::vector<int>{2});
}

TEST_F(FlatButtonWidget, WalkSkipsControlsWithoutTabStop) {
    // Return from B0 skips B1 because its tab stop is off.
    buttons[1]->SetTabStop(false);
    uitest::PressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), buttons[2]);
}

TEST_F(FlatButtonWidget, SelectNextHandlerMayRefuseOrRedirect) {
    // OnSelectNext gets the source and destination by reference, plus the key and accept; clearing
    // accept keeps focus where it is, and setting dest sends focus there.
    buttons[0]->OnSelectNext = [](QWidget*&, QWidget*&, int, bool& accept) { accept = false; };
    uitest::PressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), buttons[0]);
    buttons[0]->OnSelectNext = [this](QWidget*&, QWidget*& dest, int, bool&) { dest = buttons[2]; };
    uitest::PressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), buttons[2]);
}

TEST_F(FlatButtonWidget, UpCallsOnUpAndDownPassesOn) {
    int ups = 0;
    // Clearing accept in OnUp swallows the Up key, so OnSelectNext never sees it.
    buttons[0]->OnUp = [&](TFlatButton*, bool& accept) {
        ++ups;
        accept = false;
    };
    std::vector<int> seen;
    buttons[0]->OnSelectNext = [&](QWidget*&, QWidget*&, int key, bool&) { seen.push_back(key); };
    uitest::PressKey(Qt::Key_Up);
    uitest::PressKey(Qt::Key_Down);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(seen, std::vector<int>{gui::VK_DOWN});  // Up was swallowed, Down went on
}

TEST_F(FlatButtonWidget, ReleaseOnePixelBelowDoesNotClick) {
    TFlatButton* b = buttons[1];
    uitest::Mouse(b, QEvent::MouseButtonPress, {5, 5});
    EXPECT_EQ(b->State(), ButtonState::Pressed);
    // y = height is the first row below the button, whose last row is height - 1, so this release
    // misses it: no click, and the state returns to Up.
    uitest::Mouse(b, QEvent::MouseButtonRelease, {5, b->height()});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(b->State(), ButtonState::Up);
    uitest::Mouse(b, QEvent::MouseButtonPress, {5, 5});
    uitest::Mouse(b, QEvent::MouseButtonRelease, {5, b->height() - 1});
    EXPECT_EQ(clicks, std::vector<int>{1});
}

TEST_F(FlatButtonWidget, BeforeClickMayCancelAndClickSetsModalResult) {
    buttons[0]->SetModalResult(gui::mrOk);
    // Clearing clicked in OnBeforeClick cancels both OnClick and the setting of the form's modal
    // result.
    buttons[0]->OnBeforeClick = [](TFlatButton*, bool& clicked) { clicked = false; };
    buttons[0]->Click();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(form->ModalResult(), gui::mrNone);
    buttons[0]->OnBeforeClick = nullptr;
    buttons[0]->Click();
    EXPECT_EQ(clicks, std::vector<int>{0});
    // A button with a modal result passes it to its form when clicked.
    EXPECT_EQ(form->ModalResult(), gui::mrOk);
}

TEST_F(FlatButtonWidget, GroupKeepsOneDownUnlessAllUpAllowed) {
    // All three buttons share group 7, so putting one down releases the one that was down.
    for (TFlatButton* b : buttons) b->SetGroupIndex(7);
    buttons[0]->SetDown(true);
    buttons[1]->SetDown(true);
    EXPECT_FALSE(buttons[0]->Down());
    EXPECT_TRUE(buttons[1]->Down());
    uitest::Mouse(buttons[1], QEvent::MouseButtonPress, {5, 5});
    uitest::Mouse(buttons[1], QEvent::MouseButtonRelease, {5, 5});
    EXPECT_TRUE(buttons[1]->Down()) << "a down button of a group without all-up stays down";
    EXPECT_EQ(clicks, std::vector<int>{1});
    buttons[1]->SetAllowAllUp(true);
    // With all-up allowed, the only down button of the group may go up.
    buttons[1]->SetDown(false);
    EXPECT_FALSE(buttons[1]->Down());
}

TEST_F(FlatButtonWidget, DisabledButtonDoesNotClick) {
    buttons[0]->setEnabled(false);
    buttons[0]->Click();
    EXPECT_TRUE(clicks.empty());
    // Disabling the button sets its state at once.
    EXPECT_EQ(buttons[0]->State(), ButtonState::Disabled);
}

TEST(FlatSpeedButton, ClickLeavesFocusAndToggles) {
    uitest::EnsureApp();
    gui::Form form;
    form.resize(200, 50);
    auto* other = new TFlatButton(&form);
    other->SetTabStop(true);
    other->setGeometry(100, 0, 50, 25);
    auto* speed = new ui::TFlatSpeedButton(&form);
    speed->setGeometry(0, 0, 25, 21);
    speed->SetGroupIndex(4);
    speed->SetAllowAllUp(true);
    int clicked = 0;
    // The handler sees Down after the toggle: the first click adds 1 (down), the second adds 10
    // (up), 11 in all.
    speed->OnClick = [&](TFlatButton* b) { clicked += b->Down() ? 1 : 10; };
    uitest::ShowActive(&form);
    other->setFocus();
    uitest::Mouse(speed, QEvent::MouseButtonPress, {3, 3});
    uitest::Mouse(speed, QEvent::MouseButtonRelease, {3, 3});
    // Clicking the speed button leaves focus on the other button.
    EXPECT_EQ(QApplication::focusWidget(), other);
    EXPECT_TRUE(speed->Down());
    uitest::Mouse(speed, QEvent::MouseButtonPress, {3, 3});
    uitest::Mouse(speed, QEvent::MouseButtonRelease, {3, 3});
    EXPECT_FALSE(speed->Down());
    EXPECT_EQ(clicked, 11);
}

// Renders a button's look at a size, off any widget.
QImage Paint(const ui::FlatButtonLook& look, QSize size, ui::FlatButtonPaintState state = {}) {
    QImage image(size, QImage::Format_RGB32);
    // A white background makes any pixel left unpainted show.
    image.fill(Qt::white);
    QPainter p(&image);
    gui::Canvas canvas(p);
    ui::PaintFlatButton(canvas, gui::Rect::FromQRect(image.rect()), look, state);
    return image;
}

TEST(FlatButtonPainting, KeyLabelSitsNearTheLeftEdgeInTheTopPart) {
    uitest::EnsureApp();
    ui::FlatButtonLook look;
    look.caption = QStringLiteral("&Übernehmen");
    look.layout = ui::blGlyphLeft;
    QImage without = Paint(look, {127, 25});
    look.vkKey = QStringLiteral("F3");
    QImage with = Paint(look, {127, 25});
    // The box of pixels that change when the key label is added is taken as the label.
    QRect label = uitest::DiffBox(without, with);
    ASSERT_FALSE(label.isNull());
    gui::Font f;
    f.name = QStringLiteral("TAHOMA");
    QFontMetrics fm(f.ToQFont());
    const int textWidth = fm.horizontalAdvance(QStringLiteral("F3"));
    // 127 / 2 is 63, so for text 13 wide the label runs from -63 + 10 + 57 = 4 to 17, with its
    // centre at 10.5.
    const int left = -(127 / 2) + 10 + (127 - textWidth) / 2;  // shifted rectangle, text centred in it
    EXPECT_GE(label.left(), left);
    EXPECT_LE(label.right(), left + textWidth);
    EXPECT_NEAR((label.left() + label.right()) / 2.0, 10.5, 2.0);
    EXPECT_GE(label.top(), 1);
    EXPECT_LE(label.bottom(), 1 + gui::CellMetricsOf(f).Height());
    // 25 / 2 + 4 = 16.
    EXPECT_LT(label.bottom(), 25 / 2 + 4) << "the label stays in the top part of the face";
}

TEST(FlatButtonPainting, BrTagBreaksTheCaptionInAnyCase) {
    uitest::EnsureApp();
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter p(&image);
    gui::Canvas canvas(p);
    ui::FlatButtonLook look;
    QFontMetrics fm(look.font.ToQFont());
    // The break tag is recognised in lower, upper and mixed case.
    for (const char* caption : {"Zwei<br>Zeilen", "Zwei<BR>Zeilen", "Zwei<Br>Zeilen"}) {
        look.caption = QString::fromLatin1(caption);
        QSize size = ui::MeasureCaption(canvas, look, 200);
        // Two lines high, and as wide as the wider of the two words.
        EXPECT_EQ(size.height(), 2 * gui::CellMetricsOf(look.font).Height()) << caption;
        EXPECT_EQ(size.width(), std::max(fm.horizontalAdvance("Zwei"), fm.horizontalAdvance("Zeilen")));
    }
}

TEST(FlatButtonPainting, FaceAndFrameFollowTheState) {
    uitest::EnsureApp();
    ui::FlatButtonLook look;
    const QSize size(60, 25);
    // Renders the look in state s and reads one pixel; (30, 12) lies on the face and (0, 12) on
    // the left frame.
    auto at = [&](ui::FlatButtonPaintState s, QPoint p) { return Paint(look, size, s).pixelColor(p); };
    EXPECT_EQ(at({ButtonState::Up, false}, {30, 12}), gui::ToQColor(look.color));
    EXPECT_EQ(at({ButtonState::Up, false}, {0, 12}), gui::ToQColor(look.colorBorder));
    // A hovered button that is up draws its frame in the highlight colour.
    EXPECT_EQ(at({ButtonState::Up, true}, {0, 12}), gui::ToQColor(look.colorHighLight));
    EXPECT_EQ(at({ButtonState::Pressed, false}, {30, 12}), gui::ToQColor(look.colorDown));
    EXPECT_EQ(at({ButtonState::Pressed, false}, {0, 12}), gui::ToQColor(look.colorShadow));
    look.isDefault = true;
    // A default button has a 2-pixel border, so x = 1 is still border.
    EXPECT_EQ(at({ButtonState::Up, false}, {1, 12}), gui::ToQColor(look.colorBorder)) << "2-pixel border";
    look.round = 10;
    // With round 10 the top-centre pixel shows the face, because no square frame is drawn.
    EXPECT_EQ(at({ButtonState::Up, false}, {30, 0}), gui::ToQColor(look.color)) << "rounded: no frame";
}

// The face and frame of every state, hovered or not, with the three face colours told apart (by default the
// hover colour equals the plain one, which would hide a wrong choice).
TEST(FlatButtonPainting, FaceAndFrameOfEveryStateHoveredOrNot) {
    uitest::EnsureApp();
    ui::FlatButtonLook look;
    // Three distinct face colours, so any wrong choice of face shows.
    look.color = gui::RGB(200, 10, 10);
    look.colorFocused = gui::RGB(10, 200, 10);
    look.colorDown = gui::RGB(10, 10, 200);
    const QColor plain(200, 10, 10), hover(10, 200, 10), down(10, 10, 200);
    const QColor border = gui::ToQColor(look.colorBorder), light = gui::ToQColor(look.colorHighLight),
                 dark = gui::ToQColor(look.colorShadow);
    struct Case {
        ButtonState state;
        bool hovered;
        QColor face, topLeft, bottomRight;
    } cases[] = {
        {ButtonState::Up, false, plain, border, border},
        {ButtonState::Up, true, hover, light, dark},
        {ButtonState::Disabled, false, plain, border, border},
        {ButtonState::Disabled, true, plain, border, border},
        {ButtonState::Pressed, false, down, dark, light},
        {ButtonState::Pressed, true, down, dark, light},
        {ButtonState::Exclusive, false, down, dark, light},
        {ButtonState::Exclusive, true, hover, dark, light},  // a down toggle under the mouse
    };
    for (const auto mode : {ui::tmNone, ui::tmNotFocused}) {
        look.transparentMode = mode;
        for (const Case& c : cases) {
            if (mode == ui::tmNotFocused && !c.hovered) continue;  // the parent shows through
            const QImage image = Paint(look, {60, 25}, {c.state, c.hovered});
            const std::string what = "state " + std::to_string(int(c.state)) + (c.hovered ? " hovered" : "") +
                                     " mode " + std::to_string(int(mode));
            // The centre shows the face, x 0 and y 0 the top-left frame, and x 59 and y 24 the
            // bottom-right frame.
            EXPECT_EQ(image.pixelColor(30, 12), c.face) << what;
            EXPECT_EQ(image.pixelColor(0, 12), c.topLeft) << what;
            EXPECT_EQ(image.pixelColor(30, 0), c.topLeft) << what;
            EXPECT_EQ(image.pixelColor(59, 12), c.bottomRight) << what;
            EXPECT_EQ(image.pixelColor(30, 24), c.bottomRight) << what;
        }
    }
}

// The key label is black on an enabled button and grey (128, 128, 128) on a disabled one.
TEST(FlatButtonPainting, KeyLabelIsGreyWhenDisabled) {
    uitest::EnsureApp();
    ui::FlatButtonLook look;
    look.layout = ui::blGlyphLeft;
    for (const auto state : {ButtonState::Up, ButtonState::Disabled}) {
        look.vkKey.clear();
        const QImage without = Paint(look, {127, 25}, {state, false});
        look.vkKey = QStringLiteral("F3");
        const QImage with = Paint(look, {127, 25}, {state, false});
        const QRect label = uitest::DiffBox(without, with);
        ASSERT_FALSE(label.isNull());
        // 256 exceeds every lightness, so the first pixel is always taken.
        int darkest = 256;
        QColor ink;
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x)
                if (with.pixelColor(x, y).lightness() < darkest) {
                    darkest = with.pixelColor(x, y).lightness();
                    ink = with.pixelColor(x, y);
                }
        // Smoothed glyph edges blend with the face; the darkest pixel is the ink within a few steps.
        const int want = state == ButtonState::Disabled ? 128 : 0;
        EXPECT_NEAR(ink.red(), want, 4) << int(state);
        EXPECT_NEAR(ink.green(), want, 4) << int(state);
        EXPECT_NEAR(ink.blue(), want, 4) << int(state);
    }
}

TEST(FlatButtonPainting, RoundGivesRoundedCorners) {
    uitest::EnsureApp();
    TFlatButton b;
    b.resize(60, 25);
    b.SetRound(10);
    // SetRound gives the widget a mask that leaves out the corner and keeps the centre; round 0
    // clears the mask.
    EXPECT_FALSE(b.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(b.mask().contains(QPoint(30, 12)));
    b.SetRound(0);
    EXPECT_TRUE(b.mask().isEmpty());
}

TEST(FlatButtonPainting, SingleGlyphIsGreyedWhenDisabled) {
    uitest::EnsureApp();
    ui::FlatButtonLook look;
    QImage glyph(16, 16, QImage::Format_RGB32);
    glyph.fill(Qt::magenta);  // transparent (bottom-left pixel)
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x) glyph.setPixelColor(x, y, Qt::red);
    look.glyph = glyph;
    QImage up = Paint(look, {40, 40}, {ButtonState::Up, false});
    QImage off = Paint(look, {40, 40}, {ButtonState::Disabled, false});
    // x is (40 - 16 + 1) / 2 + 8 = 20, the middle of the glyph; y comes from the same layout with
    // no caption.
    QPoint centre((40 - 16 + 1) / 2 + 8, 0);
    centre.setY(
        ui::LayoutButton({{40, 40}, {16, 16}, {0, 0}, ui::blGlyphTop, -1, 4, ButtonState::Up}).glyphPos.y() +
        8);
    EXPECT_EQ(up.pixelColor(centre), QColor(Qt::red));
    QColor grey = off.pixelColor(centre);
    // Equal red and green, and a lightness above 128, show that the red square was greyed and
    // lightened.
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_GT(grey.lightness(), 128);
    // centre - 7 is glyph pixel (1, 1), which lies outside the red square and is magenta, so it
    // must show the face colour.
    EXPECT_EQ(off.pixelColor(centre.x() - 7, centre.y() - 7), gui::ToQColor(look.color))
        << "transparent kept";
}

}  // namespace

namespace {

TEST_F(FlatButtonWidget, HoverFollowsThePointerFromButtonToButton) {
    QPoint pointer;
    // Hover tracking reads the pointer through this function, so it follows pointer; the empty
    // function at the end restores the default.
    gui::SetPointerPosition([&] { return pointer; });
    auto moveTo = [&](TFlatButton* b, QPoint local) {
        pointer = b->mapToGlobal(local);
        uitest::Mouse(b, QEvent::MouseMove, local, Qt::NoButton);
    };
    // Focus is put on B2, so hovering B0 and B1 cannot come from focus.
    buttons[2]->setFocus();
    moveTo(buttons[0], {5, 5});
    EXPECT_TRUE(buttons[0]->Hovered());
    // Only one button at a time is tracked for hover.
    EXPECT_EQ(ui::HoverTrackedButton(), buttons[0]);
    moveTo(buttons[1], {5, 5});
    EXPECT_FALSE(buttons[0]->Hovered());
    EXPECT_TRUE(buttons[1]->Hovered());
    EXPECT_EQ(ui::HoverTrackedButton(), buttons[1]);
    QImage hovered = uitest::Grab(buttons[1]);
    // The hovered button's frame is drawn in its highlight colour.
    EXPECT_EQ(hovered.pixelColor(0, 12), gui::ToQColor(buttons[1]->ColorHighLight())) << "hover frame";
    gui::SetPointerPosition({});
}

}  // namespace

namespace {

TEST_F(FlatButtonWidget, SpaceIsReportedThroughOnSelectNextAndClicks) {
    std::vector<int> seen;
    buttons[0]->OnSelectNext = [&](QWidget*& source, QWidget*& dest, int key, bool&) {
        // For Space, source and destination come in as null; the key is still reported, the button
        // clicks and focus stays.
        EXPECT_EQ(source, nullptr);
        EXPECT_EQ(dest, nullptr);
        seen.push_back(key);
    };
    uitest::PressKey(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(seen, std::vector<int>{gui::VK_SPACE});
    EXPECT_EQ(clicks, std::vector<int>{0});
    EXPECT_EQ(QApplication::focusWidget(), buttons[0]);
}

TEST_F(FlatButtonWidget, MouseEventsFireWithButtonShiftAndPoint) {
    std::vector<QString> events;
    TFlatButton* b = buttons[1];
    b->OnMouseDown = [&](TFlatButton* s, Qt::MouseButton button, unsigned shift, int x, int y) {
        EXPECT_EQ(s, b);
        // Logged as the Qt button value (LeftButton 1, RightButton 2), the modifier bits (0 here)
        // and the local point.
        events.push_back(QStringLiteral("down %1 %2 %3,%4").arg(int(button)).arg(shift).arg(x).arg(y));
    };
    b->OnMouseMove = [&](TFlatButton*, unsigned shift, int x, int y) {
        events.push_back(QStringLiteral("move %1 %2,%3").arg(shift).arg(x).arg(y));
    };
    b->OnMouseUp = [&](TFlatButton*, Qt::MouseButton button, unsigned shift, int x, int y) {
        events.push_back(QStringLiteral("up %1 %2 %3,%4").arg(int(button)).arg(shift).arg(x).arg(y));
    };
    uitest::Mouse(b, QEvent::MouseButtonPress, {5, 6});
    uitest::Mouse(b, QEvent::MouseMove, {7, 8});
    uitest::Mouse(b, QEvent::MouseButtonRelease, {7, 8});
    uitest::Mouse(b, QEvent::MouseButtonPress, {9, 9}, Qt::RightButton);
    uitest::Mouse(b, QEvent::MouseButtonRelease, {9, 9}, Qt::RightButton);
    const std::vector<QString> expected = {"down 1 0 5,6", "move 0 7,8", "up 1 0 7,8", "down 2 0 9,9",
                                           "up 2 0 9,9"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(clicks, std::vector<int>{1}) << "the right button does not click";
}

TEST_F(FlatButtonWidget, CaptionTakesTheParentsFontUnlessItsOwnWasSet) {
    QFont parentFont(QStringLiteral("MS Sans Serif"));
    parentFont.setPixelSize(11);
    form->setFont(parentFont);
    TFlatButton* b = buttons[1];
    // A new button takes its font from its parent, here the form's 11-pixel font.
    EXPECT_TRUE(b->ParentFont());
    EXPECT_EQ(b->GetFont().name, "MS Sans Serif");
    EXPECT_EQ(b->GetFont().PixelSize(), 11);
    ui::FlatButtonLook look;
    look.caption = b->Caption();
    look.font.name = QStringLiteral("MS Sans Serif");
    look.font.height = 11;
    // The grabbed widget must match a look painted off-widget in the parent's font.
    EXPECT_EQ(uitest::Grab(b), Paint(look, b->size())) << "painted in the parent's font";
    gui::Font own;
    own.style = gui::fsBold;
    // Setting an own font clears ParentFont, so the form's later font change does not reach the
    // button; SetParentFont(true) picks up the form's current font.
    b->SetFont(own);
    form->setFont(QFont(QStringLiteral("Tahoma")));
    EXPECT_FALSE(b->ParentFont());
    EXPECT_EQ(b->GetFont(), own);
    b->SetParentFont(true);
    EXPECT_EQ(b->GetFont().name, "Tahoma");
}

TEST_F(FlatButtonWidget, RoundButtonIsHitInsideItsRoundedRegionOnly) {
    TFlatButton* b = buttons[2];
    // With round 20, corner (0, 0) of the 90 x 25 button lies outside its mask, so pressing there
    // does nothing.
    b->SetRound(20);
    uitest::Mouse(b, QEvent::MouseButtonPress, {0, 0});
    uitest::Mouse(b, QEvent::MouseButtonRelease, {0, 0});
    EXPECT_TRUE(clicks.empty()) << "the cut-off corner";
    uitest::Mouse(b, QEvent::MouseButtonPress, {45, 12});
    EXPECT_EQ(b->State(), ButtonState::Pressed);
    uitest::Mouse(b, QEvent::MouseButtonRelease, {45, 12});
    EXPECT_EQ(clicks, std::vector<int>{2});
}

TEST_F(FlatButtonWidget, StateFollowsEnablingAndPressingWithoutAPaint) {
    TFlatButton* b = buttons[1];
    b->setEnabled(false);
    EXPECT_EQ(b->State(), ButtonState::Disabled);
    b->setEnabled(true);
    EXPECT_EQ(b->State(), ButtonState::Up);
    uitest::Mouse(b, QEvent::MouseButtonPress, {5, 5});
    // y 40 is below the 25-pixel button: while the press is held the state shows Up, and back
    // inside it shows Pressed again.
    uitest::Mouse(b, QEvent::MouseMove, {5, 40});
    EXPECT_EQ(b->State(), ButtonState::Up) << "pressed, but the pointer left";
    uitest::Mouse(b, QEvent::MouseMove, {5, 5});
    EXPECT_EQ(b->State(), ButtonState::Pressed);
    b->SetGroupIndex(3);
    b->SetDown(true);
    // A down button in a group shows Exclusive, and releasing the mouse leaves it so, because the
    // group does not allow all up.
    EXPECT_EQ(b->State(), ButtonState::Exclusive);
    uitest::Mouse(b, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(b->State(), ButtonState::Exclusive) << "stays down: no all-up in its group";
}

}  // namespace

// A click handler that raises (memory running out, say) stops at the button: the event loop never sees
// it, the button comes up again and the next click is delivered.
TEST_F(FlatButtonWidget, AClickHandlerThatRaisesStopsAtTheButton) {
    int calls = 0;
    buttons[0]->OnClick = [&](TFlatButton*) {
        // Only the first call throws.
        if (++calls == 1) throw std::bad_alloc();
    };
    const QPoint centre = buttons[0]->rect().center();
    for (int click = 0; click < 2; ++click) {
        EXPECT_NO_THROW(uitest::Mouse(buttons[0], QEvent::MouseButtonPress, centre));
        EXPECT_NO_THROW(uitest::Mouse(buttons[0], QEvent::MouseButtonRelease, centre));
        // After each click, thrown from or not, the button is up again.
        EXPECT_FALSE(buttons[0]->Down());
    }
    EXPECT_EQ(calls, 2);
    // A click made with Space also reaches the handler, the third call.
    EXPECT_NO_THROW(uitest::PressKey(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
    EXPECT_EQ(calls, 3);
}
