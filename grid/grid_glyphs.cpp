/*
 * Builds the grid's bitmaps from character art once and hands them out by name; GridBitmap draws
 * the clip with FromArt on its first call.
 */
#include "grid/grid_glyphs.h"

#include <QColor>

namespace grid {

namespace {

// A paper clip lying on its side: '#' the wire, '+' its light edge, '.' transparent.
constexpr const char* kClipArt[8] = {
    "...##############...", "..#++++++++++++++#..", ".#+..##########..+#.", "#+..#++++++++++#..+#",
    "#+..#+..####...#..+#", ".#+..#++++++++#..+#.", "..#++##########++#..", "...##############...",
};

// Each art row must hold at least width characters; any character other than '#' and '+' stays
// transparent.
QImage FromArt(const char* const* art, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (art[y][x] == '#') image.setPixelColor(x, y, QColor(0, 0, 128));
            if (art[y][x] == '+') image.setPixelColor(x, y, QColor(160, 160, 200));
        }
    return image;
}

}  // namespace

const QImage& GridBitmap(std::string_view name) {
    static const QImage clip = FromArt(kClipArt, 20, 8);
    // Static, so the returned reference stays valid also for an unknown name.
    static const QImage none;
    return name == "CLIP_G" ? clip : none;
}

}  // namespace grid
