#include "plugin/param_table_text.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/strings.h"
#include "plugin/text_kernels.h"

namespace plugin {

std::string UnescapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (++i >= text.size()) break;  // a lone "%" at the end is dropped
        switch (text[i]) {
            case '0':
                out += '\0';
                break;
            case 'n':
                out += '\n';
                break;
            case 'c':
                out += '\r';
                break;
            default:
                out += text[i];  // "%%" and anything never written: the character itself
        }
    }
    return out;
}

namespace {

void AppendQuoted(std::string& out, std::string_view value) {
    out += '"';
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

bool IsLineEnd(char c) {
    return c == '\0' || c == '\n' || c == '\r';
}

// Splits the text into lines; a run of line-end characters is one line end, so no line is empty.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = i;
        i += kernels::FindLineEnd(text.data() + i, text.size() - i);
        if (i > start) lines.push_back(text.substr(start, i - start));
        i += kernels::SkipLineEnds(text.data() + i, text.size() - i);
    }
    return lines;
}

// One field of a line as it stands in the text. A quoted body is the inside of the quotes, in which every
// '"' stands doubled.
struct RawField {
    std::string_view body;
    bool quoted = false;
};

// The inside of a quoted field that starts at line[i] (just behind its opening quote); moves i behind the
// closing quote and the one character after it. Without its closing quote the field keeps only what stood
// before its last doubled quote.
std::string_view QuotedBody(std::string_view line, size_t& i) {
    const size_t start = i;
    const size_t close = start + kernels::FindSingleQuote(line.data() + start, line.size() - start);
    if (close < line.size()) {
        i = close + 2;
        return line.substr(start, close - start);
    }
    // Every quote in the rest is one of a pair: the last one ends the last pair.
    i = line.size();
    const size_t last = line.rfind('"');
    return line.substr(start, last == std::string_view::npos || last < start ? 0 : last + 1 - start);
}

// Reads up to maxFields fields of one line. A null field is nullopt.
std::vector<std::optional<RawField>> Fields(std::string_view line, size_t maxFields) {
    std::vector<std::optional<RawField>> fields;
    size_t i = 0;
    while (i < line.size() && fields.size() < maxFields) {
        if (line[i] == ',') {
            fields.emplace_back();
            ++i;
        } else if (line[i] == '"') {
            ++i;
            fields.emplace_back(RawField{QuotedBody(line, i), true});
        } else {
            size_t comma = line.find(',', i);
            size_t end = comma == std::string_view::npos ? line.size() : comma;
            fields.emplace_back(RawField{line.substr(i, end - i), false});
            i = end == line.size() ? end : end + 1;
        }
    }
    return fields;
}

std::string TextOf(const RawField& field) {
    if (!field.quoted) return std::string(field.body);
    std::string value;
    value.reserve(field.body.size());
    for (size_t i = 0; i < field.body.size(); ++i) {
        value += field.body[i];
        if (field.body[i] == '"') ++i;  // the second of the pair
    }
    return value;
}

std::string BytesOf(const RawField& field) {
    std::string bytes;
    bytes.reserve(3 * field.body.size() / 4 + 3);
    AppendDecodedBinaryText(bytes, field.body, field.quoted);
    return bytes;
}

std::string FirstField(std::string_view line) {
    auto f = Fields(line, 1);
    return f.empty() || !f[0] ? std::string() : TextOf(*f[0]);
}

// Room for the table's text, so that it is written without the string moving: payloads grow by a third
// and by their doubled quotes (about one character in 24 of an order's text is a quote; room is kept for
// one in six), texts at most double.
size_t TextSizeEstimate(const ParamTable& table) {
    size_t size = 64;
    for (const ParamRow& row : table.Rows()) {
        size += 16;
        if (row.ValueA) size += row.ValueA->size() / 3 * 4 + row.ValueA->size() / 4 + 8;
        if (row.Ident) size += 2 * row.Ident->size();
        if (row.ValueB) size += 2 * row.ValueB->size();
    }
    return size;
}

}  // namespace

std::string ParamTableToText(const ParamTable& table) {
    std::string out;
    out.reserve(TextSizeEstimate(table));
    for (auto name : kParamFieldNames) {
        AppendQuoted(out, name);
        out += ',';
    }
    out += "\r\n";
    for (const ParamRow& row : table.Rows()) {
        for (ParamField f : {ParamField::Ident, ParamField::ValueA, ParamField::ValueB}) {
            if (const auto& v = row[f]) {
                if (f == ParamField::ValueA) {
                    out += '"';
                    AppendBinaryText(out, *v, true);
                    out += '"';
                } else {
                    AppendQuoted(out, EscapeText(*v));
                }
            }
            out += ',';
        }
        out += "\r\n";
    }
    return out;
}

void ParamTableFromText(std::string_view text, ParamTable& table) {
    if (text.empty()) return;
    std::vector<std::string_view> lines = Lines(text);
    size_t next = 0;
    // Column i of the text fills field columns[i]; nullopt drops the column.
    std::vector<std::optional<ParamField>> columns = {ParamField::Ident, ParamField::ValueA,
                                                      ParamField::ValueB};

    // A line end at the very start means there is no header: every line is a row.
    if (!IsLineEnd(text.front())) {
        bool inTableDef = false;
        for (; next < lines.size(); ++next) {
            std::string first = FirstField(lines[next]);
            if (inTableDef) {
                inTableDef = first != "@@TABLEDEF END@@";
                continue;
            }
            if (first == "@@TABLEDEF START@@") {
                inTableDef = true;
                continue;
            }
            if (first == "@@FILE VERSION@@" || first == "@@TABLEDEF END@@" || first == "@@INDEXDEF START@@" ||
                first == "@@INDEXDEF END@@")
                continue;
            break;
        }
        if (next >= lines.size()) return;
        columns.clear();
        for (const auto& raw : Fields(lines[next], SIZE_MAX)) {
            std::optional<ParamField> field;
            const std::string name = raw ? TextOf(*raw) : std::string();
            for (size_t k = 0; k < std::size(kParamFieldNames); ++k)
                if (raw && core::SameTextAscii(name, kParamFieldNames[k])) field = static_cast<ParamField>(k);
            columns.push_back(field);
        }
        ++next;
    }

    for (; next < lines.size(); ++next) {
        ParamRow row;
        auto fields = Fields(lines[next], columns.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            if (!columns[i] || !fields[i]) continue;
            ParamField f = *columns[i];
            row[f] = f == ParamField::ValueA ? BytesOf(*fields[i]) : UnescapeText(TextOf(*fields[i]));
        }
        table.AddRow(std::move(row));
    }
}

void SaveParamTable(const ParamTable& table, core::Stream& stream) {
    stream.SetSize(0);
    stream.SetPosition(0);
    stream.WriteString(ParamTableToText(table));
}

void LoadParamTable(core::Stream& stream, ParamTable& table) {
    stream.SetPosition(0);
    // Zero bytes are line ends, and a run of line ends that reaches the end adds no line: the zeros the
    // stream knows to run to its end are left out unread.
    const int64_t text = std::max<int64_t>(stream.ZeroTailStart(), 0);
    if (const std::string_view inPlace = stream.InPlace(); !inPlace.empty()) {
        ParamTableFromText(inPlace.substr(0, static_cast<size_t>(text)), table);
        return;
    }
    // One read of the text into a buffer that is not cleared first: every byte of it is read over.
    const auto buffer = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(text));
    int64_t read = 0;
    for (int64_t n = 1; read < text && n > 0; read += n)
        n = std::max<int64_t>(stream.Read(buffer.get() + read, text - read), 0);
    ParamTableFromText(std::string_view(buffer.get(), static_cast<size_t>(read)), table);
}

}  // namespace plugin
