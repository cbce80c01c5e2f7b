/*
 * Draws the rich-text toolbar's button pictures in code. Each glyph is painted with a QPainter
 * onto a 16 x 16 image that starts filled with the key colour, so every pixel left unpainted shows
 * the button face. Small helpers paint letters, text lines, pages, scissors, a clipboard, a grid
 * and an undo arrow, and DrawGlyph picks them per glyph. RichToolbarGlyph draws the whole set once
 * and hands out images from it.
 */
#include "ui/richtext/rich_toolbar_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace ui {

namespace {

constexpr QRgb kKeyColor = 0xFFFF00FF;  // never drawn: marks what shows the button face
const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kAccent(0, 0, 128);

void Letter(QPainter& p, const QString& letter, bool bold, bool italic) {
    QFont font("DejaVu Serif");
    font.setPixelSize(14);
    font.setBold(bold);
    font.setItalic(italic);
    // Without antialiasing, each edge pixel of the letter is either pure ink or untouched key
    // colour; a blended pixel would no longer match the key colour and would stay visible on the
    // button.
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(kInk);
    // The text box spans rows -1 to 13, above the underline drawn at row 14 and the key pixel's
    // row 15.
    p.drawText(QRect(0, -1, 16, 15), Qt::AlignCenter, letter);
}

// Four lines of text, set flush left, centred or flush right.
void AlignLines(QPainter& p, Qt::Alignment alignment) {
    const int widths[] = {12, 8, 12, 8};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        // Lines are 12 and 8 pixels wide. Flush left, both start at x 2; flush right, at 2 and 6;
        // centred, at 2 and 4. They lie on rows 3, 6, 9 and 12.
        const int x = alignment == Qt::AlignLeft ? 2 : alignment == Qt::AlignRight ? 14 - w : 8 - w / 2;
        p.fillRect(x, 3 + i * 3, w, 1, kInk);
    }
}

void Page(QPainter& p, int x, int y, int w, int h) {
    p.fillRect(x, y, w, h, kPaper);
    p.setPen(kInk);
    p.drawRect(x, y, w - 1, h - 1);
    // Ruled lines fall on every second row inside the frame; for the copy glyph's back page (y 1,
    // height 10) they fall on rows 3, 5 and 7.
    for (int line = y + 2; line < y + h - 2; line += 2) p.drawLine(x + 2, line, x + w - 3, line);
}

void Scissors(QPainter& p) {
    p.setPen(kInk);
    p.drawLine(5, 1, 9, 9);
    p.drawLine(10, 1, 6, 9);
    p.setPen(kAccent);
    p.drawEllipse(2, 9, 4, 4);
    p.drawEllipse(9, 9, 4, 4);
}

void Clipboard(QPainter& p) {
    p.fillRect(1, 2, 10, 12, QColor(160, 120, 60));
    p.fillRect(4, 1, 4, 3, QColor(96, 96, 96));
    Page(p, 6, 6, 9, 9);
}

void Grid(QPainter& p) {
    p.fillRect(1, 2, 14, 12, kPaper);
    p.setPen(kInk);
    p.drawRect(1, 2, 13, 11);
    p.drawLine(1, 6, 14, 6);
    p.drawLine(1, 10, 14, 10);
    p.drawLine(6, 2, 6, 13);
    p.drawLine(10, 2, 10, 13);
}

void UndoArrow(QPainter& p) {
    p.setPen(QPen(kAccent, 2));
    QPainterPath path;
    path.moveTo(4, 7);
    path.cubicTo(8, 3, 14, 5, 12, 12);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    // The arrowhead is a filled triangle drawn without a pen after the curve, so it covers the
    // curve's start at (4, 7).
    p.drawPolygon(QPolygon({QPoint(1, 8), QPoint(7, 3), QPoint(7, 9)}));
}

QImage DrawGlyph(RichGlyph glyph) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(kKeyColor);
    QPainter p(&image);
    switch (glyph) {
        case RichGlyph::Cut:
            Scissors(p);
            break;
        case RichGlyph::Copy:
            Page(p, 1, 1, 9, 10);
            Page(p, 6, 5, 9, 10);
            break;
        case RichGlyph::Paste:
            Clipboard(p);
            break;
        case RichGlyph::Bold:
            Letter(p, "B", true, false);
            break;
        case RichGlyph::Italic:
            Letter(p, "I", false, true);
            break;
        case RichGlyph::Underline:
            Letter(p, "U", false, false);
            p.fillRect(3, 14, 10, 1, kInk);
            break;
        case RichGlyph::AlignLeft:
            AlignLines(p, Qt::AlignLeft);
            break;
        case RichGlyph::AlignCenter:
            AlignLines(p, Qt::AlignHCenter);
            break;
        case RichGlyph::AlignRight:
            AlignLines(p, Qt::AlignRight);
            break;
        case RichGlyph::Table:
            Grid(p);
            break;
        case RichGlyph::Undo:
            UndoArrow(p);
            break;
    }
    // The painter must end before setPixel edits the image it paints on.
    p.end();
    // The key colour must stay in the bottom-left corner, where the button looks it up.
    image.setPixel(0, 15, kKeyColor);
    return image;
}

// The count relies on Undo being the last enumerator and on the enumerators running from 0 without
// gaps, so a glyph added after Undo needs this line changed.
constexpr int kGlyphCount = static_cast<int>(RichGlyph::Undo) + 1;

}  // namespace

QImage RichToolbarGlyph(RichGlyph glyph) {
    // Every toolbar shows the same pictures: they are drawn once per process and shared by all buttons.
    static const std::array<QImage, kGlyphCount> glyphs = [] {
        std::array<QImage, kGlyphCount> all;
        // The lambda runs once, on the first call; C++ guarantees this even when first calls race.
        for (int i = 0; i < kGlyphCount; ++i) all[i] = DrawGlyph(static_cast<RichGlyph>(i));
        return all;
    }();
    return glyphs[static_cast<size_t>(glyph)];
}

}  // namespace ui
