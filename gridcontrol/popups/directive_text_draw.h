#pragma once
// Draws or measures a text with directives (see directive_text.h) in a rectangle: runs left to right
// with the current font, a line's height that of "Wg" in the current font, the base font restored at
// the end. Images come from the caller; an image that cannot be found leaves its place empty.
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <functional>

class QPainter;

namespace gridcontrol {

struct DirectiveTextStyle {
    QFont font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    // Looks an image up by name; a null pixmap when there is none.
    std::function<QPixmap(const QString& name)> image;
};

// With a null painter only measures. Returns the size the text takes.
QSize DrawDirectiveText(QPainter* painter, const QRect& rect, const QString& text,
                        const DirectiveTextStyle& style);

}  // namespace gridcontrol
