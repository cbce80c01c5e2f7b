/*
 * Compares an order's exchange area before a module call with the one after it and reports, line
 * by line, what changed, as text and as JSON. ReadTable parses each area into its parameter rows,
 * the flags it needs and the order lines. Those lines come from the DATA row's payload, inflated
 * when CANCOMPRESS was 1, and OrderLines turns them into maps from column name to field.
 * CompareOrders walks the before lines by index against the after lines, or against themselves
 * when no write came back, and builds an OrderReport; ReportText and ReportJson only format that
 * report. Table texts are taken as CP1252 and converted to UTF-8 only when written out.
 */
#include "tools/calchost/order_report.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>

#include "numbers/number_format.h"
#include "platform/core/cp1252.h"
#include "platform/core/stream.h"
#include "platform/core/strings.h"
#include "plugin/param_table.h"
#include "plugin/param_table_text.h"
#include "plugin/payload_compression.h"

namespace host {

namespace {

using Fields = std::map<std::string, std::string>;

// One parsed area: all its parameter rows, the order lines keyed by column name, the first RTFFOOT
// value if there is one, and whether any ACTION row says WRITE.
struct Table {
    plugin::ParamTable rows;
    std::vector<Fields> lines;
    std::optional<std::string> footer;
    bool written = false;
};

// Splits one line at commas. A field that starts with a quote runs to the closing quote, and a
// doubled quote inside stands for one, so "a""b",c gives a"b and c. A leading comma gives an empty
// first field, but a trailing comma adds no empty last field.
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
            // With an unterminated quote, i is already at the end here, so stepping past it still
            // ends the outer loop.
            ++i;  // the closing quotation mark
        } else {
            while (i < line.size() && line[i] != ',') field += line[i++];
        }
        if (i < line.size() && line[i] == ',') ++i;
        fields.push_back(plugin::UnescapeText(field));  // the "%" escape the host uses
    }
    return fields;
}

// Turns the decoded payload into one map per data line. Rows from a @@DATADEF START@@ row through
// the next @@DATADEF END@@ row are skipped, both markers included. The first other row names the
// columns, and each later row maps those names to its fields by position. Fields past the header
// are dropped and missing ones stay absent, so Get returns "" for them.
std::vector<Fields> OrderLines(const std::string& payload) {
    std::vector<Fields> lines;
    std::vector<std::string> names;
    bool inDefinition = false, headerRead = false;
    std::istringstream text(payload);
    for (std::string l; std::getline(text, l);) {
        // Strips the CR of a CRLF line end so the last field does not keep it.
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

// Reads the flags in one pass: CANCOMPRESS takes its last row's value, a single ACTION row saying
// WRITE marks the table written, and RTFFOOT keeps its first row's value.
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
    // Lines are read only when a DATA row is found; otherwise the table has no lines at all.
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

// The first character of TColumn-1 marks the row kind. A missing or empty column, or a blank or
// control first character, gives "", which NonArticleReason treats as an article.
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

// Missing columns read as empty text, so two lines that both lack Steuer compare as equal.
std::string Get(const Fields& line, const char* name) {
    auto it = line.find(name);
    return it == line.end() ? std::string() : it->second;
}

// Amounts as the order writes them: decimal comma, optional thousand points. Not the process locale.
double Amount(std::string text) {
    // Drops points and blanks and turns the comma into a point, so "1.234,50" becomes "1234.50"
    // and then 1234.5. Text with no leading number leaves 0, so such a sum adds nothing to the
    // totals.
    std::string plain;
    for (char c : text)
        if (c != '.' && c != ' ') plain += c == ',' ? '.' : c;
    double value = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), value);
    return value;
}

std::string JsonUtf8(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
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

// For table texts, which are CP1252: converted to UTF-8 first, then quoted.
std::string Json(const std::string& cp1252) {
    return JsonUtf8(core::Cp1252ToUtf8(cp1252));
}

// Two decimals with a point whatever the process locale says (the toolkit adopts the user's locale).
std::string Decimal(double v) {
    char buf[64];
    // A fixed format with two decimals turns 1234.5 into "1234.50"; if the buffer is ever too
    // small, the result falls back to "0.00".
    auto [end, error] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(buf, end) : std::string("0.00");
}

// As the order writes amounts: with the decimal comma.
std::string Money(double v) {
    // Money(1234.5) gives "1234,50". No thousand points are added, so Amount reads the text back
    // unchanged.
    std::string s = Decimal(v);
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

// The quantity, price and discount that the module cannot read as numbers (it keeps the line's sum then),
// by the module's own rule and number settings: "Einzelbetrag is not a number", or empty.
std::string SumKeptBecause(const Fields& line) {
    // Checks the three columns in a fixed order and joins the names that fail. One failing column
    // gives "Rabatt is not a number", two give "Stueck and Rabatt are not numbers", and three give
    // "Stueck, Einzelbetrag and Rabatt are not numbers".
    std::vector<std::string> fields;
    for (const char* field : {"Stueck", "Einzelbetrag", "Rabatt"})
        if (!numbers::IsAmountText(Get(line, field))) fields.push_back(field);
    if (fields.empty()) return "";
    std::string names = fields[0];
    for (size_t i = 1; i < fields.size(); ++i) names += (i + 1 == fields.size() ? " and " : ", ") + fields[i];
    return names + (fields.size() == 1 ? " is not a number" : " are not numbers");
}

// A message as plain text: its markup dropped, a line break as a blank.
std::string PlainMessage(const std::string& message) {
    // Everything from a '<' to the next '>' is dropped, and br, br/ or br / in any case becomes
    // one blank, so "Saved.<BR>Done" reads "Saved. Done". A '<' with no '>' after it ends the text
    // there.
    std::string out;
    for (size_t i = 0; i < message.size(); ++i) {
        if (message[i] != '<') {
            out += message[i];
            continue;
        }
        const size_t close = message.find('>', i);
        if (close == std::string::npos) break;
        std::string tag = message.substr(i + 1, close - i - 1);
        for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tag == "br" || tag == "br/" || tag == "br /") out += ' ';
        i = close;
    }
    return out;
}

// The low byte of the number decides: "1" is true, while "256" and text that is no number are
// false.
bool Flag(const plugin::ParamTable& rows, const char* key) {
    std::string value;
    for (const auto& row : rows.Rows())  // the last row of a key counts, as for the module
        if (row.Ident.value_or("") == key) value = row.ValueB.value_or("");
    return (core::StrToIntDef(value, 0) & 0xFF) != 0;
}

// Why a call that did not write back changed nothing: what the module said, or else what it refuses
// without fail (an order opened for viewing, or not in net amounts), or else the user cancelled.
std::string NotWrittenBecause(const Table& before, const CallSeen& seen) {
    // A message holding kRefusal is passed over, and the first other message decides; one
    // containing "glicher Fehler:" counts as a start failure. With no such message, the before
    // table's Browse and Netto flags name the refusal, and only after those is the call taken as
    // cancelled.
    const char kRefusal[] = "Der Auftrag muss im Bearbeitungsmodus sein";
    for (const std::string& message : seen.messages) {
        if (message.find(kRefusal) != std::string::npos) continue;
        const bool start = message.find("glicher Fehler:") != std::string::npos;
        return (start ? "start failure: " : "not written: ") + PlainMessage(message);
    }
    if (Flag(before.rows, "Browse")) return "refused (opened for viewing only)";
    if (!Flag(before.rows, "Netto")) return "refused (not in net amounts)";
    return "not changed: cancelled";
}

}  // namespace

// The before lines drive the report. Lines that exist only after the call are not listed, and when
// the after table is shorter, an old line is compared with itself and counts as unchanged.
OrderReport CompareOrders(const std::string& before, const std::string& after, const CallSeen& seen) {
    const Table b = ReadTable(before);
    const Table a = ReadTable(after);
    OrderReport report;
    report.written = a.written;
    if (!a.written) report.notWrittenBecause = NotWrittenBecause(b, seen);
    // Without a write, the module's table is not taken as the result, so every line compares as
    // unchanged and each article line gets notWrittenBecause as its reason.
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
        // Compared as text, so a sum of "10,00" before and "10,0" after counts as changed.
        c.changed = c.taxBefore != c.taxAfter || c.sumBefore != c.sumAfter;
        c.leftAloneBecause = NonArticleReason(c.kind);
        c.article = c.leftAloneBecause.empty();
        // Why a sum was kept is worked out only when the module wrote back, and only for article
        // lines.
        if (c.article && a.written) c.sumKeptBecause = SumKeptBecause(old);
        if (c.article && !c.changed)
            c.leftAloneBecause = a.written ? "already at the full rate" : report.notWrittenBecause;
        // Totals cover every article line, changed or not; a sum rising from "100,00" to "101,50"
        // lifts totalAfter by 1.5 over totalBefore.
        if (c.article) {
            report.totalBefore += Amount(c.sumBefore);
            report.totalAfter += Amount(c.sumAfter);
        }
        report.lines.push_back(std::move(c));
    }
    // The footer counts as replaced only when both tables carry one, the module wrote back and the
    // texts differ. A written table without RTFFOOT still reads as unchanged.
    if (!b.footer)
        report.footer = "not sent by the host";
    else if (a.written && a.footer && *a.footer != *b.footer)
        report.footer = "replaced";
    else
        report.footer = "unchanged";
    return report;
}

// Lists the changed lines first, then the rest, each group in the order's own order. Positions and
// designations are converted from CP1252, while tax and sum texts are printed as they came.
std::string ReportText(const OrderReport& r) {
    std::ostringstream out;
    if (r.written)
        out << "The module wrote the order back (ACTION = WRITE).\n";
    else
        out << "The order was not written back (" << r.notWrittenBecause << "): nothing changed.\n";
    out << "Changed lines:\n";
    int changed = 0;
    for (const LineChange& c : r.lines) {
        if (!c.changed) continue;
        ++changed;
        out << "  line " << c.line << "  Pos. " << core::Cp1252ToUtf8(c.position) << "  "
            << core::Cp1252ToUtf8(c.designation) << "\n      tax " << c.taxBefore << " -> " << c.taxAfter
            << "   sum " << c.sumBefore << " -> " << c.sumAfter << "\n";
        if (!c.sumKeptBecause.empty()) out << "      sum kept: " << c.sumKeptBecause << "\n";
    }
    if (changed == 0) out << "  none\n";
    out << "Lines left alone:\n";
    int alone = 0;
    for (const LineChange& c : r.lines) {
        if (c.changed) continue;
        ++alone;
        out << "  line " << c.line << "  " << core::Cp1252ToUtf8(c.designation) << "  ("
            << (c.article ? "article line, " : "") << c.leftAloneBecause
            << (c.sumKeptBecause.empty() ? "" : "; sum kept: " + c.sumKeptBecause) << ")\n";
    }
    if (alone == 0) out << "  none\n";
    out << "Footer: " << r.footer << "\n";
    // Totals are printed with the decimal comma, as the order writes amounts.
    out << "Total of the article lines: " << Money(r.totalBefore) << " -> " << Money(r.totalAfter) << "\n";
    return out.str();
}

// The same report for scripts, with every line listed once with all its fields. Table texts go
// through Json and the composed outcome and reasons through JsonUtf8. Totals go through Decimal,
// so they are JSON numbers with a point whatever the locale.
std::string ReportJson(const OrderReport& r) {
    std::ostringstream out;
    out << "{\n  \"written\": " << (r.written ? "true" : "false")
        << ",\n  \"outcome\": " << JsonUtf8(r.written ? "written back" : r.notWrittenBecause)
        << ",\n  \"lines\": [";
    for (size_t i = 0; i < r.lines.size(); ++i) {
        const LineChange& c = r.lines[i];
        out << (i ? ",\n" : "\n") << "    {\"line\": " << c.line << ", \"kind\": " << Json(c.kind)
            << ", \"position\": " << Json(c.position) << ", \"designation\": " << Json(c.designation)
            << ", \"changed\": " << (c.changed ? "true" : "false")
            << ", \"tax\": {\"before\": " << Json(c.taxBefore) << ", \"after\": " << Json(c.taxAfter)
            << "}, \"sum\": {\"before\": " << Json(c.sumBefore) << ", \"after\": " << Json(c.sumAfter) << "}";
        if (!c.leftAloneBecause.empty()) out << ", \"left_alone_because\": " << JsonUtf8(c.leftAloneBecause);
        if (!c.sumKeptBecause.empty()) out << ", \"sum_kept_because\": " << Json(c.sumKeptBecause);
        out << "}";
    }
    out << "\n  ],\n  \"footer\": " << Json(r.footer)
        << ",\n  \"total\": {\"before\": " << Decimal(r.totalBefore)
        << ", \"after\": " << Decimal(r.totalAfter) << "}\n}\n";
    return out.str();
}

}  // namespace host
