#pragma once
// The order-line grid's bitmaps, looked up by the names the grid uses: "CLIP_G", the 20 x 8 clip shown
// where a row's second line is cut off. Our own art; transparent where it shows nothing.
#include <QImage>
#include <string_view>

namespace grid {

// A null image for a name that has no bitmap.
const QImage& GridBitmap(std::string_view name);

}  // namespace grid
