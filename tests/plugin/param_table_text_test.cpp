/*
 * Checks the text form of a three-column parameter table, where ValueA holds bytes written in a
 * six-bit binary encoding and ValueB holds escaped text. Most tests build rows with AddRow, write
 * them with ParamTableToText and compare what Load reads back, so writer and reader must stay
 * exact mirrors. Others feed hand-made text to pin down how the reader treats headers, definition
 * blocks, zero bytes, line-end runs and broken quoting. The last tests use the row cursor, which
 * First, Locate and LocateOrAppend move and FieldAsText and SetField act on.
 */
#include "plugin/param_table_text.h"

#include <gtest/gtest.h>

#include "platform/core/memory_mapped_file_stream.h"
#include "tests/support/shm_area.h"

using namespace plugin;

namespace {
ParamTable Load(std::string_view text) {
    ParamTable t;
    ParamTableFromText(text, t);
    return t;
}
// A nullopt field is a null value, which is written as nothing between the commas; an empty string
// is written as "".
ParamRow Row(std::optional<std::string> ident, std::optional<std::string> a, std::optional<std::string> b) {
    return ParamRow{std::move(ident), std::move(a), std::move(b)};
}
// Every written line, header included, ends with a comma before CRLF.
const std::string kHeader = "\"Ident\",\"ValueA\",\"ValueB\",\r\n";
}  // namespace

TEST(ParamTableText, WritesTheLayoutByteForByte) {
    ParamTable t;
    t.AddRow(Row("Netto", std::nullopt, "1"));
    // ValueA is binary, so these three bytes come out encoded as "!(P " rather than escaped.
    t.AddRow(Row("DATA", std::string("\x01\x02\x03", 3), std::nullopt));
    t.AddRow(Row("", "", ""));
    EXPECT_EQ(ParamTableToText(t), kHeader +
                                       "\"Netto\",,\"1\",\r\n"
                                       "\"DATA\",\"!(P \",,\r\n"
                                       "\"\",\"\",\"\",\r\n");
}

// Each six-bit group becomes the character 32 plus its value. For the bytes 01 02 03 the 24-bit
// number 0x030201 gives, lowest group first, 1, 8, 48 and 0, that is '!', '(', 'P' and a space.
TEST(ParamTableText, BinaryEncodingUsesSixBitGroupsLeastSignificantFirst) {
    struct Case {
        std::string bytes, text;
    } cases[] = {
        {std::string("\x01\x02\x03", 3), "!(P "}, {"A", "!!"}, {"", ""},
        {std::string("\xFF\xFF", 2), "__/"},  // 16 bits: 6 + 6 + 4
        {std::string("\0\0\0\0", 4), "      "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeBinaryText(c.bytes), c.text);
        EXPECT_EQ(DecodeBinaryText(c.text), c.bytes);
    }
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    // Steps of 7 reach odd group boundaries. The length formula rounds up partial groups: n = 2
    // gives (8 + 2) / 3 = 3 characters, and n = 3 gives 14 / 3 = 4.
    for (size_t n = 0; n <= all.size(); n += 7) {
        std::string enc = EncodeBinaryText(all.substr(0, n));
        EXPECT_EQ(enc.size(), (4 * n + 2) / 3);
        EXPECT_EQ(DecodeBinaryText(enc), all.substr(0, n));
    }
}

// Payload bytes whose text form holds '"' (the group value 2) at every position and in runs: the table
// text doubles each, and reading takes them back, also from a value whose closing quote is missing.
TEST(ParamTableText, PayloadsWithQuotesInTheirTextFormComeBack) {
    // Each group value 2 is '"', so four quote characters decode to three bytes that encode back
    // to the same four quotes.
    const std::string quoteTriple = DecodeBinaryText("\"\"\"\"");  // three bytes, four quotes
    std::string bytes;
    // A quote triple is put after every fifth byte, so the encoded text holds quotes both alone
    // and in runs.
    for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 37 % 256) + (i % 5 == 0 ? quoteTriple : "");
    // The sizes 0 to 7 cross the three-byte group edges, and the larger ones cover long values.
    for (size_t n : {0, 1, 2, 3, 4, 5, 6, 7, 64, 299, 300}) {
        ParamTable t;
        t.AddRow(Row("DATA", bytes.substr(0, n), "v"));
        const std::string text = ParamTableToText(t);
        EXPECT_EQ(Load(text).Rows(), t.Rows()) << n;
    }
    // Ten quotes are an opening quote, four doubled quotes and a closing one. They read as the
    // text of three bytes and are written back exactly, with the missing ValueB null.
    EXPECT_EQ(ParamTableToText(Load(kHeader + "\"D\",\"\"\"\"\"\"\"\"\"\",")).substr(kHeader.size()),
              "\"D\",\"\"\"\"\"\"\"\"\"\",,\r\n");
    // Unclosed: only what stood before the last doubled quote is kept, here the four characters "!!!"".
    auto unclosed = Load(kHeader + "\"D\",\"!!!\"\"!!");
    ASSERT_EQ(unclosed.RecordCount(), 1u);
    EXPECT_EQ(unclosed.Rows()[0].ValueA, DecodeBinaryText("!!!\""));
}

// The writer doubles '"' and turns '%', CR, LF and a zero character into %%, %c, %n and %0.
TEST(ParamTableText, EscapesQuotesPercentAndLineEnds) {
    ParamTable t;
    t.AddRow(Row("K", std::nullopt, std::string("a\"b%c\r\nd", 8)));
    std::string text = ParamTableToText(t);
    EXPECT_EQ(text, kHeader + "\"K\",,\"a\"\"b%%c%c%nd\",\r\n");
    EXPECT_EQ(Load(text).Rows(), t.Rows());
    // A zero character ends a text value.
    EXPECT_EQ(EscapeText(std::string("x\0y", 3)), "x%0y");
    EXPECT_EQ(*Load(kHeader + "\"K\",,\"x%0y\",").Rows()[0].ValueB, "x");
    // A lone '%' at the end of a value is dropped.
    EXPECT_EQ(UnescapeText("ab%"), "ab");
}

TEST(ParamTableText, NullAndEmptyStayApart) {
    ParamTable t;
    t.AddRow(Row(std::nullopt, "", std::nullopt));
    t.AddRow(Row("", std::nullopt, ""));
    EXPECT_EQ(Load(ParamTableToText(t)).Rows(), t.Rows());
}

// The header's names, matched without regard to case, fix the column order. Unknown columns such
// as Other are dropped, and a column the header lacks stays null.
TEST(ParamTableText, HeaderFixesColumnsWithoutRegardToCase) {
    auto t = Load("\"ValueB\",\"IDENT\",\"Other\",\r\n\"1\",\"Netto\",\"dropped\",\r\n");
    ASSERT_EQ(t.RecordCount(), 1u);
    EXPECT_EQ(t.Rows()[0], Row("Netto", std::nullopt, "1"));
}

TEST(ParamTableText, ZeroBytesAndLineEndRunsEndLines) {
    // The lines are divided by a run of line ends, CR and LF in any mix, and that run adds no
    // empty rows.
    std::string text = kHeader + "\"A\",,\"1\",\r\n\n\r\"B\",,\"2\",";
    std::string area = text + std::string(1000, '\0');
    auto fromText = Load(text);
    ASSERT_EQ(fromText.RecordCount(), 2u);
    // Zero bytes end the text, so 1000 trailing zeros leave the rows unchanged.
    EXPECT_EQ(Load(area).Rows(), fromText.Rows());
    EXPECT_EQ(Load("").RecordCount(), 0u);
    EXPECT_EQ(Load(std::string(1000, '\0')).RecordCount(), 0u);
}

// The table read from an exchange area leaves out the zeros that run to the area's end unread: it is the
// table of the whole area, zeros and all, whatever stands before them.
TEST(ParamTableText, AreaLoadsAsItsWholeText) {
    // In the last case the CR padding and the final 'x' fill all kSize bytes, so the area has no
    // trailing zeros.
    constexpr int64_t kSize = 100000;
    const std::string rows = "\"A\",,\"1\",\r\n\"B\",\"payload\",\"2\"";
    const std::string cases[] = {
        "",
        kHeader + rows,
        kHeader + rows + "\r\n",
        "\r\n" + kHeader + rows,                // no header: every line a row
        std::string(3, '\0') + kHeader + rows,  // zeros first: no header either
        kHeader + "\"A\",,\"1\"" + std::string(40000, '\0') + "\"B\",,\"2\"",                // zeros within
        kHeader + rows + std::string(kSize - kHeader.size() - rows.size() - 1, '\r') + "x",  // to the end
    };
    for (const std::string& content : cases) {
        testing_support::ShmArea area(kSize, content);
        core::TMemoryMappedFileStream stream(area.Name(), kSize, 2);
        ParamTable fromArea;
        // The table read through the mapped stream must equal parsing the full area bytes.
        LoadParamTable(stream, fromArea);
        EXPECT_EQ(fromArea.Rows(), Load(area.Bytes()).Rows()) << content.substr(0, 40);
    }
}

TEST(ParamTableText, SkipsDefinitionBlocksBeforeTheHeader) {
    // Blocks marked @@...@@, and the lines between their START and END markers, are skipped while
    // looking for the header.
    auto t = Load(
        "\"@@FILE VERSION@@\",\"3\"\r\n"
        "\"@@TABLEDEF START@@\"\r\nIdent=string,200\r\nValueB=string\r\n\"@@TABLEDEF END@@\"\r\n"
        "\"@@INDEXDEF START@@\"\r\n\"@@INDEXDEF END@@\"\r\n" +
        kHeader + "\"K\",,\"v\",\r\n");
    ASSERT_EQ(t.RecordCount(), 1u);
    EXPECT_EQ(t.Rows()[0], Row("K", std::nullopt, "v"));
}

TEST(ParamTableText, LineEndAtTheStartMeansNoHeader) {
    auto t = Load("\r\n" + kHeader + "\"K\",,\"v\",\r\n");
    ASSERT_EQ(t.RecordCount(), 2u);
    // With no header the default column order applies, so the header line becomes a row and
    // "ValueA" is read as encoded bytes.
    EXPECT_EQ(t.Rows()[0], Row("Ident", DecodeBinaryText("ValueA"), "ValueB"));
}

TEST(ParamTableText, TolerantFields) {
    struct Case {
        const char* line;
        ParamRow row;
    } cases[] = {
        {"K,,v,", Row("K", std::nullopt, "v")},                            // unquoted
        {"\"K\"", Row("K", std::nullopt, std::nullopt)},                   // fewer fields
        {"\"K\";,\"v\",\"extra\",\"more\"", Row("K", std::nullopt, "v")},  // any char after a quote skipped
        {"\"K\",,\"ab\"\"cd", Row("K", std::nullopt, "ab\"")},             // unclosed quote
        {"\"K\",,\"abc", Row("K", std::nullopt, "")},
    };
    for (const auto& c : cases) {
        auto t = Load(kHeader + c.line);
        ASSERT_EQ(t.RecordCount(), 1u) << c.line;
        EXPECT_EQ(t.Rows()[0], c.row) << c.line;
    }
}

// The 200-character limit applies both when loading and when setting a field through the cursor.
TEST(ParamTableText, TextValuesAreCutTo200Characters) {
    auto t = Load(kHeader + "\"K\",,\"" + std::string(250, 'x') + "\",");
    EXPECT_EQ(t.Rows()[0].ValueB->size(), 200u);
    t.First();
    // SetField writes to the current row, which First has just set.
    t.SetField(ParamField::ValueB, std::string(300, 'y'));
    EXPECT_EQ(t.FieldAsText(ParamField::ValueB), std::string(200, 'y'));
}

TEST(ParamTable, LocateIsExactAndFindsTheFirstRow) {
    ParamTable t;
    t.AddRow(Row("Netto", std::nullopt, "1"));
    t.AddRow(Row("Netto", std::nullopt, "2"));
    // Locate compares the whole value and is case-sensitive, so "netto" finds nothing.
    EXPECT_FALSE(t.Locate("netto"));
    ASSERT_TRUE(t.Locate("Netto"));
    EXPECT_EQ(t.FieldAsText(ParamField::ValueB), "1");
    // When no row matches, LocateOrAppend appends one with this Ident and makes it current.
    t.LocateOrAppend("ACTION");
    EXPECT_EQ(t.RecordCount(), 3u);
    EXPECT_EQ(t.FieldAsText(ParamField::Ident), "ACTION");
}
