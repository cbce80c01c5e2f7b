/*
 * Builds the edit family's button images from 16 by 16 character pictures and hands them out by
 * name. FromArt turns one picture into a premultiplied ARGB image. EditBitmap builds its map of
 * four images on the first call and keeps it, and a shared null image, for the life of the
 * program, so callers may hold the returned reference. A name not in the map gets the null image.
 */
#include "gridcontrol/editors/edit_glyphs.h"

#include <QColor>
#include <map>
#include <string>

namespace gridcontrol {

namespace {

// '#' black, '+' dark gray, 'o' white, '.' transparent; 16 x 16 each.
constexpr const char* kChoiceArt[16] = {
    "................", "................", "................", "................",
    "...##########...", "...#oooooooo#...", "...#o++++++o#...", "...#oooooooo#...",
    "...#o++++oo+#...", "...#oooooooo#...", "...##########...", "................",
    "................", "................", "................", "................",
};
constexpr const char* kComboArt[16] = {
    "................", "................", "................", "................",
    "................", "................", "....#######.....", ".....#####......",
    "......###.......", ".......#........", "................", "................",
    "................", "................", "................", "................",
};
constexpr const char* kEllipsisArt[16] = {
    "................", "................", "................", "................",
    "................", "................", "................", "................",
    "................", "...##..##..##...", "...##..##..##...", "................",
    "................", "................", "................", "................",
};
constexpr const char* kCalcArt[16] = {
    "................", "...##########...", "...#++++++++#...", "...#+oooooo+#...",
    "...#++++++++#...", "...#+#+#+#++#...", "...#++++++++#...", "...#+#+#+#++#...",
    "...#++++++++#...", "...#+#+#+#++#...", "...#++++++++#...", "...#+###+#++#...",
    "...#++++++++#...", "...##########...", "................", "................",
};

// Reads art[y][x] for 16 rows of 16 characters, so each picture needs at least that many. The
// image starts transparent, so '.' and any character other than the three listed stay clear.
QImage FromArt(const char* const* art) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const char c = art[y][x];
            if (c == '#') image.setPixelColor(x, y, QColor(0, 0, 0));
            if (c == '+') image.setPixelColor(x, y, QColor(96, 96, 96));
            if (c == 'o') image.setPixelColor(x, y, QColor(255, 255, 255));
        }
    return image;
}

}  // namespace

const QImage& EditBitmap(std::string_view name) {
    // The std::less<> comparator lets find take the string_view directly, without building a
    // std::string for each lookup. The map is built on the first call and reused after that.
    static const std::map<std::string, QImage, std::less<>> bitmaps = {
        {"I_FLATCHOICE", FromArt(kChoiceArt)},
        {"I_BTNCOMBO", FromArt(kComboArt)},
        {"I_BTNELLIPSIS", FromArt(kEllipsisArt)},
        {"I_BTNCALC", FromArt(kCalcArt)},
    };
    static const QImage none;
    auto it = bitmaps.find(name);
    return it == bitmaps.end() ? none : it->second;
}

}  // namespace gridcontrol
