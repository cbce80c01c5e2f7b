#pragma once
// The edit family's button bitmaps, looked up by the names the family uses: "I_FLATCHOICE" (a form
// button), "I_BTNCOMBO" (drop-down arrow), "I_BTNELLIPSIS" (three dots) and "I_BTNCALC" (calculator).
// Our own art, drawn from character pictures; an unknown name gives a null image.
#include <QImage>
#include <string_view>

namespace gridcontrol {

const QImage& EditBitmap(std::string_view name);

}  // namespace gridcontrol
