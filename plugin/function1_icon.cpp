/*
 * Draws a small calculator picture at 16, 32 and 48 pixels and bundles the three into one icon.
 * The picture is drawn in a 32-unit square scaled to the size asked for.
 */
#include "plugin/function1_icon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <array>

namespace plugin {

namespace {

QImage CalculatorPicture(int size) {
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is in 32 units. At size 16 the factor is 0.5, so the body at x 5 to 27 lands at
    // 2.5 to 13.5.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(QColor(40, 52, 84), 1.5));
    p.setBrush(QColor(74, 96, 150));
    p.drawRoundedRect(QRectF(5, 1.5, 22, 29), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 236, 204));
    p.drawRect(QRectF(8, 4.5, 16, 6));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Only the top-right key of the 3×3 grid is orange.
            const bool percentKey = row == 0 && col == 2;
            p.setBrush(percentKey ? QColor(255, 170, 60) : QColor(236, 240, 248));
            // Keys step 5.75 across. The third column ends at 8 + 11.5 + 4.5 = 24, the display's
            // right edge.
            p.drawRect(QRectF(8 + col * 5.75, 13.5 + row * 5.5, 4.5, 4));
        }
    return picture;
}

}  // namespace

QIcon FunctionWindowIcon() {
    // The pictures are drawn once per process; each window gets its own icon made from them.
    static const std::array<QImage, 3> pictures = {CalculatorPicture(16), CalculatorPicture(32),
                                                   CalculatorPicture(48)};
    QIcon icon;
    for (const QImage& picture : pictures) icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}

}  // namespace plugin
