#include "grid/grid_stream.h"

#include <gtest/gtest.h>

#include <memory>

#include <algorithm>

#include "grid/smart_data_grid_view.h"
#include "gridcontrol/storage/string_sparse_list.h"
#include "numbers/number_settings.h"
#include "platform/core/errors.h"
#include "platform/gui/application.h"

namespace {

const char* kViewNames[] = {"TColumn-1",     "Pos.",         "Stueck",        "Einheit",
                            "Bezeichnung1",  "Bezeichnung2", "BestellNummer", "Seriennummer",
                            "Artikelnummer", "Einzelbetrag", "Steuer",        "SummeBetrag",
                            "intern",        "ID_Artikel",   "benutzer",      "Rabatt"};

std::string ViewHeader() {
    std::string s = "\"@@DATADEF START@@\"\r\n";
    for (const char* n : kViewNames) s += "\"" + std::string(n) + "\"\r\n";
    s += "\"SecondField\"\r\n\"@@DATADEF END@@\"\r\n";
    for (const char* n : kViewNames) s += "\"" + std::string(n) + "\",";
    return s + "\"SecondField\",\r\n";
}

// A data line of the view's sixteen columns: the given leading fields, the rest empty, then the second line.
std::string DataLine(std::vector<std::string> fields, const std::string& second = "") {
    fields.resize(16);
    std::string s;
    for (const std::string& f : fields) s += grid::Quote(grid::EscapeText(f)) + ",";
    return s + grid::Quote(grid::EscapeText(second)) + ",\r\n";
}

class GridStream : public testing::Test {
  protected:
    GridStream() {
        gui::EnsureApplication();
        saved_ = numbers::Settings();
        numbers::ResetSettings(numbers::NumberSettings{});
        view_ = std::make_unique<TFSmartDataGridView>();
        Grid().SetUseSecondLine(true);  // as the function window does before loading
    }
    ~GridStream() override { numbers::ResetSettings(saved_); }

    TDataGrid& Grid() { return *view_->DataGridOrder; }
    bool Load(const std::string& bytes) {
        core::MemoryStream s(bytes);
        return Grid().LoadFromStream(s);
    }
    std::string Save() {
        core::MemoryStream s;
        EXPECT_TRUE(Grid().SaveToStream(s));
        return s.Bytes();
    }
    std::string Cell(const char* field, int row) {
        return Grid().GetCellText(Grid().ColumnIndex(field), row);
    }

  private:
    numbers::NumberSettings saved_;
    std::unique_ptr<TFSmartDataGridView> view_;
};

// A stream that fails after a number of bytes.
class FailingStream : public core::MemoryStream {
  public:
    explicit FailingStream(int64_t limit, std::string bytes = {})
        : MemoryStream(std::move(bytes)), limit_(limit) {}
    int64_t Write(const void* buffer, int64_t count) override {
        if (Size() + count > limit_) throw core::EWriteError("Stream-Schreibfehler");
        return MemoryStream::Write(buffer, count);
    }
    int64_t Read(void* buffer, int64_t count) override {
        if (Position() + count > limit_ && Position() > 0) throw core::EReadError("Stream-Lesefehler");
        return MemoryStream::Read(buffer, count);
    }
    // Its bytes come only through Read, so that reading can fail.
    std::string_view InPlace() override { return {}; }

  private:
    int64_t limit_;
};

class CapturingView : public TDataGrid {
  public:
    std::vector<std::string> messages;

  protected:
    void ShowSaveError(const std::string& text) override { messages.push_back(text); }
};

}  // namespace

TEST(GridStreamFields, ReadField) {
    struct Case {
        std::string line;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"\"a\",\"b\",", {"a", "b"}},
        {"\"say \"\"hi\"\"\",\"x\",", {"say \"hi\"", "x"}},
        {"12,\"x\",", {"", "x"}},  // unquoted values read as empty
        {"\"\",\"\",", {"", ""}},
        {"\"open \"\"q\"\" rest", {"open \"q\""}},  // no closing quote: what follows the last "" is dropped
        {"\"a\",,\"c\",", {"a", "", "c"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        size_t pos = 0;
        while (grid::MoreFields(c.line, pos)) got.push_back(grid::ReadField(c.line, pos));
        EXPECT_EQ(got, c.fields) << c.line;
    }
}

TEST(GridStreamFields, EscapesRoundTrip) {
    const std::string text("a%b\r\nc\0d\"", 9);
    EXPECT_EQ(grid::EscapeText(text), std::string("a%%b%c%nc%0d\""));
    EXPECT_EQ(grid::UnescapeText(grid::EscapeText(text)), text);
    EXPECT_EQ(grid::UnescapeText("%x%"), "x%");
}

TEST(GridStreamFields, LinesSkipEveryRunOfLineEnds) {
    const char raw[] = "\r\nfirst\r\n\r\n\nsecond\0third\r";
    std::string bytes(raw, sizeof raw - 1);
    const std::string quoted = "\"a\",\"b\"" + std::string(8170, 'y') + "\"c\",";
    bytes += std::string(9000, 'x') + "\n" + quoted + "\n\"z\",\"last\"";
    // Read from memory, and block by block as from a stream that does not hold its bytes (the long
    // lines run across the 8192-byte blocks); plainly, and with the splitter finding each line's quotes.
    for (bool inPlace : {true, false}) {
        for (bool splitting : {false, true}) {
            FailingStream blocks(INT64_MAX, bytes);
            core::MemoryStream memory(bytes);
            core::Stream& s = inPlace ? static_cast<core::Stream&>(memory) : blocks;
            grid::StreamLineReader reader(s);
            grid::FieldSplitter fields;
            std::vector<std::string> lines, firstFields;
            std::string_view line;
            while (splitting ? reader.Next(line, fields) : reader.Next(line)) {
                lines.emplace_back(line);
                if (!splitting) continue;
                const uint32_t* ends = nullptr;
                size_t pos = 0;
                const size_t n = fields.ReadDelimited(line, 1, ends, pos);
                firstFields.push_back(n == grid::FieldSplitter::kNotDelimited ? "-"
                                      : n == 0                                ? ""
                                               : std::string(line.substr(1, ends[0] - 3)));
            }
            SCOPED_TRACE(std::to_string(inPlace) + std::to_string(splitting));
            ASSERT_EQ(lines.size(), 6u);
            EXPECT_EQ(lines[0], "first");
            EXPECT_EQ(lines[1], "second");
            EXPECT_EQ(lines[2], "third");  // "\0" is a line end too
            EXPECT_EQ(lines[3], std::string(9000, 'x'));
            EXPECT_EQ(lines[4], quoted);
            EXPECT_EQ(lines[5], "\"z\",\"last\"");
            EXPECT_EQ(s.Position(), static_cast<int64_t>(bytes.size()));
            if (splitting) {
                // Only lines that start with a field written "text", are taken whole.
                EXPECT_EQ(firstFields, (std::vector<std::string>{"-", "-", "-", "-", "a", "z"}));
            }
        }
    }
}

TEST(GridStreamFields, LinesWrittenAsTextsAreTakenWholeByEveryScanKernel) {
    // A line of fields as the writer writes them, long enough for several 64-byte blocks, with one byte
    // changed at every place in turn. With every scan kernel the processor runs, the splitter takes the first
    // eight fields whole only when the plain reader finds them written that way ("text", with no quote or "%"
    // inside), and then as the plain reader does; it takes them whenever a letter or "%" was put in (a
    // comma or quote put into a text may send the line to the plain reader). The ninth field's escapes
    // never matter.
    const std::vector<std::string> texts = {
        "", "a", "Wandfliesen glasiert 30 x 60", "", "19", std::string(70, 'x'), "", "7"};
    std::string base;
    for (const std::string& t : texts) base += grid::Quote(t) + ",";
    base += "\"zweite %c%n \"\"Zeile\"\"\",";
    constexpr size_t kMax = 8;
    for (size_t at = 0; at <= base.size(); ++at) {
        for (char c : {'"', '%', ',', 'q'}) {
            std::string line = base;
            if (at < base.size()) line[at] = c;  // at the end: the line as written
            const std::string bytes = line + "\r\n" + std::string(80, 'p');
            // What the plain reader finds.
            size_t plainPos = 0, expected = 0;
            std::string written;
            bool asWritten = true;
            for (; expected < kMax && grid::MoreFields(line, plainPos); ++expected) {
                std::string field;
                asWritten &=
                    !grid::AppendField(line, plainPos, field) && field.find('"') == std::string::npos;
                written += grid::Quote(field) + ",";
            }
            asWritten &= line.compare(0, written.size(), written) == 0;
            for (grid::ScanKernel kernel : grid::AvailableScanKernels()) {
                SCOPED_TRACE(std::to_string(at) + " " + c + " with kernel " +
                             std::to_string(static_cast<int>(kernel)));
                grid::FieldSplitter fields(kernel);
                ASSERT_EQ(fields.ScanLine(bytes.data(), bytes.size()), line.size());
                const uint32_t* ends = nullptr;
                size_t pos = 0;
                const size_t n = fields.ReadDelimited(line, kMax, ends, pos);
                if (!asWritten || (n == grid::FieldSplitter::kNotDelimited && (c == '"' || c == ','))) {
                    EXPECT_EQ(n, grid::FieldSplitter::kNotDelimited);
                    continue;
                }
                ASSERT_EQ(n, expected);
                EXPECT_EQ(pos, written.size());
                std::string taken;
                for (size_t k = 0; k < n; ++k)
                    taken += line.substr(k ? ends[k - 1] : 0, ends[k] - (k ? ends[k - 1] : 0));
                EXPECT_EQ(taken, written);
            }
        }
    }
}

TEST_F(GridStream, SaveWritesTheHostFormatByteForByte) {
    Grid().SetRowCount(3);
    Grid().SetCellText(1, 1, "1");
    Grid().SetCellText(4, 1, "Fliesen \"Rot\"");
    Grid().SetCellText(0, 2, "t");
    Grid().SetCellText(4, 2, "Zwischensumme 100 %\r\nZeile");
    Grid().SetCellText(-2, 1, "Langtext");
    std::string empty11;
    for (int i = 0; i < 11; ++i) empty11 += "\"\",";
    std::string expected = ViewHeader() + "\"\",\"1\",\"\",\"\",\"Fliesen \"\"Rot\"\"\"," + empty11 +
                           "\"Langtext\",\r\n" + "\"t\",\"\",\"\",\"\",\"Zwischensumme 100 %%%c%nZeile\"," +
                           empty11 + "\"\",\r\n";
    EXPECT_EQ(Save(), expected);
}

TEST_F(GridStream, RoundTripKeepsEveryByte) {
    const std::string marker("\x81hp", 3);
    std::string payload =
        ViewHeader() +
        DataLine({marker, "1", "3", "m\xB2", "T\xFCr \"A\"", "a,b", "", "", "", "9,99", "19", "26,97"},
                 "zweite\r\nZeile %") +
        DataLine({"t", "", "", "", std::string("nul\0byte", 8)}) +
        DataLine({"", "2", "", "", "", "", "", "", "", "", "", "", "", "", "", "10"}, "x");
    ASSERT_TRUE(Load(payload));
    EXPECT_EQ(Grid().RowCount(), 4);
    EXPECT_EQ(Grid().GetCellText(0, 1), marker);
    EXPECT_EQ(Cell("Bezeichnung1", 1), "T\xFCr \"A\"");
    EXPECT_EQ(Grid().GetCellText(-2, 1), "zweite\r\nZeile %");
    EXPECT_EQ(Cell("Bezeichnung1", 2), std::string("nul\0byte", 8));
    EXPECT_EQ(Save(), payload);
}

TEST(GridStreamFields, TextsNeedEscapeOnlyWithSpecialBytes) {
    // The check reads in 16-byte steps and byte by byte after them: a special byte at any place counts,
    // bytes past the texts (here quotes and a percent) do not.
    for (size_t length = 0; length <= 40; ++length) {
        const std::string buffer = std::string(length, 'x') + "\"%\"";
        EXPECT_FALSE(grid::NeedsEscape({buffer.data(), length})) << length;
        for (char special : {'"', '%', '\r', '\n', '\0'})
            for (size_t at = 0; at < length; ++at) {
                std::string t = buffer;
                t[at] = special;
                EXPECT_TRUE(grid::NeedsEscape({t.data(), length})) << length << " " << at;
            }
    }
}

TEST(GridStreamFields, DelimitedFieldsArePackedAsTheirTexts) {
    const std::string line = R"("ab","","cde","",)";
    const uint32_t fieldEnds[] = {5, 8, 14, 17};
    // With no byte to read past the line the texts are copied exactly; with 16 in whole steps.
    const std::string padded = line + std::string(16, '-');
    for (const std::string& bytes : {line, padded}) {
        char out[5 + 16];
        uint32_t textEnds[4];
        grid::PackDelimited(bytes.data(), bytes.size(), fieldEnds, 4, out, textEnds);
        EXPECT_EQ(std::string_view(out, textEnds[3]), "abcde");
        EXPECT_EQ(std::vector<uint32_t>(textEnds, textEnds + 4), (std::vector<uint32_t>{2, 2, 5, 5}));
    }
}

TEST_F(GridStream, RoundTripOfTextsWithEscapesAtEveryPlace) {
    // Readers and writers take long texts in 16-byte steps: an escape or doubled quote at any place of a
    // text up to 40 bytes long, in a cell and in the second line, must come back as it went out.
    std::string payload = ViewHeader();
    std::vector<std::string> texts;
    for (size_t length = 1; length <= 40; ++length) {
        texts.push_back(std::string(length, 'a'));
        for (char special : {'"', '%', '\r', '\n', '\0'})
            for (size_t at = 0; at < length; ++at) {
                std::string t(length, 'a');
                t[at] = special;
                texts.push_back(t);
            }
    }
    for (const std::string& t : texts) payload += DataLine({"", t, t, "", t}, t);
    ASSERT_TRUE(Load(payload));
    ASSERT_EQ(Grid().RowCount(), static_cast<int>(texts.size()) + 1);
    for (size_t i = 0; i < texts.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        ASSERT_EQ(Grid().GetCellText(1, row), texts[i]) << i;
        ASSERT_EQ(Grid().GetCellText(4, row), texts[i]) << i;
        ASSERT_EQ(Grid().GetCellText(-2, row), texts[i]) << i;
    }
    EXPECT_EQ(Save(), payload);
}

TEST_F(GridStream, DecimalCommaRuleForNumberColumnsOnly) {
    struct Case {
        char separator;
        std::string price, expectedPrice;
    };
    for (Case c : {Case{'.', "1,5", "1.5"}, Case{',', "1,5", "1,5"}, Case{'.', "1.5", "1.5"},
                   Case{',', "1.5", "1.5"}}) {
        numbers::Settings().DecimalSeparator = c.separator;
        ASSERT_TRUE(Load(ViewHeader() + DataLine({"", "", "", "", "a,b", "", "", "", "", c.price})));
        EXPECT_EQ(Cell("Einzelbetrag", 1), c.expectedPrice) << c.separator << c.price;
        EXPECT_EQ(Cell("Bezeichnung1", 1), "a,b");
    }
}

TEST_F(GridStream, LoadedNumbersPassTheBeforeSetcellHandler) {
    std::vector<std::string> seen;
    Grid().OnBeforeSetcell = [&](TDataGrid*, int, int, std::string& value, const std::string& field) {
        seen.push_back(field + "=" + value);
        value += "!";
    };
    ASSERT_TRUE(Load(ViewHeader() + DataLine({"", "1", "3", "", "Text", "", "", "", "", "9,99"})));
    EXPECT_EQ(Cell("Einzelbetrag", 1), "9,99!");
    EXPECT_EQ(Cell("Bezeichnung1", 1), "Text");  // not a number column: no call
    EXPECT_EQ(seen[0], "Pos.=1");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Einzelbetrag=9,99"), 1);
}

TEST_F(GridStream, ReaderTolerances) {
    // Blank lines between data lines make no rows; header names match without case.
    std::string header = ViewHeader();
    header.replace(header.find("\"Steuer\"\r\n"), 10, "\"STEUER\"\r\n");
    ASSERT_TRUE(Load(header + DataLine({"", "1"}) + "\r\n\r\n" +
                     DataLine({"", "2", "", "", "", "", "", "", "", "", "19"})));
    EXPECT_EQ(Grid().RowCount(), 3);
    EXPECT_EQ(Cell("Steuer", 2), "19");

    // No data lines: one empty data row.
    ASSERT_TRUE(Load(ViewHeader()));
    EXPECT_EQ(Grid().RowCount(), 2);
    EXPECT_EQ(Cell("Pos.", 1), "");
    EXPECT_EQ(Grid().GetCellText(-2, 1), "");
}

TEST_F(GridStream, PayloadWithoutHeader) {
    // The first line is taken for the title line; each further line makes a row whose cells stay unmapped
    // and whose second line is the field after the grid's sixteen columns.
    ASSERT_TRUE(Load(DataLine({"", "1"}, "lost") + DataLine({"", "2"}, "s2") + DataLine({"", "3"}, "s3")));
    EXPECT_EQ(Grid().RowCount(), 3);
    EXPECT_EQ(Cell("Pos.", 1), "");
    EXPECT_EQ(Grid().GetCellText(-2, 1), "s2");
    EXPECT_EQ(Grid().GetCellText(-2, 2), "s3");
}

// The second line is the field the header names "SecondField", wherever it stands, or else the field after
// the named ones; every named field goes to its column, also one past the grid's sixteen columns. A host
// that names fewer columns, lists them in another order or names columns of its own loses nothing, and
// no host column becomes a second line.
TEST_F(GridStream, FieldsAndTheSecondLineAreTakenByTheHeadersNames) {
    auto header = [](const std::vector<std::string>& names) {
        std::string s = "\"@@DATADEF START@@\"\r\n";
        for (const std::string& n : names) s += grid::Quote(n) + "\r\n";
        s += "\"@@DATADEF END@@\"\r\n";
        for (const std::string& n : names) s += grid::Quote(n) + ",";
        return s + "\r\n";
    };
    auto line = [](const std::vector<std::string>& fields) {
        std::string s;
        for (const std::string& f : fields) s += grid::Quote(grid::EscapeText(f)) + ",";
        return s + "\r\n";
    };
    std::vector<std::string> extraBeforeRabatt(std::begin(kViewNames), std::end(kViewNames));
    extraBeforeRabatt.insert(extraBeforeRabatt.begin() + 5, "Lager");  // "Rabatt" now stands at 16
    extraBeforeRabatt.push_back("SecondField");
    std::vector<std::string> extraValues = {"",      "1", "3", "", "Fliesen", "Halle 2",
                                            "",      "",  "",  "", "10,00",   "19",
                                            "27,00", "",  "",  "", "10",      "zweite %"};
    const struct {
        const char* what;
        std::vector<std::string> names, fields;
        std::vector<std::pair<const char*, std::string>> cells;
        std::string second;
    } cases[] = {
        {"fewer columns, SecondField last",
         {"TColumn-1", "Pos.", "SecondField"},
         {"", "7", "zweite"},
         {{"Pos.", "7"}},
         "zweite"},
        {"another order, SecondField first",
         {"SecondField", "Rabatt", "Einzelbetrag", "Stueck", "Pos."},
         {"zweite", "10", "10,00", "3", "4"},
         {{"Rabatt", "10"}, {"Einzelbetrag", "10,00"}, {"Stueck", "3"}, {"Pos.", "4"}},
         "zweite"},
        {"a host column among the grid's, Rabatt past the grid's columns",
         extraBeforeRabatt,
         extraValues,
         {{"Rabatt", "10"}, {"SummeBetrag", "27,00"}, {"Bezeichnung1", "Fliesen"}, {"Bezeichnung2", ""}},
         "zweite %"},
        {"no SecondField: the field after the named ones",
         {"TColumn-1", "Pos.", "Stueck"},
         {"", "5", "2", "zweite", "mehr"},
         {{"Pos.", "5"}, {"Stueck", "2"}},
         "zweite"},
        {"SecondField in another letter case is a host column, not the second line",
         {"TColumn-1", "Pos.", "secondfield"},
         {"", "6", "kein Text", "zweite"},
         {{"Pos.", "6"}},
         "zweite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Load(ViewHeader()));  // rows of nothing: a field that is not read does not keep a text
        ASSERT_TRUE(Load(header(c.names) + line(c.fields) + line(c.fields)));
        EXPECT_EQ(Grid().RowCount(), 3);
        for (int row : {1, 2}) {
            for (const auto& [field, text] : c.cells) EXPECT_EQ(Cell(field, row), text) << field;
            EXPECT_EQ(Grid().GetCellText(-2, row), c.second);
        }
    }
}

TEST_F(GridStream, LaterLoadsEmptyTheRowsAfterTheLastLine) {
    ASSERT_TRUE(
        Load(ViewHeader() + DataLine({"", "1", "5"}, "a") + DataLine({"", "2"}, "b") + DataLine({"", "3"})));
    EXPECT_EQ(Grid().RowCount(), 4);
    // A shorter line keeps the cells it has no field for.
    ASSERT_TRUE(Load(ViewHeader() + "\"\",\"9\",\r\n"));
    EXPECT_EQ(Grid().RowCount(), 2);
    EXPECT_EQ(Cell("Pos.", 1), "9");
    EXPECT_EQ(Cell("Stueck", 1), "5");
    EXPECT_EQ(Grid().GetCellText(-2, 1), "a");
    Grid().SetRowCount(4);
    EXPECT_EQ(Cell("Pos.", 2), "");  // the rows after were emptied, not just cut off
    EXPECT_EQ(Grid().GetCellText(-2, 2), "");
}

TEST_F(GridStream, ReadErrorKeepsTheRowsReadSoFar) {
    std::string payload = ViewHeader();
    for (int i = 0; i < 400; ++i) payload += DataLine({"", std::to_string(i + 1)});
    FailingStream s(9000, payload);  // fails on the second block
    EXPECT_FALSE(Grid().LoadFromStream(s));
    EXPECT_GT(Grid().RowCount(), 2);
    EXPECT_EQ(Cell("Pos.", 1), "1");
    EXPECT_EQ(Grid().Current(), (TCellPos{1, 1, false}));
}

TEST(GridStreamSave, WriteErrorIsShownAndReported) {
    gui::EnsureApplication();
    CapturingView g;
    g.SetRowCount(3000);
    for (int r = 1; r < 3000; ++r) g.SetCellText(1, r, std::string(40, 'x'));
    FailingStream s(70000);
    EXPECT_FALSE(g.SaveToStream(s));
    ASSERT_EQ(g.messages.size(), 1u);
    EXPECT_EQ(g.messages[0], "TDataGrid.SaveToStream Stream-Schreibfehler");
    EXPECT_FALSE(g.Updating());
}

TEST(GridStreamFields, KeptRowsAreWrittenAsQuotedFields) {
    // Rows of texts with nothing to escape, from a pool (read past their end) and of their own (copied
    // first), dense and sparse, with texts beyond the columns written, at every text length.
    struct Case {
        std::vector<std::pair<int, std::string>> texts;
        int columns;
    };
    std::vector<Case> cases = {{{}, 3},
                               {{{0, "a"}}, 1},
                               {{{1, "xy"}, {4, "z"}}, 6},
                               {{{0, "a"}, {40, "far"}}, 50},
                               {{{0, "a"}, {2, "b"}, {9, "gone"}}, 4}};
    for (size_t length = 0; length <= 40; ++length)
        cases.push_back({{{0, std::string(length, 'p')}, {1, std::string(length / 2, 'q')}}, 3});
    for (const Case& c : cases)
        for (const bool pooled : {false, true}) {
            T_StringSparseList::BlockPool pool;
            T_StringSparseList row;
            std::vector<int> cols;
            std::vector<uint32_t> ends;
            std::string bytes;
            for (const auto& [col, text] : c.texts) {
                cols.push_back(col);
                bytes += text;
                ends.push_back(static_cast<uint32_t>(bytes.size()));
            }
            if (!cols.empty())
                row.AssignPacked(cols.data(), ends.data(), cols.size(), bytes.data(),
                                 pooled ? &pool : nullptr);
            std::string expected;
            for (int k = 0; k < c.columns; ++k) expected += grid::Quote(row.Get(k)) + ",";
            std::string out(grid::KeptRowRoom(bytes.size(), c.columns), '\0');
            char* end = grid::PutKeptRow(out.data(), &row, c.columns);
            EXPECT_EQ(std::string(out.data(), end), expected + "\"") << bytes << " " << pooled;
            EXPECT_EQ(row.ReadsAhead(), pooled && !bytes.empty());
        }
    std::string out(grid::KeptRowRoom(0, 2), '\0');
    const T_StringSparseList* none = nullptr;
    EXPECT_EQ(std::string(out.data(), grid::PutKeptRow(out.data(), none, 2)), "\"\",\"\",\"");
}

TEST_F(GridStream, EveryTextLengthAtTheRowsEndComesBack) {
    // The writer copies short texts in whole steps unless they lie near the row's last byte: the last
    // text of a row, and the one before it, must come out exactly at any length.
    std::string payload = ViewHeader();
    for (size_t length = 0; length <= 40; ++length) {
        std::vector<std::string> fields(16);
        for (size_t i = 0; i < length; ++i) fields[15] += static_cast<char>('a' + i % 26);
        fields[14] = fields[15].substr(0, length / 2);
        payload += DataLine(fields);
    }
    ASSERT_TRUE(Load(payload));
    EXPECT_EQ(Save(), payload);
}

TEST_F(GridStream, ChangedRowsAreCheckedForEscapesAgain) {
    // A row loaded as written, or saved once with nothing to escape, is not looked at again for escapes
    // until its texts change: a change after the load and after the save must still be escaped.
    ASSERT_TRUE(Load(ViewHeader() + DataLine({"", "1", "", "", "plain"}) + DataLine({"", "2"})));
    Grid().SetCellText(4, 1, "a \"quoted\" 5 %");
    EXPECT_EQ(Save(), ViewHeader() + DataLine({"", "1", "", "", "a \"quoted\" 5 %"}) + DataLine({"", "2"}));
    Grid().SetCellText(5, 2, "line\r\nbreak");
    EXPECT_EQ(Save(), ViewHeader() + DataLine({"", "1", "", "", "a \"quoted\" 5 %"}) +
                          DataLine({"", "2", "", "", "", "line\r\nbreak"}));
}
