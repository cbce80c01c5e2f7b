/*
 * Converts the rich-text model (a Document of Paragraph and Table blocks) into a QTextDocument and
 * back again. ToTextDocument clears the target and lets DocumentBuilder walk the blocks with one
 * cursor, reusing an empty block before inserting a new one and laying tables out with
 * LayoutTable. The builder stores each cell's own edges, and its unused and placeholder marks, as
 * user properties on Qt formats. FromTextDocument walks the root frame with DocumentReader, which
 * drops untouched placeholder paragraphs and empty unused cells and restores cell edges from those
 * properties, falling back to column widths. Both classes cache the last converted character
 * format, and pictures are looked up in a second document that defaults to the source.
 */
#include "ui/richtext/rtf_text_document.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

#include "ui/richtext/rtf_pictures.h"
#include "ui/richtext/rtf_table_grid.h"

namespace rtf {

// An enum value outside the listed cases also falls through to AlignLeft.
Qt::Alignment ToQtAlignment(Alignment alignment) {
    switch (alignment) {
        case Alignment::Center:
            return Qt::AlignHCenter;
        case Alignment::Right:
            return Qt::AlignRight;
        case Alignment::Justify:
            return Qt::AlignJustify;
        case Alignment::Left:
            break;
    }
    return Qt::AlignLeft;
}

// Vertical bits are masked off first. Centre is tested before justify, and justify before right,
// so mixed flags resolve in that order; anything else, AlignLeading included, reads as Left.
Alignment FromQtAlignment(Qt::Alignment alignment) {
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter) return Alignment::Center;
    if (horizontal & Qt::AlignJustify) return Alignment::Justify;
    if (horizontal & (Qt::AlignRight | Qt::AlignTrailing)) return Alignment::Right;
    return Alignment::Left;
}

namespace {

// Assumes 96 pixels and 72 points per inch, so 16 px gives 12 pt, which is 24 half-points.
int HalfPointsOfPixels(double pixels) {
    return static_cast<int>(std::lround(pixels * 72.0 / 96.0 * 2.0));
}

bool IsFrameOrObjectMarker(QChar ch) {
    return ch.unicode() == 0xFDD0 || ch.unicode() == 0xFDD1 || ch == QChar::ObjectReplacementCharacter;
}

// Characters that would split a Qt block become line breaks; frame and object markers have no text.
QString ForBlock(const QString& text) {
    // Each input character yields at most one output character, so the reserve is never exceeded.
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        // A line separator breaks the line without starting a new Qt block, so "a\nb" stays one
        // paragraph: a, U+2028, b.
        if (ch == u'\n' || ch == u'\r' || ch == QChar::ParagraphSeparator)
            out.append(QChar::LineSeparator);
        else if (!IsFrameOrObjectMarker(ch))
            out.append(ch);
    }
    return out;
}

// Used when reading fragments back: line separators stay in the run text and only the markers go.
QString WithoutMarkers(QString text) {
    text.removeIf(IsFrameOrObjectMarker);
    return text;
}

// Joins text onto the previous run when its format is equal and it is not a picture, so
// neighbouring fragments with the same converted format make one run. Empty text adds nothing, so
// a fragment holding only markers leaves no empty run.
void AppendRun(Paragraph& paragraph, CharFormat format, const QString& text) {
    if (text.isEmpty()) return;
    if (!paragraph.runs.empty() && !paragraph.runs.back().IsPicture() &&
        paragraph.runs.back().format == format)
        paragraph.runs.back().text += text;
    else
        paragraph.runs.push_back(Run{std::move(format), text, {}});
}

}  // namespace

// Qt reports a point size of -1 when the font was sized in pixels, so pixel size is the fallback;
// 11 pt gives 22 half-points.
int HalfPointsOf(const QFont& font) {
    if (font.pointSizeF() > 0) return static_cast<int>(std::lround(font.pointSizeF() * 2.0));
    return HalfPointsOfPixels(font.pixelSize());
}

// Each attribute falls back to the default font when the format lacks it: the family when none or
// an empty one is given, the size when neither a point nor a pixel size is positive, and the
// weight when none is set.
CharFormat FromQtFormat(const QTextCharFormat& format, const QFont& defaultFont) {
    CharFormat f;
    const QStringList families = format.fontFamilies().toStringList();
    f.fontName = families.isEmpty() || families.first().isEmpty() ? defaultFont.family() : families.first();
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        f.halfPoints = static_cast<int>(std::lround(format.fontPointSize() * 2.0));
    else if (format.hasProperty(QTextFormat::FontPixelSize) &&
             format.intProperty(QTextFormat::FontPixelSize) > 0)
        f.halfPoints = HalfPointsOfPixels(format.intProperty(QTextFormat::FontPixelSize));
    else
        f.halfPoints = HalfPointsOf(defaultFont);
    // Only weights above Medium count as bold, so DemiBold is bold and Medium is not.
    f.bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() > QFont::Medium
                                                         : defaultFont.weight() > QFont::Medium;
    f.italic = format.fontItalic();
    f.underline = format.fontUnderline();
    f.strikeOut = format.fontStrikeOut();
    f.protect = format.boolProperty(kProtectedProperty);
    // The alpha channel is dropped by the mask; without a real brush, autoColor and color keep
    // CharFormat's defaults.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush) {
        f.autoColor = false;
        f.color = format.foreground().color().rgb() & 0xFFFFFF;
    }
    // Only anchors give a link; ReadParagraph clears it again for the paragraph mark.
    if (format.isAnchor()) f.link = format.anchorHref();
    return f;
}

// An empty font name or a size of zero or less leaves that property unset, so the document default
// applies; weight is always written, so a run that is not bold is set to Normal explicitly.
// Colours are written fully opaque, and 24 half-points become 12.0 pt.
QTextCharFormat ToQtFormat(const CharFormat& format) {
    QTextCharFormat f;
    if (!format.fontName.isEmpty()) f.setFontFamilies(QStringList{format.fontName});
    if (format.halfPoints > 0) f.setFontPointSize(format.halfPoints / 2.0);
    f.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(format.italic);
    f.setFontUnderline(format.underline);
    f.setFontStrikeOut(format.strikeOut);
    if (format.protect) f.setProperty(kProtectedProperty, true);
    if (!format.autoColor) f.setForeground(QColor(QRgb(0xFF000000u | format.color)));
    if (!format.link.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(format.link);
    }
    return f;
}

// --- model into the Qt document ----------------------------------------------------------------

namespace {

// Left and right keep a cell's own edges in twips, so reading back gives the row's edges rather
// than ones rebuilt from column widths.
constexpr int kCellLeftProperty = QTextFormat::UserProperty + 0x5258;
constexpr int kCellRightProperty = QTextFormat::UserProperty + 0x5259;
// A grid cell that no cell of the row covers: written only if the user typed into it.
constexpr int kCellUnusedProperty = QTextFormat::UserProperty + 0x525A;
// A paragraph that only the editor's document needs (it always has one before a table that begins the
// text, and one after every table): left out of the text while nobody has typed into it.
constexpr int kPlaceholderBlockProperty = QTextFormat::UserProperty + 0x525B;
// 1440 twips per inch over 96 pixels per inch.
constexpr double kTwipsPerPixel = 15.0;
// Bounds the edges that ColumnEdges derives from widths.
constexpr int kMaxTwips = 100000;
// A table whose columns have no width of their own (pasted from elsewhere) spans 15 cm.
constexpr int kDefaultTableTwips = 8505;

// Builds into the target once: cursor_ moves forward through it, and blockFree_ starts true
// because a cleared document holds one empty block.
class DocumentBuilder {
  public:
    explicit DocumentBuilder(QTextDocument& target) : target_(target), cursor_(&target) {}

    void Add(const Document& source) {
        for (const Block& block : source.blocks) {
            if (const auto* paragraph = std::get_if<Paragraph>(&block))
                AddParagraph(cursor_, blockFree_, *paragraph);
            else
                AddTable(std::get<Table>(block));
        }
    }

  private:
    // `blockFree`: the cursor's block is empty and unused, so the paragraph takes it over. The first
    // block of a table cell shares its character format with the cell, so the paragraph mark is only
    // merged into it there: the cell's span and edges stay.
    void AddParagraph(QTextCursor& cursor, bool& blockFree, const Paragraph& paragraph,
                      bool cellStart = false) {
        QTextBlockFormat blockFormat;
        blockFormat.setAlignment(ToQtAlignment(paragraph.alignment));
        // Takes over the free block instead of inserting, so no empty paragraph is left before the
        // first one.
        if (blockFree) {
            cursor.setBlockFormat(blockFormat);
            if (cellStart)
                cursor.mergeBlockCharFormat(ToQtFormat(paragraph.mark));
            else
                cursor.setBlockCharFormat(ToQtFormat(paragraph.mark));
            blockFree = false;
        } else {
            // Otherwise a new block goes after the cursor, carrying the paragraph mark as its
            // character format.
            cursor.insertBlock(blockFormat, ToQtFormat(paragraph.mark));
        }
        for (const Run& run : paragraph.runs) {
            // The cache is a member, so one conversion serves runs with equal formats across
            // paragraphs and cells too.
            if (!(run.format == lastFormat_)) {
                lastFormat_ = run.format;
                lastQtFormat_ = ToQtFormat(lastFormat_);
            }
            if (run.IsPicture())
                cursor.insertImage(AddPicture(run.picture, lastQtFormat_, target_));
            else
                cursor.insertText(ForBlock(run.text), lastQtFormat_);
        }
    }

    void AddTable(const Table& table) {
        const TableGrid grid = LayoutTable(table);
        // A table with no rows, or whose rows have no cells and share one left edge, has no
        // columns and is left out.
        if (grid.Columns() <= 0) return;
        // The empty block before a table that begins the text, or that follows another table,
        // stays in Qt; marking it lets the reader drop it while nothing has been typed into it.
        if (blockFree_) MarkPlaceholder(cursor_);
        QTextTable* qtTable =
            cursor_.insertTable(static_cast<int>(table.rows.size()), grid.Columns(), TableFormat(grid));
        for (size_t r = 0; r < table.rows.size(); ++r)
            AddRow(*qtTable, static_cast<int>(r), table.rows[r], grid.rows[r]);
        // Qt keeps a block after every table; the cursor moves into it, marks it and lets the next
        // paragraph take it over.
        cursor_ = qtTable->lastCursorPosition();
        cursor_.movePosition(QTextCursor::NextBlock);
        MarkPlaceholder(cursor_);
        blockFree_ = true;
    }

    static void MarkPlaceholder(QTextCursor& cursor) {
        QTextBlockFormat format;
        format.setProperty(kPlaceholderBlockProperty, true);
        cursor.setBlockFormat(format);
    }

    // Each column is as wide as the gap between its edges: 1500 twips give a fixed 100 px.
    static QTextTableFormat TableFormat(const TableGrid& grid) {
        QTextTableFormat format;
        QList<QTextLength> widths;
        for (size_t i = 1; i < grid.edges.size(); ++i)
            widths.append(
                QTextLength(QTextLength::FixedLength, (grid.edges[i] - grid.edges[i - 1]) / kTwipsPerPixel));
        format.setColumnWidthConstraints(widths);
        format.setBorder(1);
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(2);
        return format;
    }

    // Every grid cell gets its edges (or its mark as unused) before cells are merged: the merged cell
    // keeps the format of its first one.
    void AddRow(QTextTable& table, int r, const TableRow& row, const std::vector<CellPlacement>& placements) {
        // All grid cells are first marked unused; only the cells where a row's cells start have
        // the mark removed below.
        for (int c = 0; c < table.columns(); ++c) MarkCell(table.cellAt(r, c), kCellUnusedProperty, true);
        // Each cell's left is the previous cell's right as given in the row, not the edges
        // LayoutTable moved apart.
        int left = row.left;
        for (size_t i = 0; i < placements.size(); ++i) {
            QTextTableCell cell = table.cellAt(r, placements[i].column);
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            format.clearProperty(kCellUnusedProperty);
            format.setProperty(kCellLeftProperty, left);
            format.setProperty(kCellRightProperty, row.cells[i].right);
            cell.setFormat(format);
            left = row.cells[i].right;
        }
        for (size_t i = 0; i < placements.size(); ++i) {
            const CellPlacement& place = placements[i];
            // Merging comes after the formats are set, so the merged cell keeps the edges of its
            // first column.
            if (place.span > 1) table.mergeCells(r, place.column, 1, place.span);
            QTextCursor cursor = table.cellAt(r, place.column).firstCursorPosition();
            // A fresh cell holds one empty block: the first paragraph takes it over and, because
            // cellStart follows blockFree, only that one merges its mark into the cell's format.
            bool blockFree = true;
            for (const Paragraph& paragraph : row.cells[i].paragraphs)
                AddParagraph(cursor, blockFree, paragraph, blockFree);
        }
    }

    // Takes the cell's format and changes one property, keeping all others.
    static void MarkCell(QTextTableCell cell, int property, const QVariant& value) {
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        format.setProperty(property, value);
        cell.setFormat(format);
    }

    QTextDocument& target_;
    QTextCursor cursor_;
    bool blockFree_ = true;
    CharFormat lastFormat_;
    // Starts as the conversion of the default CharFormat, matching lastFormat_, so a first run in
    // the default format needs no conversion.
    QTextCharFormat lastQtFormat_ = ToQtFormat(CharFormat{});
};

}  // namespace

// The whole build runs inside one edit block, so it is undone as a single step.
void ToTextDocument(const Document& source, QTextDocument& target) {
    target.clear();
    QTextCursor edit(&target);
    edit.beginEditBlock();
    DocumentBuilder(target).Add(source);
    edit.endEditBlock();
}

// --- Qt document into the model ----------------------------------------------------------------

namespace {

class DocumentReader {
  public:
    DocumentReader(const QTextDocument& source, const QTextDocument& pictures)
        : defaultFont_(source.defaultFont()), pictures_(pictures) {}

    // Tables become Table blocks, other frames add their paragraphs in place, and plain blocks
    // become paragraphs unless they are untouched placeholders.
    void ReadFrame(const QTextFrame& frame, std::vector<Block>& out) {
        for (QTextFrame::iterator it = frame.begin(); !it.atEnd(); ++it) {
            if (const QTextTable* table = qobject_cast<const QTextTable*>(it.currentFrame()))
                out.emplace_back(ReadTable(*table));
            else if (it.currentFrame())
                ReadFrame(*it.currentFrame(), out);  // a frame of pasted text: its paragraphs
            else if (!IsPlaceholder(it.currentBlock()))
                out.emplace_back(ReadParagraph(it.currentBlock()));
        }
    }

  private:
    static bool IsPlaceholder(const QTextBlock& block) {
        // A length of 1 is the block separator alone; once the user types into the block it is
        // kept.
        return block.blockFormat().boolProperty(kPlaceholderBlockProperty) && block.length() <= 1;
    }

    Paragraph ReadParagraph(const QTextBlock& block) {
        Paragraph paragraph;
        paragraph.alignment = FromQtAlignment(block.blockFormat().alignment());
        paragraph.mark = FromQtFormat(block.charFormat(), defaultFont_);
        // A paragraph mark carries no link, even when the block's format is an anchor.
        paragraph.mark.link.clear();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            // Keyed by format index in the source document; -1 never matches a valid index, so the
            // first fragment is always converted.
            if (fragment.charFormatIndex() != lastIndex_) {
                lastIndex_ = fragment.charFormatIndex();
                lastFormat_ = FromQtFormat(fragment.charFormat(), defaultFont_);
            }
            if (fragment.charFormat().isImageFormat())
                AddPictures(paragraph, fragment);
            else
                AppendRun(paragraph, lastFormat_, WithoutMarkers(fragment.text()));
        }
        return paragraph;
    }

    // Equal pictures side by side make one fragment: one picture per character.
    void AddPictures(Paragraph& paragraph, const QTextFragment& fragment) {
        // When PictureOf gives nothing, the image characters are dropped.
        const std::optional<Picture> picture = PictureOf(fragment.charFormat().toImageFormat(), pictures_);
        if (!picture) return;
        // A fragment of length 3 gives three picture runs with the same picture and format.
        for (int i = 0; i < fragment.length(); ++i) paragraph.runs.push_back(Run{lastFormat_, {}, *picture});
    }

    Table ReadTable(const QTextTable& table) {
        const std::vector<int> edges = ColumnEdges(table.format().toTableFormat(), table.columns());
        Table out;
        for (int r = 0; r < table.rows(); ++r) {
            TableRow& row = out.rows.emplace_back();
            for (int c = 0; c < table.columns(); ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                // For a covered position Qt returns the spanning cell, whose row and column are
                // its top-left, so each merged cell is read once, at its start.
                if (cell.row() != r || cell.column() != c) continue;  // covered by a cell that spans
                const QTextCharFormat format = cell.format();
                // An unused cell is skipped only while it is empty; text typed into it makes it a
                // real cell.
                if (format.boolProperty(kCellUnusedProperty) && cell.firstPosition() == cell.lastPosition())
                    continue;
                if (row.cells.empty())
                    row.left = EdgeOf(format, kCellLeftProperty, edges[static_cast<size_t>(c)]);
                TableCell& read = row.cells.emplace_back();
                // Without a stored edge, the cell ends at the column edge after its span: a cell
                // at column 1 spanning 2 ends at edges[3].
                read.right =
                    EdgeOf(format, kCellRightProperty, edges[static_cast<size_t>(c + cell.columnSpan())]);
                ReadCell(cell, read.paragraphs);
            }
        }
        return out;
    }

    static int EdgeOf(const QTextCharFormat& format, int property, int fallback) {
        return format.hasProperty(property) ? format.intProperty(property) : fallback;
    }

    // Column edges in twips from the columns' fixed widths, or shares of a usual table width.
    static std::vector<int> ColumnEdges(const QTextTableFormat& format, int columns) {
        const QList<QTextLength> widths = format.columnWidthConstraints();
        std::vector<int> edges{0};
        for (int c = 0; c < columns; ++c) {
            const bool fixed = c < widths.size() && widths[c].type() == QTextLength::FixedLength;
            const int width = fixed ? static_cast<int>(std::lround(widths[c].rawValue() * kTwipsPerPixel))
                                    : kDefaultTableTwips / std::max(columns, 1);
            edges.push_back(std::clamp(edges.back() + std::max(width, 1), -kMaxTwips, kMaxTwips));
        }
        return edges;
    }

    // The paragraphs of a cell; a table inside it (pasted from elsewhere) gives its cells' paragraphs.
    void ReadCell(const QTextTableCell& cell, std::vector<Paragraph>& out) {
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
            if (it.currentFrame()) {
                std::vector<Block> inner;
                ReadFrame(*it.currentFrame(), inner);
                Flatten(inner, out);
            } else {
                out.push_back(ReadParagraph(it.currentBlock()));
            }
        }
    }

    // Paragraphs are moved out, so the blocks are left emptied. Deeper tables were already
    // flattened when their own cells were read.
    static void Flatten(std::vector<Block>& blocks, std::vector<Paragraph>& out) {
        for (Block& block : blocks) {
            if (auto* paragraph = std::get_if<Paragraph>(&block)) {
                out.push_back(std::move(*paragraph));
                continue;
            }
            for (TableRow& row : std::get<Table>(block).rows)
                for (TableCell& cell : row.cells)
                    for (Paragraph& paragraph : cell.paragraphs) out.push_back(std::move(paragraph));
        }
    }

    // A copy, used wherever a format lacks family, size or weight.
    const QFont defaultFont_;
    const QTextDocument& pictures_;
    int lastIndex_ = -1;
    CharFormat lastFormat_;
};

}  // namespace

// Without a pictures document, pictures are looked up in the source itself.
Document FromTextDocument(const QTextDocument& source, const QTextDocument* pictures) {
    Document document;
    DocumentReader reader(source, pictures ? *pictures : source);
    reader.ReadFrame(*source.rootFrame(), document.blocks);
    return document;
}

// Walks every block in document order, those inside tables included, and copies each image's
// resource under the same name; an image used twice is copied twice.
void CopyPictures(const QTextDocument& from, QTextDocument& to) {
    for (QTextBlock block = from.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QUrl name(format.toImageFormat().name());
            to.addResource(QTextDocument::ImageResource, name,
                           from.resource(QTextDocument::ImageResource, name));
        }
    }
}

}  // namespace rtf
