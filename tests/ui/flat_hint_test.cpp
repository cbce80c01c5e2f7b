// The window's hint style: layout and pixels without a window, and a control's hint shown as a flat hint.
#include "ui/buttons/flat_hint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>

#include "platform/gui/application.h"
#include "platform/gui/color.h"

namespace {

QImage Painted(const QString& text, const ui::FlatHintStyle& style, ui::FlatHintLayout* out = nullptr) {
    const ui::FlatHintLayout layout = ui::LayOutFlatHint(text, style);
    QImage image(layout.size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ui::PaintFlatHint(painter, layout, text, style);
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
    for (int i = 0; i < 60; ++i) longText += "Zeilenumbruch ";
    const ui::FlatHintLayout longOne = ui::LayOutFlatHint(longText, style);
    EXPECT_LT(shortOne.size.width(), 100);
    EXPECT_LE(longOne.size.width(), 600);
    EXPECT_GT(longOne.size.width(), 500);
    EXPECT_GT(longOne.size.height(), 3 * shortOne.size.height()) << "wrapped onto several lines";
    EXPECT_EQ(style.font.family(), "Tahoma");
    EXPECT_EQ(style.font.pixelSize(), 11);
}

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
