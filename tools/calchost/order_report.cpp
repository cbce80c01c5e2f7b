#include "tools/calchost/order_report.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>

#include "platform/core/cp1252.h"
#include "platform/core/stream.h"
#include "plugin/param_table.h"
#include "plugin/param_table_text.h"
#include "plugin/payload_compression.h"

namespace host {

namespace {

using Fields = std::map<std::string, std::string>;

struct Table {
    plugin::ParamTable rows;
    std::vector<Fields> lines;
    std::optional<std::string> footer;
    bool written = false;
};

std::vector<std::string> SplitLine(const std::string& line) {
    std::vector<std::string> fields;
    size_t i = 0;
    while (i < line.size()) {
        std::string field;
        if (line[i] == '"') {
            for (++i; i < line.size(); ++i) {
                if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else if (line[i] == '"') {
                    break;
                } else {
                    field += line[i];
                }
            }
            ++i;  // the closing quotation mark
        } else {
            while (i < line.size() && line[i] != ',') field += line[i++];
        }
        if (i < line.size() && line[i] == ',') ++i;
        fields.push_back(plugin::UnescapeText(field));  // the "%" escape the host uses
    }
    return fields;
}

std::vector<Fields> OrderLines(const std::string& payload) {
    std::vector<Fields> lines;
    std::vector<std::string> names;
    bool inDefinition = false, headerRead = false;
    std::istringstream text(payload);
    for (std::string l; std::getline(text, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.empty()) continue;
        std::vector<std::string> fields = SplitLine(l);
        if (fields.empty()) continue;
        if (fields[0] == "@@DATADEF START@@") inDefinition = true;
        if (inDefinition) {
            inDefinition = fields[0] != "@@DATADEF END@@";
            continue;
        }
        if (!headerRead) {
            names = fields;
            headerRead = true;
            continue;
        }
        Fields line;
        for (size_t c = 0; c < names.size() && c < fields.size(); ++c) line[names[c]] = fields[c];
        lines.push_back(std::move(line));
    }
    return lines;
}

Table ReadTable(const std::string& area) {
    Table t;
    plugin::ParamTableFromText(area, t.rows);
    bool compressed = false;
    for (const auto& row : t.rows.Rows()) {
        const std::string ident = row.Ident.value_or("");
        if (ident == "CANCOMPRESS") compressed = row.ValueB.value_or("") == "1";
        if (ident == "ACTION" && row.ValueB.value_or("") == "WRITE") t.written = true;
        if (ident == "RTFFOOT" && !t.footer) t.footer = row.ValueA.value_or("");
    }
    if (t.rows.Locate("DATA")) {
        core::MemoryStream source(t.rows.FieldAsText(plugin::ParamField::ValueA)), lines;
        if (compressed)
            plugin::DecompressStream(source, lines);
        else
            lines.MutableBytes() = source.Bytes();
        t.lines = OrderLines(lines.Bytes());
    }
    return t;
}

std::string Kind(const Fields& line) {
    auto it = line.find("TColumn-1");
    if (it == line.end() || it->second.empty() || static_cast<unsigned char>(it->second[0]) <= ' ') return "";
    return it->second.substr(0, 1);
}

// The kinds of line the module leaves alone, in the words of the order.
std::string NonArticleReason(const std::string& kind) {
    if (kind == "t") return "title line";
    if (kind == "a") return "text line";
    if (kind == "-") return "separator line";
    if (kind == "\x81") return "subtotal line";
    return "";
}

std::string Get(const Fields& line, const char* name) {
    auto it = line.find(name);
    return it == line.end() ? std::string() : it->second;
}

// Amounts as the order writes them: decimal comma, optional thousand points. Not the process locale.
double Amount(std::string text) {
    std::string plain;
    for (char c : text)
        if (c != '.' && c != ' ') plain += c == ',' ? '.' : c;
    double value = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), value);
    return value;
}

std::string Json(const std::string& cp1252) {
    std::string out = "\"";
    for (char c : core::Cp1252ToUtf8(cp1252)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Two decimals with a point whatever the process locale says (the toolkit adopts the user's locale).
std::string Decimal(double v) {
    char buf[64];
    auto [end, error] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(buf, end) : std::string("0.00");
}

// As the order writes amounts: with the decimal comma.
std::string Money(double v) {
    std::string s = Decimal(v);
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

}  // namespace

OrderReport CompareOrders(const std::string& before, const std::string& after) {
    const Table b = ReadTable(before);
    const Table a = ReadTable(after);
    OrderReport report;
    report.written = a.written;
    const std::vector<Fields>& result = a.written ? a.lines : b.lines;
    for (size_t i = 0; i < b.lines.size(); ++i) {
        const Fields& old = b.lines[i];
        const Fields& now = i < result.size() ? result[i] : old;
        LineChange c;
        c.line = static_cast<int>(i) + 1;
        c.kind = Kind(old);
        c.position = Get(old, "Pos.");
        c.designation = Get(old, "Bezeichnung1");
        c.taxBefore = Get(old, "Steuer");
        c.taxAfter = Get(now, "Steuer");
        c.sumBefore = Get(old, "SummeBetrag");
        c.sumAfter = Get(now, "SummeBetrag");
        c.changed = c.taxBefore != c.taxAfter || c.sumBefore != c.sumAfter;
        c.leftAloneBecause = NonArticleReason(c.kind);
        if (c.leftAloneBecause.empty()) {
            report.totalBefore += Amount(c.sumBefore);
            report.totalAfter += Amount(c.sumAfter);
        }
        report.lines.push_back(std::move(c));
    }
    if (!b.footer)
        report.footer = "not sent by the host";
    else if (a.written && a.footer && *a.footer != *b.footer)
        report.footer = "replaced";
    else
        report.footer = "unchanged";
    return report;
}

std::string ReportText(const OrderReport& r) {
    std::ostringstream out;
    out << (r.written ? "The module wrote the order back (ACTION = WRITE).\n"
                      : "The order was not written back: nothing changed.\n");
    out << "Changed lines:\n";
    int changed = 0;
    for (const LineChange& c : r.lines) {
        if (!c.changed) continue;
        ++changed;
        out << "  line " << c.line << "  Pos. " << core::Cp1252ToUtf8(c.position) << "  "
            << core::Cp1252ToUtf8(c.designation) << "\n      tax " << c.taxBefore << " -> " << c.taxAfter
            << "   sum " << c.sumBefore << " -> " << c.sumAfter << "\n";
    }
    if (changed == 0) out << "  none\n";
    out << "Lines left alone:\n";
    int alone = 0;
    for (const LineChange& c : r.lines) {
        if (c.changed) continue;
        ++alone;
        out << "  line " << c.line << "  " << core::Cp1252ToUtf8(c.designation) << "  ("
            << (c.leftAloneBecause.empty() ? "article line, already at the full rate" : c.leftAloneBecause)
            << ")\n";
    }
    if (alone == 0) out << "  none\n";
    out << "Footer: " << r.footer << "\n";
    out << "Total of the article lines: " << Money(r.totalBefore) << " -> " << Money(r.totalAfter) << "\n";
    return out.str();
}

std::string ReportJson(const OrderReport& r) {
    std::ostringstream out;
    out << "{\n  \"written\": " << (r.written ? "true" : "false") << ",\n  \"lines\": [";
    for (size_t i = 0; i < r.lines.size(); ++i) {
        const LineChange& c = r.lines[i];
        out << (i ? ",\n" : "\n") << "    {\"line\": " << c.line << ", \"kind\": " << Json(c.kind)
            << ", \"position\": " << Json(c.position) << ", \"designation\": " << Json(c.designation)
            << ", \"changed\": " << (c.changed ? "true" : "false")
            << ", \"tax\": {\"before\": " << Json(c.taxBefore) << ", \"after\": " << Json(c.taxAfter)
            << "}, \"sum\": {\"before\": " << Json(c.sumBefore) << ", \"after\": " << Json(c.sumAfter) << "}";
        if (!c.leftAloneBecause.empty()) out << ", \"left_alone_because\": " << Json(c.leftAloneBecause);
        out << "}";
    }
    out << "\n  ],\n  \"footer\": " << Json(r.footer)
        << ",\n  \"total\": {\"before\": " << Decimal(r.totalBefore)
        << ", \"after\": " << Decimal(r.totalAfter) << "}\n}\n";
    return out.str();
}

}  // namespace host
