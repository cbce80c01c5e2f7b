#include "plugin/function1_icon.h"

#include <QPainter>
#include <QPixmap>

namespace plugin {

namespace {

QPixmap CalculatorPicture(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(QColor(40, 52, 84), 1.5));
    p.setBrush(QColor(74, 96, 150));
    p.drawRoundedRect(QRectF(5, 1.5, 22, 29), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 236, 204));
    p.drawRect(QRectF(8, 4.5, 16, 6));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const bool percentKey = row == 0 && col == 2;
            p.setBrush(percentKey ? QColor(255, 170, 60) : QColor(236, 240, 248));
            p.drawRect(QRectF(8 + col * 5.75, 13.5 + row * 5.5, 4.5, 4));
        }
    return picture;
}

}  // namespace

QIcon FunctionWindowIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) icon.addPixmap(CalculatorPicture(size));
    return icon;
}

}  // namespace plugin
