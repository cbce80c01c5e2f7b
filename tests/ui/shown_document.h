/*
 * Turns a QTextDocument into plain text, one line per paragraph, run, picture and table cell, so
 * that two documents can be compared by comparing strings. Document starts the walk at the root
 * frame. Frame hands each child to Table, to Frame again, or to Block, in document order. Table
 * lists cells and walks each cell's contents one level deeper. Block writes one line for the
 * paragraph and one for each fragment; Format and Picture build the bracketed parts of those
 * lines. All output goes into one string passed by reference, and each nesting level adds two or
 * four spaces of indent.
 */
#pragma once
// What a text document shows, written out line by line straight from Qt's document (not through the
// rich-text model): paragraphs with alignment, runs with text and the formats a person sees, link
// targets, picture sizes, and tables with their rows, cells, spans and column widths. Two documents
// that give the same text look the same in the editor.
#include <QImage>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <cmath>
#include <string>

namespace shown {

// Rounds to two decimals and then prints up to ten significant digits, so 10.456 becomes
// round(1045.6)/100 = 10.46 and 12.0 prints as "12". Tiny layout noise therefore does not change
// the text.
inline std::string Number(double value) {
    return QString::number(std::round(value * 100) / 100, 'g', 10).toStdString();
}

// Only the horizontal bits count. Centre is tested first, then justify, then right or trailing;
// anything else, including no flag at all, reads as "left".
inline std::string Alignment(Qt::Alignment alignment) {
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignHCenter) return "center";
    if (h & Qt::AlignJustify) return "justify";
    if (h & (Qt::AlignRight | Qt::AlignTrailing)) return "right";
    return "left";
}

// The character format as it shows: font, size in points (pixel sizes at 96 dpi), styles, colour, link.
inline std::string Format(const QTextCharFormat& format, const QFont& defaultFont) {
    // Properties the format leaves unset are taken from the document's default font, so an
    // unstyled run still shows a family and a size.
    const QFont font = format.font().resolve(defaultFont);
    // A font sized in pixels has no point size, so the pixel size is converted at 96 dpi: 16px
    // gives 16 * 72 / 96 = 12pt.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    std::string out = font.family().toStdString() + " " + Number(points) + "pt";
    if (font.bold()) out += " bold";
    if (font.italic()) out += " italic";
    if (font.underline()) out += " underline";
    if (font.strikeOut()) out += " strike";
    // A colour is written only when the format sets a brush that actually paints. Inherited text
    // colour adds nothing to the line.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        out += " " + format.foreground().color().name().toStdString();
    if (format.isAnchor()) out += " link=" + format.anchorHref().toStdString();
    return out;
}

// Writes the size the format asks for (0 when unset), then the pixel size of the stored image. A
// null image gives 0x0 and no fingerprint.
inline std::string Picture(const QTextImageFormat& image, const QTextDocument& document) {
    // The resource may hold encoded file bytes or an already decoded QImage, so both forms are
    // accepted.
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(image.name()));
    QImage picture = resource.userType() == QMetaType::QByteArray ? QImage::fromData(resource.toByteArray())
                                                                  : resource.value<QImage>();
    std::string out = "picture " + Number(image.width()) + "x" + Number(image.height()) + " of " +
                      std::to_string(picture.width()) + "x" + std::to_string(picture.height());
    // A coarse fingerprint of the pixels: a picture that came back different shows different colours.
    if (!picture.isNull()) {
        // Shrinks to 4x4 and writes each pixel's grey level divided by 8. That gives sixteen
        // numbers from 0 to 31, which are insensitive to small shading differences.
        const QImage small = picture.scaled(4, 4).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) out += " " + std::to_string(qGray(small.pixel(x, y)) / 8);
    }
    return out;
}

// The first line holds the paragraph's alignment and its block character format. The indented
// lines that follow give each fragment in order.
inline void Block(const QTextBlock& block, const QTextDocument& document, std::string& out,
                  const std::string& indent) {
    out += indent + "paragraph " + Alignment(block.blockFormat().alignment()) + " [" +
           Format(block.charFormat(), document.defaultFont()) + "]\n";
    // Adjacent characters with the same format share one fragment, so each line here is a run of
    // identically formatted text.
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.charFormat().isImageFormat()) {
            // Identical pictures side by side can merge into one fragment with one object
            // character each. One line per character keeps two pictures from reading as one.
            for (int i = 0; i < fragment.length(); ++i)
                out += indent + "  " + Picture(fragment.charFormat().toImageFormat(), document) + " [" +
                       Format(fragment.charFormat(), document.defaultFont()) + "]\n";
            continue;
        }
        // The text is written between quotes as it stands, without escaping.
        out += indent + "  \"" + fragment.text().toStdString() + "\" [" +
               Format(fragment.charFormat(), document.defaultFont()) + "]\n";
    }
}

// Declared ahead because Table walks cell contents through Frame, and Frame calls Table.
inline void Frame(const QTextFrame& frame, const QTextDocument& document, std::string& out,
                  const std::string& indent);

// The header line gives rows, columns and each width constraint. Fixed widths end in "px";
// percentage and variable widths show their raw value with "?". A table without constraints prints
// "widths" alone.
inline void Table(const QTextTable& table, const QTextDocument& document, std::string& out,
                  const std::string& indent) {
    out +=
        indent + "table " + std::to_string(table.rows()) + "x" + std::to_string(table.columns()) + " widths";
    for (const QTextLength& width : table.format().columnWidthConstraints())
        out += " " + Number(width.rawValue()) + (width.type() == QTextLength::FixedLength ? "px" : "?");
    out += "\n";
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            // For a position covered by a merged cell, cellAt returns the merged cell, whose
            // origin lies elsewhere. Only the origin position prints it, so a cell spanning two
            // columns appears once with "span 2". Row spans are not written.
            if (cell.row() != r || cell.column() != c) continue;
            out += indent + "  cell " + std::to_string(r) + "," + std::to_string(c) + " span " +
                   std::to_string(cell.columnSpan()) + "\n";
            for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                if (it.currentFrame())
                    Frame(*it.currentFrame(), document, out, indent + "    ");
                else
                    Block(it.currentBlock(), document, out, indent + "    ");
            }
        }
    }
}

// Tests for a table first, because a QTextTable is also a QTextFrame. Other nested frames are
// flattened into the same indent.
inline void Frame(const QTextFrame& frame, const QTextDocument& document, std::string& out,
                  const std::string& indent) {
    for (QTextFrame::iterator it = frame.begin(); !it.atEnd(); ++it) {
        if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame()))
            Table(*table, document, out, indent);
        else if (it.currentFrame())
            Frame(*it.currentFrame(), document, out, indent);
        else
            Block(it.currentBlock(), document, out, indent);
    }
}

// Starts at the root frame with no indent; an empty document still yields its single empty
// paragraph.
inline std::string Document(const QTextDocument& document) {
    std::string out;
    Frame(*document.rootFrame(), document, out, "");
    return out;
}

}  // namespace shown
