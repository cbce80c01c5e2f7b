/*
 * Turns a Document into RTF text in two passes. The constructor walks every paragraph, both
 * top-level and inside table cells, to build the font and colour tables. Compose then writes the
 * header from those tables and each block in order. current_ tracks the character format a reader
 * has in effect: SwitchTo queues only the words that differ in pendingWords_, and FlushWords emits
 * them just before text, a picture, a field or a paragraph end. Links are field groups, and
 * closing one restores the format that was in effect before it.
 */
#include "ui/richtext/rtf_writer.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "platform/core/cp1252.h"
#include "platform/core/strings.h"
#include "ui/richtext/rtf_field.h"

namespace rtf {

namespace {

// The RTF size used when no \fs is given: 24 half points, that is 12 points.
constexpr int kRtfDefaultHalfPoints = 24;

// Only the low 8 bits are written, as two lowercase hex digits; 0xE9 gives \'e9.
void AppendHex(std::string& out, unsigned value) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\'";
    out += kHex[(value >> 4) & 0xF];
    out += kHex[value & 0xF];
}

// Text escaped for rich text: the three syntax characters, tabs and line breaks as control words,
// everything outside printable ASCII as a code-page escape or, without a Windows-1252 byte, as \u.
void AppendEscaped(std::string& out, const QString& text) {
    for (const QChar qc : text) {
        const char16_t ch = qc.unicode();
        if (ch == u'\\' || ch == u'{' || ch == u'}') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch == u'\t') {
            out += "\\tab ";
        } else if (ch == u'\x2028') {
            out += "\\line ";
        } else if (ch >= 0x20 && ch < 0x7F) {
            out += static_cast<char>(ch);
        } else if (const int byte = core::UnicodeToCp1252(ch); byte >= 0) {
            AppendHex(out, static_cast<unsigned>(byte));
        } else {
            out += "\\u" +
                   std::to_string(ch >= 0x8000 ? static_cast<int>(ch) - 65536 : static_cast<int>(ch)) + "?";
        }
    }
}

class Writer {
  public:
    explicit Writer(const Document& document) : document_(document) { CollectTables(); }

    std::string Compose() {
        Header();
        // The first run writes words only where it differs from the defaults of an empty format.
        current_ = Effective(CharFormat{});
        for (const Block& block : document_.blocks) {
            if (const auto* paragraph = std::get_if<Paragraph>(&block))
                WriteParagraph(*paragraph, "\\par", false);
            else
                WriteTable(std::get<Table>(block));
        }
        // Closes the group that {\rtf1 opened in Header.
        out_ += "}\r\n";
        return std::move(out_);
    }

  private:
    template <typename Visit>
    void ForEachParagraph(Visit visit) const {
        for (const Block& block : document_.blocks) {
            if (const auto* paragraph = std::get_if<Paragraph>(&block)) {
                visit(*paragraph);
                continue;
            }
            for (const TableRow& row : std::get<Table>(block).rows)
                for (const TableCell& cell : row.cells)
                    for (const Paragraph& paragraph : cell.paragraphs) visit(paragraph);
        }
    }

    // Order of first appearance fixes the indexes. The first font becomes \f0, which \deff0 makes
    // the default and Effective assumes; the first colour becomes \cf1.
    void CollectTables() {
        ForEachParagraph([this](const Paragraph& paragraph) {
            for (const Run& run : paragraph.runs) Collect(run.format);
            Collect(paragraph.mark);
        });
    }

    void Collect(const CharFormat& format) {
        // Empty font names and automatic colours never enter the tables, and each value is listed
        // once.
        if (!format.fontName.isEmpty() &&
            std::find(fonts_.begin(), fonts_.end(), format.fontName) == fonts_.end())
            fonts_.push_back(format.fontName);
        if (!format.autoColor && std::find(colors_.begin(), colors_.end(), format.color) == colors_.end())
            colors_.push_back(format.color);
    }

    void Header() {
        out_ = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
        for (size_t i = 0; i < fonts_.size(); ++i) {
            out_ += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 ";
            AppendFontName(fonts_[i]);
            out_ += ";}";
        }
        // The leading ";" is an empty entry 0, which \cf0 selects for automatic colour, so colour
        // i of colors_ is written as \cf(i+1).
        out_ += "}\r\n{\\colortbl ;";
        for (uint32_t rgb : colors_)
            out_ +=
                core::Format("\\red%u\\green%u\\blue%u;", (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        out_ += "}\r\n\\viewkind4\\uc1\\pard\r\n";
    }

    // A semicolon ends a font table entry, so one inside a name is escaped.
    void AppendFontName(const QString& name) {
        // AppendEscaped leaves ';' as plain ASCII and writes no ';' of its own, so every ';' here
        // comes from the name and becomes \'3b.
        std::string escaped;
        AppendEscaped(escaped, name);
        for (char c : escaped) {
            if (c == ';')
                AppendHex(out_, ';');
            else
                out_ += c;
        }
    }

    // The format as a reader has it in effect: the default font is the first of the table, the default
    // size 12 points, an automatic colour has no value. Links are fields, not formats.
    CharFormat Effective(CharFormat format) const {
        // With an empty font table the name stays empty, and SwitchTo then writes no \f at all.
        if (format.fontName.isEmpty() && !fonts_.empty()) format.fontName = fonts_.front();
        if (format.halfPoints <= 0) format.halfPoints = kRtfDefaultHalfPoints;
        // Zeroing the colour lets two automatic formats compare equal whatever colour value they
        // carry.
        if (format.autoColor) format.color = 0;
        format.link.clear();
        return format;
    }

    template <typename T>
    static int IndexOf(const std::vector<T>& list, const T& value) {
        // Gives the list size when the value is absent; callers only look up values that Collect
        // gathered.
        return static_cast<int>(std::find(list.begin(), list.end(), value) - list.begin());
    }

    // Control words where `format` differs from what is in effect; a space ends them when text follows.
    void SwitchTo(const CharFormat& format) {
        const CharFormat next = Effective(format);
        std::string words;
        if (next.fontName != current_.fontName && !fonts_.empty())
            words += "\\f" + std::to_string(IndexOf(fonts_, next.fontName));
        if (next.halfPoints != current_.halfPoints) words += "\\fs" + std::to_string(next.halfPoints);
        if (next.autoColor != current_.autoColor || next.color != current_.color)
            words += "\\cf" + std::to_string(next.autoColor ? 0 : 1 + IndexOf(colors_, next.color));
        Toggle(words, current_.bold, next.bold, "\\b", "\\b0");
        Toggle(words, current_.italic, next.italic, "\\i", "\\i0");
        Toggle(words, current_.underline, next.underline, "\\ul", "\\ulnone");
        Toggle(words, current_.strikeOut, next.strikeOut, "\\strike", "\\strike0");
        Toggle(words, current_.protect, next.protect, "\\protect", "\\protect0");
        current_ = next;
        // Words wait so that several switches with no text between them merge, and the separating
        // space is decided when they are flushed.
        if (!words.empty()) pendingWords_ += words;
    }

    static void Toggle(std::string& words, bool was, bool now, const char* on, const char* off) {
        if (was != now) words += now ? on : off;
    }

    // `end` is the word that ends the paragraph: \par, or \cell for the last paragraph of a cell.
    void WriteParagraph(const Paragraph& paragraph, const char* end, bool inTable) {
        if (inTable) {
            // Every paragraph of a cell says so; after the table, the next paragraph starts afresh.
            pendingWords_ += "\\pard\\intbl";
            pendingWords_ += AlignmentWord(paragraph.alignment);
            // \pard clears the in-table flag, so each cell paragraph repeats \intbl; nullopt never
            // equals an alignment, so the next paragraph outside the table writes \pard again.
            alignment_.reset();
        } else if (alignment_ != paragraph.alignment) {
            pendingWords_ += "\\pard";
            pendingWords_ += AlignmentWord(paragraph.alignment);
            alignment_ = paragraph.alignment;
        }
        for (const Run& run : paragraph.runs) WriteRun(run);
        // The field group must close before the paragraph end, and the mark's format applies to
        // the \par that follows.
        CloseLink();
        SwitchTo(paragraph.mark);
        FlushWords(false);
        out_ += end;
        out_ += "\r\n";
    }

    void WriteRun(const Run& run) {
        // Empty text runs write nothing and leave any open link as it is.
        if (!run.IsPicture() && run.text.isEmpty()) return;
        if (run.format.link != link_) {
            CloseLink();
            OpenLink(run.format.link);
        }
        SwitchTo(run.format);
        if (run.IsPicture()) {
            FlushWords(false);
            WritePicture(run.picture);
        } else {
            // The space keeps "\b" followed by "Hello" from being read as the single word \bHello;
            // a picture starts with "{" and needs none.
            FlushWords(true);
            AppendEscaped(out_, run.text);
        }
    }

    // A hyperlink is a field whose result is the linked runs; the format inside ends with its group.
    void OpenLink(const QString& target) {
        if (target.isEmpty()) return;
        // Queued words go out before the group opens, so they also apply after the group ends.
        FlushWords(false);
        out_ += "{\\field{\\*\\fldinst ";
        AppendEscaped(out_, HyperlinkInstruction(target));
        out_ += "}{\\fldrslt ";
        link_ = target;
        // The group's end undoes every format set inside it, so CloseLink restores this saved
        // format into current_.
        outsideLink_ = current_;
    }

    void CloseLink() {
        if (link_.isEmpty()) return;
        // Closes the \fldrslt group and the \field group.
        out_ += "}}";
        link_.clear();
        current_ = outsideLink_;
    }

    void WritePicture(const Picture& picture) {
        if (picture.kind == Picture::Kind::Other) {
            out_ += picture.data;  // kept as it came: this program cannot show it, others may
            return;
        }
        // picw and pich give the size in pixels; picwgoal and pichgoal give the shown size in
        // twips.
        out_ += core::Format("{\\pict\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d", picture.pixelWidth,
                             picture.pixelHeight, picture.widthTwips, picture.heightTwips);
        out_ += picture.kind == Picture::Kind::Png ? "\\pngblip" : "\\jpegblip";
        static constexpr char kHex[] = "0123456789abcdef";
        for (size_t i = 0; i < picture.data.size(); ++i) {
            // Breaks the hex data every 64 bytes (128 digits), with a break before the first byte
            // as well.
            if (i % 64 == 0) out_ += "\r\n";
            const auto byte = static_cast<unsigned char>(picture.data[i]);
            out_ += kHex[byte >> 4];
            out_ += kHex[byte & 0xF];
        }
        out_ += "}";
    }

    void WriteTable(const Table& table) {
        for (const TableRow& row : table.rows) {
            // A row with no cells is left out entirely.
            if (row.cells.empty()) continue;
            out_ += "\\trowd";
            if (row.left != 0) out_ += "\\trleft" + std::to_string(row.left);
            // One \cellx per cell, each giving that cell's right edge.
            for (const TableCell& cell : row.cells) out_ += "\\cellx" + std::to_string(cell.right);
            out_ += "\r\n";
            for (const TableCell& cell : row.cells) WriteCell(cell);
            out_ += "\\row\r\n";
        }
    }

    void WriteCell(const TableCell& cell) {
        if (cell.paragraphs.empty()) {
            // An empty cell still needs its \cell, so it gets one empty paragraph.
            WriteParagraph(Paragraph{}, "\\cell", true);
            return;
        }
        for (size_t i = 0; i < cell.paragraphs.size(); ++i)
            WriteParagraph(cell.paragraphs[i], i + 1 == cell.paragraphs.size() ? "\\cell" : "\\par", true);
    }

    // Left has no word because \pard already resets to left alignment.
    static const char* AlignmentWord(Alignment alignment) {
        switch (alignment) {
            case Alignment::Center:
                return "\\qc";
            case Alignment::Right:
                return "\\qr";
            case Alignment::Justify:
                return "\\qj";
            case Alignment::Left:
                break;
        }
        return "";
    }

    void FlushWords(bool textFollows) {
        if (pendingWords_.empty()) return;
        out_ += pendingWords_;
        if (textFollows) out_ += ' ';
        pendingWords_.clear();
    }

    // Referenced, not copied, so the Document must outlive the Writer; Write keeps it alive for
    // the one Compose call.
    const Document& document_;
    std::vector<QString> fonts_;
    std::vector<uint32_t> colors_;
    std::string out_;
    std::string pendingWords_;
    CharFormat current_;
    CharFormat outsideLink_;
    QString link_;
    // Starts at Left to match the \pard in the header; nullopt means the next paragraph must write
    // \pard.
    std::optional<Alignment> alignment_ = Alignment::Left;
};

}  // namespace

std::string Write(const Document& document) {
    return Writer(document).Compose();
}

}  // namespace rtf
