// The window's hint style: layout and pixels without a window, and a control's hint shown as a flat hint.
#include "ui/buttons/flat_hint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>

#include "platform/gui/application.h"
#include "platform/gui/color.h"

namespace {

// Lays the text out and paints it into an image of exactly the layout's size that starts fully
// transparent, so every pixel read later was put there by PaintFlatHint; the layout goes back
// through out when given, so tests can find the arrow and text rectangles.
QImage Painted(const QString& text, const ui::FlatHintStyle& style, ui::FlatHintLayout* out = nullptr) {
    const ui::FlatHintLayout layout = ui::LayOutFlatHint(text, style);
    QImage image(layout.size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ui::PaintFlatHint(painter, layout, text, style);
    // Ends painting so that all drawing has reached the image before it leaves the function.
    painter.end();
    if (out) *out = layout;
    return image;
}

}  // namespace

TEST(FlatHint, LongTextsWrapWithinTheMaximumWidth) {
    gui::EnsureApplication();
    const ui::FlatHintStyle style = ui::WindowHintStyle();
    const ui::FlatHintLayout shortOne = ui::LayOutFlatHint("Fett", style);
    QString longText;
    // Sixty copies of a 14-character word, about 840 characters, cannot fit on one line, so the
    // layout must wrap: the width lands between 500 and the 600 maximum and the height exceeds
    // three single-line heights.
    for (int i = 0; i < 60; ++i) longText += "Zeilenumbruch ";
    const ui::FlatHintLayout longOne = ui::LayOutFlatHint(longText, style);
    EXPECT_LT(shortOne.size.width(), 100);
    EXPECT_LE(longOne.size.width(), 600);
    EXPECT_GT(longOne.size.width(), 500);
    EXPECT_GT(longOne.size.height(), 3 * shortOne.size.height()) << "wrapped onto several lines";
    EXPECT_EQ(style.font.family(), "Tahoma");
    EXPECT_EQ(style.font.pixelSize(), 11);
}

// Pixels are read at places taken from the returned layout: both outer corners and a point just
// inside the arrow rectangle must be the border colour, the arrow's centre white, and the text
// rectangle's last pixel the pale hint background.
TEST(FlatHint, BorderAndStripInTheStyleColourWithAWhiteArrow) {
    gui::EnsureApplication();
    ui::FlatHintLayout layout;
    const QImage image = Painted("Ausrichtung links", ui::WindowHintStyle(), &layout);
    const QRgb border = gui::ToQColor(16744576).rgb();
    EXPECT_EQ(border, qRgb(128, 128, 255));
    EXPECT_EQ(image.pixel(0, 0), border);
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), border);
    EXPECT_EQ(image.pixel(layout.arrow.left() + 1, layout.arrow.top() + 1), border);
    EXPECT_EQ(image.pixel(layout.arrow.center()), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(layout.text.right(), layout.text.bottom()), qRgb(255, 255, 225))
        << "hint background";
}

// Sends a tool-tip help event to a child button, as the platform would, and expects the installed
// flat hint to take it over: it shows the button's text while the plain QToolTip stays hidden, and
// a Leave event on the button hides it again.
TEST(FlatHint, AControlsHintShowsAsTheWindowsFlatHintAndHidesOnLeaving) {
    gui::EnsureApplication();
    QWidget window;
    auto* button = new QPushButton("B", &window);
    button->setToolTip("Text fett");
    window.show();
    ui::InstallFlatHint(&window, ui::WindowHintStyle());
    ui::FlatHintWindow* hint = ui::FlatHintOf(&window);
    ASSERT_NE(hint, nullptr);
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &help);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->Text(), "Text fett");
    EXPECT_FALSE(QToolTip::isVisible()) << "no plain tool tip beside it";
    EXPECT_LE(hint->width(), 600);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_FALSE(hint->isVisible());
    QWidget other;  // a window without the style keeps the platform's tips
    EXPECT_EQ(ui::FlatHintOf(&other), nullptr);
}

// FlatHintPosition is a pure function of pointer, box size and screen. From the cases: the box
// sits 20 below the pointer (100,100 gives 100,120); past the right edge x becomes 800 - 120 =
// 680; near the bottom the box ends 4 above the pointer (590 - 24 = 566); a negative x is clamped
// to 0.
TEST(FlatHint, BoxStaysOnTheScreenAndGoesAboveThePointerWhereThereIsNoRoomBelow) {
    const QRect screen(0, 0, 800, 600);
    const QSize box(120, 20);
    const struct {
        const char* what;
        QPoint pointer, expected;
    } cases[] = {
        {"room everywhere: just below the pointer", {100, 100}, {100, 120}},
        {"at the right edge: moved left to end at it", {750, 100}, {680, 120}},
        {"at the bottom: above the pointer", {100, 590}, {100, 566}},
        {"in the bottom-right corner: both", {790, 590}, {680, 566}},
        {"left of the screen: at its left edge", {-40, 100}, {0, 120}},
    };
    for (const auto& c : cases) {
        const QPoint p = ui::FlatHintPosition(c.pointer, box, screen);
        EXPECT_EQ(p, c.expected) << c.what;
        EXPECT_TRUE(screen.contains(QRect(p, box))) << c.what;
    }
    // On a second monitor right of the first, with a task bar at its top.
    EXPECT_EQ(ui::FlatHintPosition({1990, 35}, box, QRect(1920, 40, 1280, 984)), QPoint(1990, 55));
}

// Deleting the window must destroy its hint window at once; the QPointer is checked right after
// delete with no event loop run, so a deferred deletion would fail.
TEST(FlatHint, HintWindowGoesWithItsWindowAtOnce) {
    gui::EnsureApplication();
    auto* window = new QWidget;
    ui::InstallFlatHint(window, ui::WindowHintStyle());
    QPointer<ui::FlatHintWindow> hint = ui::FlatHintOf(window);
    ASSERT_FALSE(hint.isNull());
    delete window;
    EXPECT_TRUE(hint.isNull()) << "no event loop needed to take the hint window away";
}

// A help event two pixels inside the bottom-right corner of the primary screen's available area
// must still give a hint lying wholly on that area and above the pointer.
TEST(FlatHint, HintAskedForInTheScreensCornerIsShownWhollyOnTheScreen) {
    gui::EnsureApplication();
    QWidget window;
    auto* button = new QPushButton("B", &window);
    button->setToolTip("Ein Hinweis, der am Rand des Bildschirms erscheint");
    window.show();
    ui::InstallFlatHint(&window, ui::WindowHintStyle());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint corner = screen.bottomRight() - QPoint(2, 2);
    QHelpEvent help(QEvent::ToolTip, button->mapFromGlobal(corner), corner);
    QApplication::sendEvent(button, &help);
    ui::FlatHintWindow* hint = ui::FlatHintOf(&window);
    ASSERT_TRUE(hint->isVisible());
    EXPECT_TRUE(screen.contains(hint->geometry()))
        << "hint at " << hint->geometry().x() << "," << hint->geometry().y();
    EXPECT_LT(hint->geometry().bottom(), corner.y()) << "above the pointer";
}
