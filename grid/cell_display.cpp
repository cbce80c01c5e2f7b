/*
 * Works out what a grid cell shows from plain strings and numbers, with no window involved.
 * DisplayText returns the text as is for an empty mask or blank text. It then asks FormattedKind
 * whether the row kind formats at all, and Formatted picks number or date formatting by the column
 * format. Whenever the text does not parse, the text comes back unchanged. The kind look-ups and
 * SecondLineRowHeight are independent of one another and keep no state.
 */
#include "grid/cell_display.h"

#include "grid/date_text.h"
#include "numbers/number_format.h"

namespace grid {

namespace {

// Empty text counts as blank too; only spaces are skipped, so a tab makes the text non-blank.
bool Blank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

bool FormattedKind(std::string_view kind) {
    return kind.empty() || kind == "d" || kind == "*";
}

// cfcombo columns format like number columns; cfString, cfdblocate and cfcheck fall through to the
// unchanged text.
std::string Formatted(std::string_view text, TColumnFormat format, std::string_view mask) {
    if (format == cfNumber || format == cfcombo) {
        long double value = 0;
        if (!numbers::TryParseFloat(text, value)) return std::string(text);
        return numbers::FormatFloat(mask, value);
    }
    if (format == cfDate) {
        auto date = TryParseDateTime(text);
        return date ? FormatDateTime(mask, *date) : std::string(text);
    }
    return std::string(text);
}

}  // namespace

std::string DisplayText(std::string_view text, std::string_view kind, TColumnFormat format,
                        std::string_view displayMask, bool force) {
    // This check comes before the kind check, so a forced "t" row with a blank text still shows
    // that text unformatted.
    if (displayMask.empty() || Blank(text)) return std::string(text);
    if (FormattedKind(kind) || (kind == "t" && force)) return Formatted(text, format, displayMask);
    return std::string(text);
}

std::string DisplayText(std::string_view text, std::string_view kind, const TColumn& column, bool force) {
    return DisplayText(text, kind, column.Format(), column.DisplayMask(), force);
}

KindStyle RowKindStyle(std::string_view kind) {
    if (kind == "t") return {gui::RGB(255, 0, 0), true};
    if (kind == "a") return {gui::RGB(128, 128, 128), false};
    if (kind == "\x81") return {gui::RGB(0, 0, 255), true};
    if (kind == "-") return {std::nullopt, true};
    return {};
}

MarkerFlags ParseMarker(std::string_view markerText) {
    MarkerFlags flags;
    // Index 0 is not inspected; flags start at index 1. For example "xhp" gives highlighted and
    // Red, while "xg" is too short to carry a mark.
    flags.highlighted = markerText.size() > 1 && markerText[1] == 'h';
    if (markerText.size() > 2 && markerText[2] == 'p') flags.mark = RowMark::Red;
    if (markerText.size() > 2 && markerText[2] == 'g') flags.mark = RowMark::Green;
    return flags;
}

HeaderGlyph HeaderGlyphOf(std::string_view kind) {
    if (kind == "d") return HeaderGlyph::D;
    if (kind == "*") return HeaderGlyph::S;
    if (kind == "t") return HeaderGlyph::Z;
    if (kind == "a") return HeaderGlyph::A;
    if (kind == "-") return HeaderGlyph::Dash;
    // Bracket has no text of its own: HeaderGlyphText answers "" for it through its default
    // branch.
    if (kind == "\x81") return HeaderGlyph::Bracket;
    return HeaderGlyph::None;
}

const char* HeaderGlyphText(HeaderGlyph glyph) {
    switch (glyph) {
        case HeaderGlyph::D:
            return "D";
        case HeaderGlyph::S:
            return "S";
        case HeaderGlyph::Z:
            return "Z";
        case HeaderGlyph::A:
            return "A";
        case HeaderGlyph::Dash:
            return "-";
        default:
            return "";
    }
}

SecondLineFit SecondLineRowHeight(int currentRowHeight, int textHeight, int defaultRowHeight,
                                  int maxSecondHeight) {
    // Example with default 18 and text 40: at current 20, 30 < 40 gives 58; at 58, 68 < 40 fails
    // and gives 68; at 68 it stays 68. With a maximum of 60 this becomes {60, cut}.
    const int wanted = currentRowHeight + 10 < textHeight ? defaultRowHeight + textHeight
                                                          : defaultRowHeight + textHeight + 10;
    if (wanted > maxSecondHeight) return {maxSecondHeight, true};
    return {wanted, false};
}

}  // namespace grid
