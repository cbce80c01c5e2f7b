#pragma once
// What a cell of the order-line grid shows, computed without a window: the text after the column's
// display mask, the look of a row kind, the row header's marks and glyph, and how far a row grows for its
// second line. The painter asks these; tests ask them directly.
#include <optional>
#include <string>
#include <string_view>

#include "grid/column.h"

namespace grid {

// The text a data cell shows. Rows of kind "", "d" and "*" show non-blank texts by the column's display
// mask; "t" rows only when `force` (the grid's OnForceFormatThisCell answered true); other kinds never.
// Number columns (cfNumber, cfcombo) format the number the text holds, date columns (cfDate) the date;
// a text that holds no number or no date is shown unchanged.
std::string DisplayText(std::string_view text, std::string_view kind, const TColumn& column, bool force);
// The same with the format and mask given.
std::string DisplayText(std::string_view text, std::string_view kind, TColumnFormat format,
                        std::string_view displayMask, bool force);

// The look of a row kind's texts: "t" red and bold, "a" grey, byte 0x81 blue and bold, "-" bold.
struct KindStyle {
    std::optional<gui::TColor> color;  // none: the column's font colour
    bool bold = false;
};
KindStyle RowKindStyle(std::string_view kind);

// The marks a row's marker text (column 0) carries beside its kind.
enum class RowMark { None, Red, Green };  // third character "p" or "g"
struct MarkerFlags {
    bool highlighted = false;  // second character "h": the header is filled lime
    RowMark mark = RowMark::None;
};
MarkerFlags ParseMarker(std::string_view markerText);

// The row header's glyph for a kind: "D", "S", "Z", "A", "-", the bracket for byte 0x81, or nothing.
enum class HeaderGlyph { None, D, S, Z, A, Dash, Bracket };
HeaderGlyph HeaderGlyphOf(std::string_view kind);
const char* HeaderGlyphText(HeaderGlyph glyph);  // "" for None and Bracket

// The height a row takes for a second line whose word-wrapped text is `textHeight` pixels high. A row
// that already holds its text with 10 pixels to spare grows to DefaultRowHeight + text + 10 (so a second
// pass settles there); otherwise to DefaultRowHeight + text. Beyond MaxSecondHeight the row is held at
// it and the text is cut.
struct SecondLineFit {
    int rowHeight = 0;
    bool cut = false;
};
SecondLineFit SecondLineRowHeight(int currentRowHeight, int textHeight, int defaultRowHeight,
                                  int maxSecondHeight);

}  // namespace grid
