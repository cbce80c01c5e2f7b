/*
 * Tests rtf::Write both against exact bytes and against rtf::Read. Some tests compare whole
 * outputs or cut the text out of an output to check escaping. Round-trip tests require that
 * reading the output gives back the same Document and that writing that Document again gives the
 * same bytes. Documents are built from kTahoma, the With, Para, Linked and Png helpers, and a
 * two-row SampleTable that several tests share.
 */
#include "ui/richtext/rtf_writer.h"

#include <gtest/gtest.h>

#include "ui/richtext/rtf_reader.h"

namespace {

using rtf::Alignment;
using rtf::CharFormat;
using rtf::Document;
using rtf::Paragraph;
using rtf::Run;

// Sizes are in half points, so 20 is 10 pt and shows up as \fs20.
const CharFormat kTahoma{.fontName = "Tahoma", .halfPoints = 20};

// The format is taken by value, so changing it leaves kTahoma untouched.
CharFormat With(CharFormat f, void (*change)(CharFormat&)) {
    change(f);
    return f;
}

// The mark format is what the writer switches to before \par, which the expected output shows even
// for a paragraph without runs.
Paragraph Para(std::vector<Run> runs, Alignment alignment = Alignment::Left, CharFormat mark = kTahoma) {
    return Paragraph{alignment, std::move(runs), mark};
}

TEST(RtfWriter, WritesTablesAndOnlyTheChangesBetweenRuns) {
    const CharFormat bold = With(kTahoma, [](CharFormat& f) { f.bold = true; });
    const CharFormat red = With(kTahoma, [](CharFormat& f) {
        f.autoColor = false;
        f.color = 0xFF0000;
    });
    const CharFormat arial{.fontName = "Arial",
                           .halfPoints = 28,
                           .italic = true,
                           .underline = true,
                           .strikeOut = true,
                           .protect = true};
    const Document d{{Para({{kTahoma, "Hallo "}, {bold, "fett"}, {red, " rot"}}),
                      Para({{arial, "Mitte"}}, Alignment::Center, arial), Para({}, Alignment::Center)}};
    // Each run writes only the properties that differ from the run before it: \fs20 once, then \b,
    // then \cf1 with \b0 when the red run drops bold. Red is colour 1 in the table, and \cf0 goes
    // back to the automatic colour. The third paragraph keeps the centred alignment, so no \pard
    // is written for it. Its mark of kTahoma still turns every Arial property off before \par.
    EXPECT_EQ(rtf::Write(d),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}"
              "{\\f1\\fnil\\fcharset0 Arial;}}\r\n"
              "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
              "\\viewkind4\\uc1\\pard\r\n"
              "\\fs20 Hallo \\b fett\\cf1\\b0  rot\\cf0\\par\r\n"
              "\\pard\\qc\\f1\\fs28\\i\\ul\\strike\\protect Mitte\\par\r\n"
              "\\f0\\fs20\\i0\\ulnone\\strike0\\protect0\\par\r\n"
              "}\r\n");
}

struct EscapeCase {
    const char* name;
    QString text;
    std::string expected;
};

class RtfWriterEscapes : public testing::TestWithParam<EscapeCase> {};

TEST_P(RtfWriterEscapes, EscapesText) {
    const Document d{{Para({{kTahoma, GetParam().text}})}};
    const std::string out = rtf::Write(d);
    // The text is cut out between the first run's \fs20 and the \par before the closing brace. For
    // "a{b}c\d" the slice is a\{b\}c\\d.
    const std::string body = "\\pard\r\n\\fs20 ";
    const size_t start = out.find(body) + body.size();
    EXPECT_EQ(out.substr(start, out.find("\\par\r\n}") - start), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RtfWriterEscapes, testing::Values(
    EscapeCase{"Syntax", "a{b}c\\d", "a\\{b\\}c\\\\d"},
    EscapeCase{"TabAndLineBreak", QString("a\tb") + QChar(0x2028) + "c", "a\\tab b\\line c"},
    EscapeCase{"CodePage", QString::fromUtf8("Grüße €"), "Gr\\'fc\\'dfe \\'80"},
    EscapeCase{"UndefinedCodePageBytes", QString(QChar(0x81)) + QChar(0x9D), "\\'81\\'9d"},
    EscapeCase{"OutsideCodePage", QString::fromUtf8("Łódź"), "\\u321?\\'f3d\\u378?"},
    EscapeCase{"HighUnicodeIsNegative", QString(QChar(0xF0B7)), "\\u-3913?"},
    EscapeCase{"SurrogatePair", QString::fromUtf8("\U0001F600"), "\\u-10179?\\u-8704?"},
    EscapeCase{"ControlCharacter", QString(QChar(0x01)), "\\'01"},
    EscapeCase{"DigitsAfterEscape", QString::fromUtf8("ü12"), "\\'fc12"}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(RtfWriter, FontNamesWithSyntaxCharactersSurvive) {
    // A semicolon ends a font table entry and braces open and close groups, so the name must come
    // back from Read unchanged.
    const CharFormat odd{.fontName = "A;B{C}", .halfPoints = 24};
    const Document d{{Para({{odd, "x"}}, Alignment::Left, odd)}};
    EXPECT_EQ(rtf::Read(rtf::Write(d)), d);
}

// What the writer writes, the reader reads back unchanged, and writing that again gives the same bytes.
TEST(RtfWriter, ModelRoundTrips) {
    // Every property is set, along with an odd size of 17 half points and an explicit colour, so
    // each control word must survive the round trip.
    const CharFormat all{.fontName = "Courier New",
                         .halfPoints = 17,
                         .bold = true,
                         .italic = true,
                         .underline = true,
                         .strikeOut = true,
                         .protect = true,
                         .autoColor = false,
                         .color = 0x102030};
    // Only autoColor differs from kTahoma here, and the document puts this run next to an
    // automatic one, so the reader must keep the two apart.
    const CharFormat black = With(kTahoma, [](CharFormat& f) { f.autoColor = false; });
    // The cases cover an empty document, empty paragraphs before text, syntax characters, a tab
    // and characters outside the code page under Justify, and a line separator inside a centred
    // paragraph.
    const std::vector<Document> documents = {
        Document{},
        Document{{Para({})}},
        Document{{Para({}), Para({}), Para({{kTahoma, "after two empty"}})}},
        Document{{Para({{all, QString::fromUtf8("alles {} \\ \t ü € Ł")}}, Alignment::Justify, all),
                  Para({{black, "black"}, {kTahoma, "auto"}}, Alignment::Right)}},
        Document{{Para({{kTahoma, QString("line") + QChar(0x2028) + "break"}}, Alignment::Center),
                  Para({{kTahoma, "next"}}, Alignment::Center)}},
    };
    for (const Document& d : documents) {
        const std::string once = rtf::Write(d);
        EXPECT_EQ(rtf::Read(once), d) << once;
        // Equal models alone are not enough: the bytes written from the read model must match the
        // first output exactly.
        EXPECT_EQ(rtf::Write(rtf::Read(once)), once);
    }
}

// --- tables, links, pictures ----------------------------------------------------------------------

CharFormat Linked(CharFormat f, const char* target) {
    // The format is copied, so the same base can be linked to different targets.
    f.link = target;
    return f;
}

// The data is the PNG signature followed by 70 filler bytes. Pixel sizes are twips divided by 15,
// so 720x360 twips gives 48x24 pixels.
rtf::Picture Png(int width, int height) {
    return rtf::Picture{.kind = rtf::Picture::Kind::Png,
                        .data = std::string("\x89PNG\r\n\x1a\n") + std::string(70, '\x07'),
                        .widthTwips = width,
                        .heightTwips = height,
                        .pixelWidth = width / 15,
                        .pixelHeight = height / 15};
}

Run PictureRun(CharFormat format, rtf::Picture picture) {
    // The text is empty because the run carries a picture.
    return Run{std::move(format), {}, std::move(picture)};
}

// The first row starts at -108 twips and has cells ending at 1000 and 4000, the second holding two
// paragraphs. The second row has one linked cell ending at 4000.
rtf::Table SampleTable() {
    const CharFormat bold = With(kTahoma, [](CharFormat& f) { f.bold = true; });
    return rtf::Table{{
        rtf::TableRow{
            -108,
            {rtf::TableCell{1000, {Para({{bold, "Bank"}})}},
             rtf::TableCell{4000, {Para({{kTahoma, "eins"}}), Para({{kTahoma, "zwei"}}, Alignment::Right)}}}},
        rtf::TableRow{
            0,
            {rtf::TableCell{4000, {Para({{Linked(kTahoma, "https://x.ch/"), "Link"}}, Alignment::Center)}}}},
    }};
}

TEST(RtfWriter, TablesLinksAndPicturesRoundTrip) {
    const CharFormat red = With(kTahoma, [](CharFormat& f) {
        f.autoColor = false;
        f.color = 0xC00000;
    });
    const rtf::Picture jpeg{.kind = rtf::Picture::Kind::Jpeg,
                            .data = "\xFF\xD8\xFF\xD9",
                            .widthTwips = 1200,
                            .heightTwips = 600,
                            .pixelWidth = 40,
                            .pixelHeight = 20};
    // An Other picture holds its whole \pict group as data, which the writer passes through as it
    // came.
    const rtf::Picture metafile{.kind = rtf::Picture::Kind::Other,
                                .data = "{\\pict\\wmetafile8\\picwgoal30\\pichgoal45 0100}",
                                .widthTwips = 30,
                                .heightTwips = 45};
    // The link targets hold a quote, an ampersand, a backslash and a bookmark, and two runs with
    // the same target but different colours sit side by side. A linked picture and every picture
    // kind must come back as well.
    const std::vector<Document> documents = {
        Document{{SampleTable()}},
        Document{{Para({{kTahoma, "vor"}}), SampleTable(), Para({{kTahoma, "nach"}})}},
        Document{{Para({{kTahoma, "Siehe "},
                        {Linked(red, "http://a.ch/?q=\"x\"&r=\\"), "rote "},
                        {Linked(kTahoma, "http://a.ch/?q=\"x\"&r=\\"), "AGB"},
                        {Linked(kTahoma, "#marke"), " hier"},
                        {kTahoma, "."}})}},
        Document{{Para({PictureRun(kTahoma, Png(720, 360)),
                        {kTahoma, " Logo "},
                        PictureRun(kTahoma, jpeg),
                        PictureRun(Linked(kTahoma, "https://x.ch/"), Png(15, 15)),
                        PictureRun(kTahoma, metafile)},
                       Alignment::Center)}},
    };
    for (const Document& d : documents) {
        const std::string once = rtf::Write(d);
        EXPECT_EQ(rtf::Read(once), d) << once;
        EXPECT_EQ(rtf::Write(rtf::Read(once)), once);
    }
}

TEST(RtfWriter, WritesTablesAsRowsOfCells) {
    const std::string out = rtf::Write(Document{{SampleTable(), Para({{kTahoma, "nach"}})}});
    const std::string rows =
        "\\trowd\\trleft-108\\cellx1000\\cellx4000\r\n"
        "\\pard\\intbl\\fs20\\b Bank\\b0\\cell\r\n"
        "\\pard\\intbl eins\\par\r\n"
        "\\pard\\intbl\\qr zwei\\cell\r\n"
        "\\row\r\n"
        "\\trowd\\cellx4000\r\n"
        "\\pard\\intbl\\qc{\\field{\\*\\fldinst HYPERLINK \"https://x.ch/\"}{\\fldrslt Link}}\\cell\r\n"
        "\\row\r\n"
        "\\pard nach\\par\r\n";  // after the table a paragraph starts afresh
    // Paragraphs inside a cell end with \par and the last ends with \cell. The second row, with a
    // left edge of 0, gets no \trleft. The link becomes a HYPERLINK field.
    EXPECT_NE(out.find(rows), std::string::npos) << out;
}

TEST(RtfWriter, WritesPicturesAsHexAndOtherKindsAsTheyCame) {
    const rtf::Picture metafile{.kind = rtf::Picture::Kind::Other, .data = "{\\pict\\wmetafile8 0100}"};
    const std::string out =
        rtf::Write(Document{{Para({PictureRun(kTahoma, Png(720, 360)), PictureRun(kTahoma, metafile)})}});
    // The picture is written with its pixel size (720/15 = 48), its goal size in twips, then the
    // bytes as lowercase hex on a new line.
    EXPECT_NE(out.find("{\\pict\\picw48\\pich24\\picwgoal720\\pichgoal360\\pngblip\r\n"
                       "89504e470d0a1a0a0707"),
              std::string::npos)
        << out;
    // The metafile group follows the PNG group's closing brace unchanged.
    EXPECT_NE(out.find("}{\\pict\\wmetafile8 0100}"), std::string::npos) << out;
}

TEST(RtfWriter, DefaultFontAndSizeResolveToTheFirstTableEntry) {
    // A run without a font takes the first font of the table, as the reader will see it.
    const Document d{
        {Para({{CharFormat{}, "default "}, {kTahoma, "tahoma"}}, Alignment::Left, CharFormat{})}};
    const std::string once = rtf::Write(d);
    // Reading turns the empty font into Tahoma, so the model differs from d and only the bytes of
    // a second write are compared.
    EXPECT_EQ(rtf::Write(rtf::Read(once)), once);
    EXPECT_EQ(std::get<Paragraph>(rtf::Read(once).blocks[0]).runs[0].format.fontName, "Tahoma");
}

}  // namespace
