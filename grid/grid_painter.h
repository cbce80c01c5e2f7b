#pragma once
// How the order-line grid paints a cell: the fixed-cell gradient, title cells, data texts with their
// frames and mark lines, the row header with its kind glyph, a row's second line with the clip glyph when
// it is cut off, and the drag images of rows and columns. Each function takes a canvas, a rectangle and a
// state value that the grid computed; none knows the grid.
#include <QString>
#include <string>
#include <string_view>

#include "grid/cell_display.h"
#include "grid/column.h"
#include "platform/gui/canvas.h"
#include "platform/gui/rect.h"

namespace grid {

inline constexpr gui::TColor kOddRowColor = gui::RGB(253, 251, 234);
inline constexpr gui::TColor kCellFrameColor = gui::RGB(242, 241, 243);
inline constexpr gui::TColor kTitleFrameColor = gui::RGB(128, 128, 128);
inline constexpr gui::TColor kMarkerColor = gui::RGB(0, 0, 128);
inline constexpr gui::TColor kHighlightedHeaderColor = gui::RGB(0, 255, 0);

// One cell of the first line, as DrawCell prepared it.
struct CellLook {
    int col = 0;
    bool titleRow = false;  // row 0
    bool fixedRow = false;
    QString text;
    TAlignment alignment = taLeftJustify;
    gui::Font font;
    gui::TColor background = gui::clWindow;
    std::string marker;  // the row's marker text (column 0)
    int defaultRowHeight = 17;
    int gridRight = 0;  // the right edge of the grid's client area
};

// White at the top to silver at the bottom.
void FillFixedGradient(gui::Canvas& canvas, const gui::Rect& r);
// The first line of a cell: background, text, frame, marks; the row header for column 0.
void PaintCellText(gui::Canvas& canvas, const gui::Rect& cell, const CellLook& look);

// The rectangle a second line's text is measured and drawn in: 2 pixels in on every side, 4 on the right.
gui::Rect SecondLineTextRect(const gui::Rect& secondLine);
// Height of the word-wrapped text in that rectangle, in the canvas's current font.
int MeasureSecondLine(gui::Canvas& canvas, const gui::Rect& secondLine, const QString& text);
// Draws the text over what is there (no background); a cut-off text is clipped and shows the clip glyph
// in a navy box near the row's bottom.
void PaintSecondLine(gui::Canvas& canvas, const gui::Rect& secondLine, const QString& text, bool cut,
                     int rowHeight);

// "    Pos. 3 Schraube": the caption of a row being moved; "    Verschieben.." when it has neither.
QString RowDragCaption(std::string_view pos, std::string_view bezeichnung1);
void PaintRowDragImage(gui::Canvas& canvas, const gui::Rect& r, const QString& caption, gui::Font gridFont,
                       gui::TColor fixedColor);
void PaintColumnDragImage(gui::Canvas& canvas, const gui::Rect& r, const QString& caption,
                          const gui::Font& titleFont, TAlignment alignment, gui::TColor fixedColor);

}  // namespace grid
