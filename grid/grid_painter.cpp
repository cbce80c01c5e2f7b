/*
 * Paints the order-line grid's cells from values the grid prepared. PaintCellText fills a cell's
 * background, then hands the cell to PaintTitle, PaintDataText or PaintRowHeader by row and
 * column. The latter two read the marker with ParseMarker and draw mark lines, and the header adds
 * a kind glyph through PaintGlyph. Second lines are measured and drawn separately, with the clip
 * bitmap marking a cut-off text, and the drag images draw a caption over the fixed colour.
 */
#include "grid/grid_painter.h"

#include <QPainter>

#include "grid/grid_glyphs.h"
#include "platform/gui/text.h"

namespace grid {

namespace {

// Word-wrapped texts with no prefix handling; first lines also end with an ellipsis and expand
// tabs.
constexpr unsigned kTextFlags = gui::DT_WORDBREAK | gui::DT_NOPREFIX;
constexpr unsigned kFirstLineFlags = kTextFlags | gui::DT_END_ELLIPSIS | gui::DT_EXPANDTABS;

gui::Rect TextRect(const gui::Rect& cell, int defaultRowHeight) {
    // Only the first line: the rectangle is one default row high whatever the row's height, and 2
    // pixels in at the left and top.
    return {cell.left + 2, cell.top + 2, cell.right, cell.top + defaultRowHeight};
}

unsigned TitleAlignment(TAlignment a) {
    return a == taRightJustify ? gui::DT_RIGHT : a == taCenter ? gui::DT_CENTER : gui::DT_LEFT;
}

// Data cells draw centred texts on the right, like right-aligned ones.
unsigned DataAlignment(TAlignment a) {
    return a == taLeftJustify ? gui::DT_LEFT : gui::DT_RIGHT;
}

void PaintTitle(gui::Canvas& canvas, const gui::Rect& text, const gui::Rect& outer, const CellLook& look) {
    // Two pixels short on the right, so the text keeps off the frame drawn around the inflated
    // outer rectangle.
    gui::Rect r{text.left, text.top, text.right - 2, text.bottom};
    canvas.SetFont(look.font);
    canvas.DrawText(look.text, r, kTextFlags | gui::DT_END_ELLIPSIS | TitleAlignment(look.alignment));
    canvas.FrameRect(outer.Inflated(1, 1), kTitleFrameColor);
}

// A red or green line on the grid line above the cell, so a marked row shows one line across.
void PaintMarkLine(gui::Canvas& canvas, const gui::Rect& text, const gui::Rect& outer, RowMark mark,
                   int gridRight) {
    if (mark == RowMark::Green) {
        canvas.SetPen(gui::RGB(0, 128, 0));
        canvas.LineTo(outer.left, outer.top, outer.right, outer.top);
        return;
    }
    canvas.SetPen(gui::RGB(255, 0, 0));
    // A red line runs across when the text ends at least 25 pixels left of the grid's right edge.
    // Otherwise the line stops 4 pixels short and a small window-coloured triangle ends it at the
    // text's top right.
    if (text.right < gridRight - 25) {
        canvas.LineTo(outer.left, outer.top, outer.right, outer.top);
        return;
    }
    canvas.LineTo(outer.left, outer.top, outer.right - 4, outer.top);
    const int x = text.right - 4, y = text.top - 3;
    QPainter& p = canvas.Painter();
    p.save();
    // Antialiasing is off so the triangle's edges fall on whole pixels; save and restore give the
    // painter its pen, brush and hints back.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(255, 0, 0));
    p.setBrush(gui::ToQColor(gui::clWindow));
    p.drawPolygon(QPolygon({QPoint(x, y), QPoint(x + 4, y + 4), QPoint(x, y + 4)}));
    p.restore();
}

void PaintDataText(gui::Canvas& canvas, const gui::Rect& text, const gui::Rect& outer, const CellLook& look) {
    canvas.SetFont(look.font);
    gui::Rect r = text;
    canvas.DrawText(look.text, r, kFirstLineFlags | DataAlignment(look.alignment));
    // The frame, one default row high, is drawn only around a non-empty text.
    if (!look.text.isEmpty())
        canvas.FrameRect({outer.left, outer.top, outer.right - 1, outer.top + look.defaultRowHeight},
                         kCellFrameColor);
    const RowMark mark = ParseMarker(look.marker).mark;
    if (mark != RowMark::None) PaintMarkLine(canvas, text, outer, mark, look.gridRight);
}

void PaintGlyph(gui::Canvas& canvas, const gui::Rect& inset, HeaderGlyph glyph) {
    if (glyph == HeaderGlyph::Bracket) {
        canvas.SetPen(kMarkerColor);
        canvas.Polyline({{inset.right + 2, inset.bottom - 2},
                         {inset.left + 1, inset.bottom - 2},
                         {inset.left + 1, inset.top + 3},
                         {inset.right + 2, inset.top + 3},
                         {inset.right + 3, inset.top + 3}});  // the last point is not drawn
        return;
    }
    if (glyph == HeaderGlyph::None) return;
    gui::Font font = canvas.GetFont();
    // The dash glyph is drawn in a font 4 larger, and the canvas keeps that font afterwards.
    if (glyph == HeaderGlyph::Dash) {
        font.size += 4;
        canvas.SetFont(font);
    }
    // A 100 by 100 rectangle drawn without clipping, so the glyph text may reach past the inset.
    gui::Rect r{inset.left, inset.top, inset.left + 100, inset.top + 100};
    canvas.DrawText(QString::fromLatin1(HeaderGlyphText(glyph)), r,
                    gui::DT_SINGLELINE | gui::DT_NOPREFIX | gui::DT_NOCLIP);
}

void PaintRowHeader(gui::Canvas& canvas, const gui::Rect& text, const gui::Rect& outer,
                    const CellLook& look) {
    FillFixedGradient(canvas, outer);
    // The gradient is drawn for every header; with an empty marker nothing else is.
    if (look.marker.empty()) return;
    // The inset is the header's first line, 3 pixels in on every side.
    const gui::Rect inset =
        gui::Rect{outer.left, outer.top, outer.right, outer.top + look.defaultRowHeight}.Inflated(-3, -3);
    gui::Font font;
    font.name = QStringLiteral("Tahoma");
    font.size = 8;
    font.color = kMarkerColor;
    canvas.SetFont(font);
    const MarkerFlags flags = ParseMarker(look.marker);
    if (flags.highlighted) canvas.FillRect(inset, kHighlightedHeaderColor);
    if (flags.mark != RowMark::None) {
        canvas.SetPen(flags.mark == RowMark::Red ? gui::RGB(255, 0, 0) : gui::RGB(0, 128, 0));
        canvas.LineTo(text.left - 1, text.top - 3, text.right, text.top - 3);
    }
    std::string_view marker(look.marker);
    const size_t first = marker.find_first_not_of(' ');
    // The glyph is chosen by the marker's first non-space character; an all-space marker gives an
    // empty kind.
    const std::string_view kind = first == std::string_view::npos ? "" : marker.substr(first, 1);
    PaintGlyph(canvas, inset, HeaderGlyphOf(kind));
}

}  // namespace

void FillFixedGradient(gui::Canvas& canvas, const gui::Rect& r) {
    canvas.GradientFill(r, gui::clWhite, gui::RGB(192, 192, 192), true);
}

void PaintCellText(gui::Canvas& canvas, const gui::Rect& cell, const CellLook& look) {
    const gui::Rect text = TextRect(cell, look.defaultRowHeight);
    const gui::Rect outer = cell.Inflated(1, 1);
    canvas.SetBrushColor(gui::clNone);  // texts are drawn over the filled background
    // A fixed row gets the gradient even when it is also the title row; a fixed row that is not
    // the title row gets nothing more.
    if (look.fixedRow)
        FillFixedGradient(canvas, outer);
    else
        canvas.FillRect(outer, look.background);
    if (look.titleRow) {
        PaintTitle(canvas, text, outer, look);
    } else if (!look.fixedRow && look.col > 0) {
        PaintDataText(canvas, text, outer, look);
    } else if (!look.fixedRow && look.col == 0) {
        PaintRowHeader(canvas, text, outer, look);
    }
}

gui::Rect SecondLineTextRect(const gui::Rect& secondLine) {
    return {secondLine.left + 2, secondLine.top + 2, secondLine.right - 4, secondLine.bottom - 2};
}

int MeasureSecondLine(gui::Canvas& canvas, const gui::Rect& secondLine, const QString& text) {
    gui::Rect r = SecondLineTextRect(secondLine);
    return canvas.DrawText(text, r, kTextFlags | gui::DT_CALCRECT);
}

void PaintSecondLine(gui::Canvas& canvas, const gui::Rect& secondLine, const QString& text, bool cut,
                     int rowHeight) {
    if (text.isEmpty()) return;
    canvas.SetBrushColor(gui::clNone);
    gui::Rect r = SecondLineTextRect(secondLine);
    // Only a cut-off text is clipped to its rectangle; a text that fits is drawn without clipping.
    canvas.DrawText(text, r, kTextFlags | (cut ? 0u : unsigned(gui::DT_NOCLIP)));
    if (!cut) return;
    // The 20 by 8 box matches the clip bitmap's size. It ends 20 pixels above the row's bottom,
    // which is the second line's top plus the row height.
    const int bottom = secondLine.top + rowHeight - 20;
    const gui::Rect box{r.left, bottom - 8, r.left + 20, bottom};
    canvas.FrameRect(box, kMarkerColor);
    canvas.DrawImage(box.left, box.top, GridBitmap("CLIP_G"));
}

QString RowDragCaption(std::string_view pos, std::string_view bezeichnung1) {
    std::string caption;
    // For pos "3" and "Schraube" the caption is "Pos.3 Schraube". Only spaces are trimmed, and
    // four spaces lead the result.
    if (!pos.empty()) caption = "Pos." + std::string(pos) + " ";
    caption += bezeichnung1;
    const size_t a = caption.find_first_not_of(' '), b = caption.find_last_not_of(' ');
    caption = a == std::string::npos ? std::string() : caption.substr(a, b - a + 1);
    if (caption.empty()) caption = "Verschieben..";
    return gui::ToQString("    " + caption);
}

void PaintRowDragImage(gui::Canvas& canvas, const gui::Rect& r, const QString& caption, gui::Font gridFont,
                       gui::TColor fixedColor) {
    canvas.FillRect(r, fixedColor);
    // The font is a copy, so clearing its style and setting it black leave the grid's font as it
    // was.
    gridFont.style = 0;
    gridFont.color = gui::clBlack;
    canvas.SetFont(gridFont);
    canvas.SetBrushColor(gui::clNone);
    gui::Rect text{r.left + 2, r.top, r.right, r.bottom};
    canvas.DrawText(caption, text, kTextFlags | gui::DT_END_ELLIPSIS);
}

void PaintColumnDragImage(gui::Canvas& canvas, const gui::Rect& r, const QString& caption,
                          const gui::Font& titleFont, TAlignment alignment, gui::TColor fixedColor) {
    canvas.FillRect(r, fixedColor);
    canvas.SetFont(titleFont);
    canvas.SetBrushColor(gui::clNone);
    gui::Rect text{r.left + 2, r.top, r.right, r.bottom};
    canvas.DrawText(caption, text,
                    gui::DT_NOPREFIX | gui::DT_END_ELLIPSIS | gui::DT_SINGLELINE |
                        (alignment == taLeftJustify ? gui::DT_LEFT : gui::DT_RIGHT));
}

}  // namespace grid
