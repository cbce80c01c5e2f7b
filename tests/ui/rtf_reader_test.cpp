/*
 * Feeds RTF text to rtf::Read and checks the Document it returns: the recovered text, character
 * formats, paragraph alignment, tables, hyperlink targets and pictures, plus LooksLikeRtf. Small
 * helpers flatten the blocks, table cells included, into one paragraph list. Text can then be
 * compared as a "|"-joined string, and a format looked up by a word of its run. Most inputs are
 * inline strings, and one is a fixture file written by another word processor.
 */
#include "ui/richtext/rtf_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using rtf::Alignment;
using rtf::CharFormat;
using rtf::Document;

// All paragraphs, those of table cells included, in reading order.
std::vector<rtf::Paragraph> Paragraphs(const Document& document) {
    std::vector<rtf::Paragraph> out;
    for (const rtf::Block& block : document.blocks) {
        // A block is either a paragraph or a table. Any block that is not a paragraph is read as a
        // table and unrolled row by row, cell by cell.
        if (const auto* paragraph = std::get_if<rtf::Paragraph>(&block)) {
            out.push_back(*paragraph);
            continue;
        }
        for (const rtf::TableRow& row : std::get<rtf::Table>(block).rows)
            for (const rtf::TableCell& cell : row.cells)
                out.insert(out.end(), cell.paragraphs.begin(), cell.paragraphs.end());
    }
    return out;
}

// Paragraph texts joined by "|", in UTF-8 for readable failures.
std::string Texts(const Document& document) {
    std::string out;
    const std::vector<rtf::Paragraph> paragraphs = Paragraphs(document);
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        // One separator between paragraphs and none at the ends, so "one\par two" gives "one|two"
        // and an empty paragraph shows as "||".
        if (i > 0) out += "|";
        for (const rtf::Run& run : paragraphs[i].runs) out += run.text.toStdString();
    }
    return out;
}

// The format of the run that contains `needle`.
CharFormat FormatOf(const Document& document, const QString& needle) {
    // Returns the first run, in reading order, whose text contains needle; a needle that spans two
    // runs matches nothing.
    for (const rtf::Paragraph& paragraph : Paragraphs(document))
        for (const rtf::Run& run : paragraph.runs)
            if (run.text.contains(needle)) return run.format;
    // A missing word fails the test but still returns a default format, so the caller's comparison
    // runs.
    ADD_FAILURE() << "no run with " << needle.toStdString();
    return {};
}

std::string ReadFixture(const char* name) {
    // RTF_DATA_DIR is joined as it is, so it must end with a path separator. Binary mode keeps the
    // file's bytes, line ends included, unchanged.
    std::ifstream file(std::string(RTF_DATA_DIR) + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    // A file that failed to open yields an empty string after the failed check.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One input and the paragraph texts it must yield, joined by "|".
struct TextCase {
    // Names the generated test. Truncated input keeps what was read so far, and an unclosed group,
    // a \' or a backslash at the very end drops only itself. Text after the outermost group closes
    // is ignored, as "a}}} b" giving "a" shows.
    const char* name;
    // Raw input bytes. After \binN, the N bytes that follow the delimiting space are data even
    // when they are braces. In "a\bin3 {}}b\par}" the three bytes "{}}" are skipped, so the depth
    // is unchanged and "b" follows "a". A count longer than the input ends the reading with what
    // came before.
    std::string input;
    std::string expected;
};

class RtfReaderText : public testing::TestWithParam<TextCase> {};

// Input that does not open as RTF is read as plain text. Each CR LF, LF or CR ends a paragraph,
// and bytes are read in the same code page as \' escapes. A final line break adds no empty
// paragraph, so "a\r\n\r\nb\r\n" gives "a||b".
TEST_P(RtfReaderText, RecoversTheText) {
    EXPECT_EQ(Texts(rtf::Read(GetParam().input)), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RtfReaderText, testing::Values(
    TextCase{"Plain", R"({\rtf1 Hello world\par})", "Hello world"},
    TextCase{"LastParagraphWithoutPar", R"({\rtf1 one\par two})", "one|two"},
    TextCase{"EmptyParagraphsKept", R"({\rtf1 one\par\par three\par})", "one||three"},
    TextCase{"DelimitingSpaceEaten", R"({\rtf1\b bold\b0  next\par})", "bold next"},
    TextCase{"NegativeParameterDelimits", R"({\rtf1\li-283 x\par})", "x"},
    TextCase{"Escapes", R"({\rtf1 \{a\} \\ b\par})", "{a} \\ b"},
    TextCase{"CodePageEscapes", R"({\rtf1 Gr\'fc\'dfe \'80 \'81\par})", "Grüße € \xC2\x81"},
    TextCase{"UppercaseHex", R"({\rtf1 \'FC\par})", "ü"},
    TextCase{"BrokenHexEscape", R"({\rtf1 a\'zb\par})", "azb"},
    TextCase{"UnicodeWithFallback", R"({\rtf1 \u321\'3f\u243?d\par})", "Łód"},
    TextCase{"UnicodeNegative", R"({\rtf1 \u-3913?\par})", "\uF0B7"},
    TextCase{"UnicodeSkipCount", R"({\rtf1\uc2 \u8364 EUxy\uc0 \u8364 z\par})", "€xy€z"},
    TextCase{"UnicodeSkipStopsAtGroup", R"({\rtf1\uc3 {\u8364}abc\par})", "€abc"},
    TextCase{"UnicodeSkipCountsControlWords", R"({\rtf1\uc2 \u8364\'80\'80x\par})", "€x"},
    TextCase{"SurrogatePair", R"({\rtf1 \u-10179?\u-8704?\par})", "\U0001F600"},
    TextCase{"SpecialCharacters", R"({\rtf1 a\tab b\line c\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\~\_\par})",
             "a\tb\u2028c—–•‘’“”\u00A0\u2011"},
    TextCase{"UnknownControlWordsSkipped", R"({\rtf1\foo\bar42 x\baz-7 y\par})", "xy"},
    TextCase{"StarDestinationsSkipped", R"({\rtf1{\*\generator Writer 1.0;}{\*\unknown{nested}text}x\par})", "x"},
    TextCase{"KnownDestinationsSkipped", R"({\rtf1{\info{\title T}{\author A}}{\stylesheet{\s0 Normal;}}{\header H}x\par})", "x"},
    TextCase{"PicturesSkipped", R"({\rtf1 a{\pict\pngblip 89504e47}{\*\shppict{\pict 00}}{\nonshppict{\pict 11}}b\par})", "ab"},
    TextCase{"ListTextSkipped", R"({\rtf1{\listtext\'95\tab}Punkt\par{\pntext 1.\tab}Zwei\par})", "Punkt|Zwei"},
    TextCase{"FieldKeepsResult", R"({\rtf1{\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt link}} after\par})", "link after"},
    TextCase{"FieldInstructionWithoutStar", R"({\rtf1{\field{\fldinst PAGE}{\fldrslt 3}}\par})", "3"},
    TextCase{"BinaryDataSkipped", std::string("{\\rtf1 a{\\pict\\bin4 }{\\x}b\\par}"), "ab"},
    TextCase{"BinaryInTextSkipped", std::string("{\\rtf1 a\\bin3 {}}b\\par}"), "ab"},
    TextCase{"BinaryLongerThanInput", std::string("{\\rtf1 a\\bin999999 xyz"), "a"},
    TextCase{"HiddenTextSkipped", R"({\rtf1 a{\v hidden}b\par})", "ab"},
    TextCase{"TableCellsAreParagraphs", R"({\rtf1\trowd a\cell b\cell\row c\par})", "a|b|c"},
    TextCase{"PageBreakEndsParagraph", R"({\rtf1 a\page b\par})", "a|b"},
    TextCase{"EscapedNewlineIsParagraph", "{\\rtf1 a\\\nb\\par}", "a|b"},
    TextCase{"RawLineBreaksIgnored", "{\\rtf1 a\r\nb\nc\\par}", "abc"},
    TextCase{"UnbalancedClosingBraces", R"({\rtf1 a}}} b)", "a"},
    TextCase{"TruncatedInput", R"({\rtf1{\b bold{\i both)", "boldboth"},
    TextCase{"TruncatedEscape", R"({\rtf1 a\')", "a"},
    TextCase{"TruncatedControlWord", R"({\rtf1 a\)", "a"},
    TextCase{"EmptyDocument", R"({\rtf1})", ""},
    TextCase{"PlainTextFallback", "first line\r\nsecond\nthird\rfourth", "first line|second|third|fourth"},
    TextCase{"PlainTextKeepsCodePage", "Gr\xFC\xDF" "e", "Grüße"},
    TextCase{"PlainTextEmptyLines", "a\r\n\r\nb\r\n", "a||b"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(RtfReader, DeepNestingIsSkippedWithoutGrowingWithoutBound) {
    // A hundred thousand opening braces, then "deep", then as many closing ones, so the depth is
    // back to one before "b".
    std::string input = "{\\rtf1 a";
    input += std::string(100000, '{') + "deep" + std::string(100000, '}');
    input += "b\\par}";
    // Groups beyond the nesting limit are dropped; the text around them survives.
    EXPECT_EQ(Texts(rtf::Read(input)), "ab");
}

TEST(RtfReader, ReadsCharacterFormats) {
    // \deff1 makes the second font entry the default, so unformatted text is in that font at 24
    // half points. Colour 2 is an explicit black, and \cf9 points past the colour table. \f2's
    // name is followed by a {\*\falt} group that is not part of the name.
    const Document d = rtf::Read(
        R"({\rtf1\ansi\deff1{\fonttbl{\f0\fswiss Arial;}{\f1\fnil\fcharset0 Tahoma;}{\f2 Courier {\*\falt Mono};}})"
        R"({\colortbl ;\red255\green0\blue0;\red0\green0\blue0;})"
        R"(plain \b bold\b0  \i italic\i0  \ul under\ulnone  \uldb double\ul0  \strike struck\strike0  )"
        R"(\protect locked\protect0  \cf1 red\cf0  \cf2 black\cf9 badindex\cf0  \f0\fs32 arial16\f2\fs17 courier)"
        R"(\plain reset{\b\f0 grouped}after\par})");
    // The defaults are the \deff font at 24 half points, that is 12 points, with nothing else set.
    EXPECT_EQ(FormatOf(d, "plain"), (CharFormat{.fontName = "Tahoma", .halfPoints = 24}));
    EXPECT_TRUE(FormatOf(d, "bold").bold);
    EXPECT_TRUE(FormatOf(d, "italic").italic);
    EXPECT_TRUE(FormatOf(d, "under").underline);
    EXPECT_TRUE(FormatOf(d, "double").underline);
    EXPECT_TRUE(FormatOf(d, "struck").strikeOut);
    EXPECT_TRUE(FormatOf(d, "locked").protect);
    EXPECT_FALSE(FormatOf(d, "red").autoColor);
    EXPECT_EQ(FormatOf(d, "red").color, 0xFF0000u);
    EXPECT_FALSE(FormatOf(d, "black").autoColor);  // an explicit black is not "automatic"
    EXPECT_EQ(FormatOf(d, "black").color, 0u);
    // A colour index past the table falls back to automatic colour.
    EXPECT_TRUE(FormatOf(d, "badindex").autoColor);
    EXPECT_EQ(FormatOf(d, "arial16"), (CharFormat{.fontName = "Arial", .halfPoints = 32}));
    EXPECT_EQ(FormatOf(d, "courier").fontName, "Courier");
    // An odd half-point count is kept as it is, not rounded to whole points.
    EXPECT_EQ(FormatOf(d, "courier").halfPoints, 17);
    // \plain resets the font and size to the defaults as well as the toggles.
    EXPECT_EQ(FormatOf(d, "reset"), (CharFormat{.fontName = "Tahoma", .halfPoints = 24}));
    // Inside the group, \b\f0 apply on top of the outer state. The closing brace restores that
    // state, so "after" is back to the defaults set by \plain.
    EXPECT_EQ(FormatOf(d, "grouped"), (CharFormat{.fontName = "Arial", .halfPoints = 24, .bold = true}));
    EXPECT_EQ(FormatOf(d, "after"), (CharFormat{.fontName = "Tahoma", .halfPoints = 24}));
}

TEST(RtfReader, FontTableWithoutGroupsAndUnknownFontNumbers) {
    // Font entries written without groups of their own are split at each semicolon. \f7 is absent
    // from the table, so the name is empty rather than still Verdana.
    const Document d = rtf::Read(R"({\rtf1{\fonttbl\f0\fnil Arial;\f1\fnil Verdana;}\f1 v\f7 unknown\par})");
    EXPECT_EQ(FormatOf(d, "v").fontName, "Verdana");
    EXPECT_EQ(FormatOf(d, "unknown").fontName, "");
}

TEST(RtfReader, SizesAreClampedAndDefaulted) {
    // \fs99999 is clamped to 3276 half points, and a zero or negative size falls back to the
    // default 24.
    const Document d = rtf::Read(R"({\rtf1\fs99999 huge\fs0 zero\fs-4 negative\par})");
    EXPECT_EQ(FormatOf(d, "huge").halfPoints, 3276);
    EXPECT_EQ(FormatOf(d, "zero").halfPoints, 24);
    EXPECT_EQ(FormatOf(d, "negative").halfPoints, 24);
}

TEST(RtfReader, ParagraphAlignmentAndMarkFormat) {
    const std::vector<rtf::Paragraph> p =
        Paragraphs(rtf::Read(R"({\rtf1\qc centred\par right\qr\par\pard left\par\qj\b\par})"));
    ASSERT_EQ(p.size(), 4u);
    // Alignment belongs to the paragraph as it stands at its end; it lasts until \pard.
    EXPECT_EQ(p[0].alignment, Alignment::Center);
    EXPECT_EQ(p[1].alignment, Alignment::Right);
    EXPECT_EQ(p[2].alignment, Alignment::Left);
    EXPECT_EQ(p[3].alignment, Alignment::Justify);
    // An empty paragraph has no runs, and the \b set before its \par is kept as the format of the
    // paragraph mark.
    EXPECT_TRUE(p[3].runs.empty());
    EXPECT_TRUE(p[3].mark.bold);
}

TEST(RtfReader, LooksLikeRtf) {
    EXPECT_TRUE(rtf::LooksLikeRtf("{\\rtf1\\ansi}"));
    // The signature must open the input: a leading space fails, as does input cut off before \rtf
    // is complete.
    EXPECT_FALSE(rtf::LooksLikeRtf(" {\\rtf1"));
    EXPECT_FALSE(rtf::LooksLikeRtf("{\\rt"));
    EXPECT_FALSE(rtf::LooksLikeRtf(""));
}

// Written by another word processor: see data/rtf/README.md.
TEST(RtfReaderForeign, ReadsLibreOfficeOutput) {
    // The fixture's five paragraphs hold escaped characters, a line break, code-page text, list
    // text and a field result whose braces and backslash are escaped.
    const Document d = rtf::Read(ReadFixture("libreoffice_footer.rtf"));
    EXPECT_EQ(Texts(d),
              "Zahlbar innert 30 Tagen netto, ohne Abzug. Preise in € & CHF."
              "|Besten Dank für Ihren Auftrag — alt rot Łódź\u2028zweite Zeile"
              "|Grüße"
              "|Punkt eins"
              "|Mehr unter http://www.example.com/info {geschweift} \\ Ende");
    const std::vector<rtf::Paragraph> p = Paragraphs(d);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].alignment, Alignment::Left);
    EXPECT_EQ(p[1].alignment, Alignment::Center);
    EXPECT_EQ(p[2].alignment, Alignment::Right);

    // The body text has an explicit black colour, so autoColor is false. Each word below differs
    // from it in one attribute, and the expected format is reset to body before each change.
    const CharFormat body{.fontName = "Arial", .halfPoints = 20, .autoColor = false, .color = 0};
    EXPECT_EQ(FormatOf(d, "Zahlbar"), body);
    CharFormat expected = body;
    expected.bold = true;
    EXPECT_EQ(FormatOf(d, "innert 30 Tagen"), expected);
    expected = body;
    expected.italic = true;
    EXPECT_EQ(FormatOf(d, "ohne Abzug"), expected);
    expected = body;
    expected.underline = true;
    EXPECT_EQ(FormatOf(d, "Besten Dank"), expected);
    expected = body;
    expected.strikeOut = true;
    EXPECT_EQ(FormatOf(d, "alt"), expected);
    expected = body;
    // Colours are packed as 0xRRGGBB.
    expected.color = 0xC00000;
    EXPECT_EQ(FormatOf(d, "rot"), expected);
    expected = body;
    expected.fontName = "Courier New";
    expected.halfPoints = 28;
    EXPECT_EQ(FormatOf(d, "Grüße"), expected);
}

// --- tables, links, pictures ----------------------------------------------------------------------

TEST(RtfReader, TablesKeepRowsCellsAndEdges) {
    const Document d =
        rtf::Read(R"({\rtf1 before\par)"
                  R"(\trowd\trleft-108\cellx1000\cellx3000\pard\intbl a\cell b\par\qr c\cell\row)"
                  R"(\trowd\cellx3000\pard\intbl\qc wide\cell\row)"
                  R"(\pard after\par})");
    // Both rows form one Table block between the "before" and "after" paragraphs.
    ASSERT_EQ(d.blocks.size(), 3u);
    EXPECT_EQ(Texts(d), "before|a|b|c|wide|after");
    const auto& table = std::get<rtf::Table>(d.blocks[1]);
    ASSERT_EQ(table.rows.size(), 2u);
    const rtf::TableRow& first = table.rows[0];
    // \trleft gives the row's left edge in twips, negative here, and each \cellx gives the right
    // edge of the next cell.
    EXPECT_EQ(first.left, -108);
    ASSERT_EQ(first.cells.size(), 2u);
    EXPECT_EQ(first.cells[0].right, 1000);
    EXPECT_EQ(first.cells[1].right, 3000);
    ASSERT_EQ(first.cells[1].paragraphs.size(), 2u);  // "b" and "c": a cell holds paragraphs
    EXPECT_EQ(first.cells[1].paragraphs[1].alignment, Alignment::Right);
    ASSERT_EQ(table.rows[1].cells.size(), 1u);
    EXPECT_EQ(table.rows[1].cells[0].right, 3000);
    EXPECT_EQ(table.rows[1].cells[0].paragraphs[0].alignment, Alignment::Center);
}

TEST(RtfReader, TableRowsWithoutDefinitionsOrEndStillKeepTheirCells) {
    // No \cellx at all, and a last row that the file never ends with \row.
    const Document d = rtf::Read(R"({\rtf1\trowd\intbl a\cell b\cell\row\intbl c\cell})");
    // The unfinished second row still joins the same table.
    ASSERT_EQ(d.blocks.size(), 1u);
    const auto& table = std::get<rtf::Table>(d.blocks[0]);
    ASSERT_EQ(table.rows.size(), 2u);
    ASSERT_EQ(table.rows[0].cells.size(), 2u);
    EXPECT_EQ(table.rows[0].cells[0].right, 1440);  // an inch per cell without an edge of its own
    // Cell two has no \cellx of its own, so its edge is 2 × 1440 = 2880.
    EXPECT_EQ(table.rows[0].cells[1].right, 2880);
    EXPECT_EQ(Texts(d), "a|b|c");
}

TEST(RtfReader, HostileRowsAreBounded) {
    std::string input = R"({\rtf1\trowd)";
    // Defines 100 cell edges, 100 twips apart, then fills 100 cells in one row.
    for (int i = 0; i < 100; ++i) input += "\\cellx" + std::to_string(100 * (i + 1));
    for (int i = 0; i < 100; ++i) input += "\\intbl x\\cell";
    input += "\\row}";
    const rtf::Document document = rtf::Read(input);
    const auto& row = std::get<rtf::Table>(document.blocks[0]).rows[0];
    // A row holds at most 63 cells. Cells 64 to 100 become paragraphs of the 63rd, so it holds 37
    // + 1 = 38.
    ASSERT_EQ(row.cells.size(), 63u);
    EXPECT_EQ(row.cells.back().paragraphs.size(), 38u);  // the cells past the 63rd join the last
}

struct LinkCase {
    const char* name;
    std::string input;
    // Expected link target of the run "Text"; empty when the field is not a hyperlink.
    QString target;
};

// \l adds a place as "#name", after the file or alone when no file is given, and \o with its
// tooltip is dropped: "agb.rtf" \l "teil2" gives "agb.rtf#teil2". In Backslashes, each four
// backslashes of the raw string unescape as RTF to two, and the instruction reads those two as
// one.
class RtfReaderLinks : public testing::TestWithParam<LinkCase> {};

TEST_P(RtfReaderLinks, FieldResultCarriesTheTarget) {
    // The field sits between "vor" and "nach". The texts then show that the instruction never
    // appears as text, and the link checks show that it stays on the field result alone.
    const Document d = rtf::Read("{\\rtf1 vor " + GetParam().input + " nach\\par}");
    EXPECT_EQ(Texts(d), "vor Text nach");
    EXPECT_EQ(FormatOf(d, "Text").link, GetParam().target);
    EXPECT_EQ(FormatOf(d, "vor").link, "");
    EXPECT_EQ(FormatOf(d, "nach").link, "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RtfReaderLinks, testing::Values(
    LinkCase{"Plain", R"({\field{\*\fldinst HYPERLINK "https://a.example/b?c=1&d=2"}{\fldrslt Text}})",
             "https://a.example/b?c=1&d=2"},
    // As one word processor writes it: the instruction in groups of its own, formats in the result.
    LinkCase{"InstructionInGroups", R"({\field{\*\fldinst {\rtlch\fcs1 \af0 HYPERLINK }{"mailto:a@b.ch" }}{\fldrslt {\cs15\ul\cf2 Text}}})",
             "mailto:a@b.ch"},
    LinkCase{"PlaceInAFile", R"({\field{\*\fldinst HYPERLINK "agb.rtf" \\l "teil2" \\o "Tipp"}{\fldrslt Text}})",
             "agb.rtf#teil2"},
    LinkCase{"PlaceOnly", R"({\field{\*\fldinst HYPERLINK \\l "marke"}{\fldrslt Text}})", "#marke"},
    LinkCase{"Backslashes", R"({\field{\*\fldinst HYPERLINK "C:\\\\Daten\\\\AGB.pdf"}{\fldrslt Text}})",
             "C:\\Daten\\AGB.pdf"},
    LinkCase{"UnstarredInstruction", R"({\field{\fldinst HYPERLINK "http://x.ch"}{\fldrslt Text}})", "http://x.ch"},
    LinkCase{"OtherFieldsAreText", R"({\field{\*\fldinst PAGE \\* MERGEFORMAT}{\fldrslt Text}})", ""},
    LinkCase{"PlainDoesNotEndTheLink", R"({\field{\*\fldinst HYPERLINK "http://x.ch"}{\fldrslt \b\plain Text}})",
             "http://x.ch"}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });
// clang-format on

// The runs of the first paragraph.
std::vector<rtf::Run> Runs(const Document& d) {
    // Runs of the first block, which must be a paragraph; a document with no blocks gives an empty
    // vector.
    return d.blocks.empty() ? std::vector<rtf::Run>{} : std::get<rtf::Paragraph>(d.blocks[0]).runs;
}

// The shown size is the goal size times \picscalex or \picscaley percent: 600 × 200 % = 1200 and
// 300 × 50 % = 150. With no goal, the pixels are multiplied by 15, so 48 gives 720 and 24 gives
// 360; with no size words, both stay 0. Hex digits become bytes two at a time, with a line break
// between them ignored, and \bin takes its bytes as they are.
TEST(RtfReader, PicturesKeepTheirBytesAndShownSize) {
    using Kind = rtf::Picture::Kind;
    struct Case {
        const char* input;
        Kind kind;
        std::string data;
        int width, height;  // twips
    } cases[] = {
        {R"({\pict\picw2\pich1\picwgoal30\pichgoal15\pngblip 89504e47
0d0a})",
         Kind::Png, "\x89PNG\r\n", 30, 15},
        // Scaled to 200 % and 50 %; without a goal size a bitmap's pixels count 15 twips each.
        {R"({\pict\picscalex200\picscaley50\picw40\pich20\picwgoal600\pichgoal300\jpegblip ffd8ffd9})",
         Kind::Jpeg, "\xFF\xD8\xFF\xD9", 1200, 150},
        {R"({\pict\picw48\pich24\pngblip 8950})", Kind::Png, "\x89P", 720, 360},
        {"{\\pict\\pngblip\\bin4 \x89PNG}", Kind::Png, "\x89PNG", 0, 0},
        // Scaled down to nothing, a picture keeps a twip: written back, its size must read the same.
        {R"({\pict\picscalex1\picw48\pich24\picwgoal1\pichgoal1\pngblip 89})", Kind::Png, "\x89", 1, 1},
        // The new form is read, its old stand-in is not; the stand-in's own words stay inside it.
        {R"({\*\shppict{\pict{\*\picprop{\sp{\sn wzName}{\sv x}}}\picwgoal15\pichgoal15\pngblip 8950}})"
         R"({\nonshppict{\pict\wmetafile8 0100}})",
         Kind::Png, "\x89P", 15, 15},
    };
    // Each picture is wrapped alone in a paragraph, so it must become that paragraph's only run.
    for (const Case& c : cases) {
        const std::vector<rtf::Run> runs = Runs(rtf::Read(std::string("{\\rtf1 ") + c.input + "\\par}"));
        ASSERT_EQ(runs.size(), 1u) << c.input;
        ASSERT_TRUE(runs[0].IsPicture()) << c.input;
        EXPECT_EQ(runs[0].picture.kind, c.kind) << c.input;
        EXPECT_EQ(runs[0].picture.data, c.data) << c.input;
        EXPECT_EQ(runs[0].picture.widthTwips, c.width) << c.input;
        EXPECT_EQ(runs[0].picture.heightTwips, c.height) << c.input;
    }
}

TEST(RtfReader, PicturesOfOtherKindsKeepTheirGroupAsItCame) {
    // A metafile picture whose data has a nested {\*\x y} group in the middle.
    const std::string group =
        "{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 0100{\\*\\x y}0900}";
    // Wrapped in a {\b ...} group, to show that the picture run takes the surrounding format.
    const std::vector<rtf::Run> runs = Runs(rtf::Read("{\\rtf1 a{\\b" + group + "}b\\par}"));
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_EQ(runs[1].picture.kind, rtf::Picture::Kind::Other);
    // The whole group is kept byte for byte, the nested group included.
    EXPECT_EQ(runs[1].picture.data,
              group);  // from \pict on: what stood before it in the group was no picture
    // The shown width still comes from \picwgoal, 1440 twips.
    EXPECT_EQ(runs[1].picture.widthTwips, 1440);
    EXPECT_TRUE(runs[1].format.bold);
    EXPECT_EQ(runs[2].text, "b");
}

TEST(RtfReader, PicturesWithoutAKnownKindOrDataAreDropped) {
    // All three are dropped: a picture with no kind word, a PNG with no data bytes, and
    // \nonshppict alone, which is skipped even when nothing else is given.
    for (const char* input :
         {R"({\pict\picw2 89504e47})", R"({\pict\pngblip})", R"({\*\nonshppict{\pict\pngblip 89}})"})
        EXPECT_TRUE(Runs(rtf::Read(std::string("{\\rtf1 ") + input + "\\par}")).empty()) << input;
}

}  // namespace
