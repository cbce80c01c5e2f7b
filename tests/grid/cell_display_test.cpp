// What a cell shows, without a window: display masks by row kind and column format, the look of row
// kinds, the row header's marks and glyphs, and the growth of a row for its second line.
#include <gtest/gtest.h>

#include "grid/cell_display.h"
#include "grid/date_text.h"
#include "numbers/number_settings.h"

namespace {

using grid::DisplayText;

class CellDisplay : public ::testing::Test {
  protected:
    void SetUp() override { numbers::ResetSettings(numbers::NumberSettings{}); }  // "," decimal, "." thousands
};

TEST_F(CellDisplay, DisplayTextByKindFormatAndMask) {
    struct Case {
        const char* text;
        const char* kind;
        TColumnFormat format;
        const char* mask;
        bool force;
        const char* shown;
    } cases[] = {
        {"16", "", cfNumber, "##.00 '%'", false, "16,00 %"},
        {"16", "d", cfcombo, "##.00 '%'", false, "16,00 %"},
        {"16", "*", cfNumber, "##.00 '%'", false, "16,00 %"},
        {"0,00", "", cfNumber, "#.00;-#.00;#", false, ""},  // a zero section of "#" shows nothing
        {"   ", "", cfNumber, "#.00", false, "   "},        // blanks stay blanks
        {"", "", cfNumber, "#.00", false, ""},
        {"12,5", "t", cfNumber, "#.00", false, "12,5"},  // sum rows only where asked
        {"12,5", "t", cfNumber, "#.00", true, "12,50"},
        {"12,5", "a", cfNumber, "#.00", true, "12,5"},  // other kinds never
        {"12,5", "-", cfNumber, "#.00", true, "12,5"},
        {"12,5", "\x81", cfNumber, "#.00", true, "12,5"},
        {"12,5", "", cfString, "#.00", false, "12,5"},  // only number and date columns format
        {"12,5", "", cfdblocate, "#.00", false, "12,5"},
        {"12,5", "", cfNumber, "", false, "12,5"},  // no mask, no formatting
        {"2", "", cfNumber, "0.###", false, "2"},
        {"2,5", "", cfNumber, "0.###", false, "2,5"},
        {"31.12.2024", "", cfDate, "yyyy-mm-dd", false, "2024-12-31"},
        {"1.2.24 9:05", "", cfDate, "dd/mm/yyyy hh:nn", false, "01.02.2024 09:05"},
        {"kein Datum", "", cfDate, "dd.mm.yyyy", false, "kein Datum"},
        // A text that holds no number is shown as it is, never as a formatted 0.
        {"16 %", "", cfcombo, "##.00 '%'", false, "16 %"},
        {"1.234,50", "", cfNumber, "#######.00 'DM'", false, "1.234,50"},
        {"abc", "t", cfNumber, "#.00", true, "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayText(c.text, c.kind, c.format, c.mask, c.force), c.shown)
            << "text \"" << c.text << "\" kind \"" << c.kind << "\" mask \"" << c.mask << "\"";
}

TEST_F(CellDisplay, KindStyles) {
    EXPECT_EQ(grid::RowKindStyle("t").color, gui::RGB(255, 0, 0));
    EXPECT_TRUE(grid::RowKindStyle("t").bold);
    EXPECT_EQ(grid::RowKindStyle("a").color, gui::RGB(128, 128, 128));
    EXPECT_FALSE(grid::RowKindStyle("a").bold);
    EXPECT_EQ(grid::RowKindStyle("\x81").color, gui::RGB(0, 0, 255));
    EXPECT_TRUE(grid::RowKindStyle("\x81").bold);
    EXPECT_FALSE(grid::RowKindStyle("-").color);
    EXPECT_TRUE(grid::RowKindStyle("-").bold);
    for (const char* plain : {"", "d", "*", "x"}) {
        EXPECT_FALSE(grid::RowKindStyle(plain).color) << plain;
        EXPECT_FALSE(grid::RowKindStyle(plain).bold) << plain;
    }
}

TEST_F(CellDisplay, MarkerFlagsAndGlyphs) {
    EXPECT_TRUE(grid::ParseMarker("dh").highlighted);
    EXPECT_FALSE(grid::ParseMarker("d").highlighted);
    EXPECT_TRUE(grid::ParseMarker("hh").highlighted);
    EXPECT_EQ(grid::ParseMarker("d p").mark, grid::RowMark::Red);
    EXPECT_EQ(grid::ParseMarker("dhg").mark, grid::RowMark::Green);
    EXPECT_EQ(grid::ParseMarker("dp").mark, grid::RowMark::None);  // the third character counts
    EXPECT_EQ(grid::HeaderGlyphOf("d"), grid::HeaderGlyph::D);
    EXPECT_EQ(grid::HeaderGlyphOf("*"), grid::HeaderGlyph::S);
    EXPECT_EQ(grid::HeaderGlyphOf("t"), grid::HeaderGlyph::Z);
    EXPECT_EQ(grid::HeaderGlyphOf("a"), grid::HeaderGlyph::A);
    EXPECT_EQ(grid::HeaderGlyphOf("-"), grid::HeaderGlyph::Dash);
    EXPECT_EQ(grid::HeaderGlyphOf("\x81"), grid::HeaderGlyph::Bracket);
    EXPECT_EQ(grid::HeaderGlyphOf(""), grid::HeaderGlyph::None);
    EXPECT_STREQ(grid::HeaderGlyphText(grid::HeaderGlyph::Z), "Z");
}

TEST_F(CellDisplay, SecondLineGrowsThenSettlesOrIsCut) {
    struct Case {
        int current, text, defaultHeight, max;
        int height;
        bool cut;
    } cases[] = {
        {17, 30, 17, 50, 47, false},  // first pass: the row cannot hold the text yet
        {47, 30, 17, 50, 50, true},   // second pass wants 57: held at the maximum, cut
        {50, 30, 17, 50, 50, true},   // and stays there
        {17, 30, 17, 100, 47, false}, {47, 30, 17, 100, 57, false},  // settles on default + text + 10
        {57, 30, 17, 100, 57, false}, {17, 13, 17, 50, 40, false},  {40, 13, 17, 50, 40, false},
    };
    for (const Case& c : cases) {
        grid::SecondLineFit fit = grid::SecondLineRowHeight(c.current, c.text, c.defaultHeight, c.max);
        EXPECT_EQ(fit.rowHeight, c.height) << c.current << "/" << c.text << "/" << c.max;
        EXPECT_EQ(fit.cut, c.cut) << c.current << "/" << c.text << "/" << c.max;
    }
}

TEST_F(CellDisplay, DatesThatDoNotExistAreNoDates) {
    EXPECT_TRUE(grid::TryParseDateTime("29.02.2024"));
    EXPECT_FALSE(grid::TryParseDateTime("29.02.2023"));
    EXPECT_FALSE(grid::TryParseDateTime("31.04.2024"));
    EXPECT_FALSE(grid::TryParseDateTime("1.13.2024"));
    EXPECT_FALSE(grid::TryParseDateTime("1.2.2024 25:00"));
    EXPECT_FALSE(grid::TryParseDateTime("1.2"));
    EXPECT_EQ(grid::TryParseDateTime(" 1.2.99 ")->year, 1999);
}

}  // namespace
