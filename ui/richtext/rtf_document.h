#pragma once
// The rich text that the footer editor can hold, independent of any editor: paragraphs and tables,
// paragraphs made of runs, each run one stretch of text or one picture with one character format. This
// is what the RTF reader produces and the RTF writer consumes; the editor converts it to and from its
// own document, and shows the selection's character format in the same structure.
#include <QString>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace rtf {

enum class Alignment { Left, Center, Right, Justify };

// Character format of a run. An empty font name means the document's default font; a size of 0 means
// the default size. `color` is 0x00RRGGBB and only meaningful when `autoColor` is false. `link` is the
// target of a hyperlink that the run belongs to, empty for none.
struct CharFormat {
    QString fontName{};
    int halfPoints = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool protect = false;
    bool autoColor = true;
    uint32_t color = 0;
    QString link{};

    // Points, rounded up from half points, as a size box shows them.
    int Points() const { return (halfPoints + 1) / 2; }

    bool operator==(const CharFormat&) const = default;
};

// A picture as it came. PNG and JPEG keep their encoded bytes; any other kind keeps the whole "{\pict
// ...}" group of the file it came from, to be written back unchanged. The size is the one shown, in
// twips (1/1440 inch); the pixel size is the picture's own, as the file gave it.
struct Picture {
    enum class Kind { Png, Jpeg, Other };
    Kind kind = Kind::Png;
    std::string data{};
    int widthTwips = 0;
    int heightTwips = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;

    bool operator==(const Picture&) const = default;
};

// A run is text, or one picture when `picture.data` is not empty (then `text` is empty). In text a
// line break inside a paragraph is U+2028, a tab is '\t'.
struct Run {
    CharFormat format;
    QString text{};
    Picture picture{};

    bool IsPicture() const { return !picture.data.empty(); }
    bool operator==(const Run&) const = default;
};

struct Paragraph {
    Alignment alignment = Alignment::Left;
    std::vector<Run> runs;
    // The format of the paragraph mark: what an empty paragraph shows and types with.
    CharFormat mark;

    bool operator==(const Paragraph&) const = default;
};

// A table cell: its paragraphs and its right edge, in twips from the left edge of the text.
struct TableCell {
    int right = 0;
    std::vector<Paragraph> paragraphs;

    bool operator==(const TableCell&) const = default;
};

// A row's cells from left to right; `left` is where its first cell begins, in twips.
struct TableRow {
    int left = 0;
    std::vector<TableCell> cells;

    bool operator==(const TableRow&) const = default;
};

struct Table {
    std::vector<TableRow> rows;

    bool operator==(const Table&) const = default;
};

using Block = std::variant<Paragraph, Table>;

struct Document {
    std::vector<Block> blocks;

    bool operator==(const Document&) const = default;
};

}  // namespace rtf
