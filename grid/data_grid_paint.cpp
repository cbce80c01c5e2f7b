// TDataGrid paints itself completely: the four areas of fixed and scrolling cells, each cell by row kind
// and column, the second lines (which grow their rows), and the drag images. What a cell shows is
// computed by the functions of cell_display.h; how it is drawn by those of grid_painter.h.
#include <QPainter>

#include "grid/cell_display.h"
#include "grid/data_grid.h"
#include "grid/grid_painter.h"
#include "platform/gui/text.h"

namespace {

// Bold from the row kind can only be added. The kind's colour replaces the font colour unless
// keepColor is set, which LookOf does for selected row-select cells that take the highlight text
// colour.
gui::Font WithKindStyle(gui::Font font, const grid::KindStyle& style, bool keepColor) {
    if (style.bold) font.style |= gui::fsBold;
    if (style.color && !keepColor) font.color = *style.color;
    return font;
}

}  // namespace

// One canvas is cached for all DrawCell calls of a paint pass and is rebuilt whenever a different
// painter arrives. Paint resets it at the end, so it never outlives its painter.
gui::Canvas& TDataGrid::PaintCanvas(QPainter& painter) {
    if (!paintCanvas_ || &paintCanvas_->Painter() != &painter)
        paintCanvas_ = std::make_unique<gui::Canvas>(painter);
    return *paintCanvas_;
}

// Fixed areas are painted first and the body only when not updating. The focus rectangle, the area
// outside the cells and the overlays follow, in that order, so each is drawn over what came
// before.
void TDataGrid::Paint(QPainter& painter, const QRect& dirty) {
    const TGridMetrics m = ComputeMetrics();
    const QColor fixed = gui::ToQColor(FixedColor());
    PaintCells(painter, dirty, gridcontrol::GridArea::Corner, fixed, gdFixed);
    PaintCells(painter, dirty, gridcontrol::GridArea::Header, fixed, gdFixed);
    PaintCells(painter, dirty, gridcontrol::GridArea::Side, fixed, gdFixed);
    if (!Updating()) PaintCells(painter, dirty, gridcontrol::GridArea::Body, gui::ToQColor(Color), 0);
    PaintFocusRect(painter);
    PaintOutside(painter, m);
    PaintOverlays(painter, m);
    paintCanvas_.reset();
}

void TDataGrid::PaintFocusRect(QPainter& painter) {
    // The dotted rectangle is drawn only with row select, default drawing and focus all present.
    if (!Options().Contains(goRowSelect) || !DefaultDrawing() || !hasFocus()) return;
    gridcontrol::CellRange s = Selection();
    gui::Rect r = RangeBounds(s.Left, s.Top, s.Right, s.Bottom, false);
    if (r.IsEmpty()) return;
    painter.save();
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // Width and height are reduced by one so the one-pixel pen stays inside the selected range.
    painter.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
    painter.restore();
}

// Right of the last column, down to the last row; below the last row, across the whole width.
void TDataGrid::PaintOutside(QPainter& painter, const TGridMetrics& m) {
    const QColor color = gui::ToQColor(Color);
    const int width = viewport()->width(), height = viewport()->height();
    // Example: with a viewport 800 wide and GridEnd at 600, a 200-pixel strip is filled down to
    // the last row's end.
    if (m.Horz.GridEnd < width)
        painter.fillRect(m.Horz.GridEnd, 0, width - m.Horz.GridEnd, m.Vert.GridEnd, color);
    if (m.Vert.GridEnd < height) painter.fillRect(0, m.Vert.GridEnd, width, height - m.Vert.GridEnd, color);
}

// Values are set in order of precedence: defaults, then the column, selection, odd row, fixed row,
// and fixed column or row last. On a selected odd row, for example, the background first becomes
// clHighlight and then kOddRowColor.
grid::CellLook TDataGrid::LookOf(int col, int row, TGridDrawState state) {
    grid::CellLook look;
    look.col = col;
    look.titleRow = row == 0;
    look.fixedRow = row < FixedRows();
    look.alignment = taLeftJustify;
    look.font = GridFont;
    look.background = Color;
    look.defaultRowHeight = DefaultRowHeight();
    look.gridRight = viewport()->width();
    // The marker is always column 0's text for this row.
    look.marker = std::string(CellTextView(0, row));
    std::string text(CellTextView(col, row));
    if (col < Columns().Count()) {
        const TColumn& column = Columns()[col];
        const std::string kind = RowKind(row);
        look.alignment = column.Alignment();
        const bool selectedLook = Options().Contains(goRowSelect) && (state & gdSelected);
        look.font = WithKindStyle(column.Font(), grid::RowKindStyle(kind), selectedLook);
        if (selectedLook) look.font.color = gui::clHighlightText;
        look.background = selectedLook ? gui::clHighlight : column.Color();
        if (row % 2 == 1) look.background = grid::kOddRowColor;
        text = grid::DisplayText(text, kind, column, AskForceFormat(col, row, kind, column));
        // A fixed row shows the title caption when it is not empty, and always the title's
        // alignment and font.
        if (look.fixedRow) {
            if (!column.Title().Caption().empty()) text = column.Title().Caption();
            look.alignment = column.Title().Alignment();
            look.font = column.Title().Font();
        }
    }
    // A fixed column or fixed row gets FixedColor, whatever was chosen above.
    if (col < FixedCols() || look.fixedRow) look.background = FixedColor();
    look.text = gui::ToQString(text);
    return look;
}

QString TDataGrid::ShownText(int col, int row) {
    // Accepts col from -2 to ColCount()-1. Column -2 is the second line, returned as raw text;
    // other cells go through LookOf with an empty draw state.
    if (col < -2 || col >= ColCount() || row < 0 || row >= RowCount()) return {};
    if (col == -2) return gui::ToQString(CellTextView(-2, row));
    return LookOf(col, row, 0).text;
}

bool TDataGrid::AskForceFormat(int col, int row, const std::string& kind, const TColumn& column) {
    bool force = false;
    // The handler is asked only for kind "t" cells whose column has a display mask; in every other
    // case force stays false.
    if (kind == "t" && OnForceFormatThisCell && !column.DisplayMask().empty())
        OnForceFormatThisCell(col, row, force);
    return force;
}

void TDataGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect, TGridDrawState state) {
    gui::Canvas& canvas = PaintCanvas(painter);
    const gui::Rect r = gui::Rect::FromQRect(rect);
    if (col == -2)
        DrawSecondLine(canvas, row, r);
    else
        grid::PaintCellText(canvas, r, LookOf(col, row, state));
    // The base DrawCell runs after this grid's own text has been drawn.
    T_DrawGrid::DrawCell(painter, col, row, rect, state);
}

void TDataGrid::DrawSecondLine(gui::Canvas& canvas, int row, const gui::Rect& r) {
    const QString text = gui::ToQString(CellTextView(-2, row));
    // An empty second line draws nothing and leaves the row height as it is.
    if (text.isEmpty()) return;
    canvas.SetFont(SecondLineFont());
    const int textHeight = grid::MeasureSecondLine(canvas, r, text);
    const grid::SecondLineFit fit =
        grid::SecondLineRowHeight(GetRowHeight(row), textHeight, DefaultRowHeight(), MaxSecondHeight());
    // Setting a height repaints the grid; that pass draws the text, and settles on the final height.
    if (fit.rowHeight != GetRowHeight(row)) {
        SetRowHeight(row, fit.rowHeight);
        return;
    }
    grid::PaintSecondLine(canvas, r, text, fit.cut, fit.rowHeight);
}

gui::Font TDataGrid::SecondLineFont() const {
    const QFont f = SecondFont();
    gui::Font font;
    font.name = f.family();
    // QFont::pointSize() is -1 for a pixel-sized font; such a font falls back to size 8.
    font.size = f.pointSize() > 0 ? f.pointSize() : 8;
    font.style = (f.bold() ? gui::fsBold : 0u) | (f.italic() ? gui::fsItalic : 0u);
    font.color = gui::clWindowText;
    return font;
}

void TDataGrid::DrawRowDragImage(QPainter& painter, int row, const QRect& rect) {
    if (rect.isEmpty()) return;
    // When either column is not found (index below 0), its part of the caption is empty.
    const int posCol = ColumnIndex("Pos."), textCol = ColumnIndex("Bezeichnung1");
    const QString caption = grid::RowDragCaption(posCol >= 0 ? CellTextView(posCol, row) : "",
                                                 textCol >= 0 ? CellTextView(textCol, row) : "");
    DrawScratch(painter, rect, [&](gui::Canvas& canvas, const gui::Rect& r) {
        grid::PaintRowDragImage(canvas, r, caption, GridFont, FixedColor());
    });
}

void TDataGrid::DrawColumnDragImage(QPainter& painter, int col, const QRect& rect) {
    if (rect.isEmpty()) return;
    if (col < 0 || col >= Columns().Count()) {
        // A column outside the list gets the rectangle filled with the painter's current brush and
        // no caption.
        painter.fillRect(rect, painter.brush());
        return;
    }
    const TColumnTitle& title = Columns()[col].Title();
    DrawScratch(painter, rect, [&](gui::Canvas& canvas, const gui::Rect& r) {
        grid::PaintColumnDragImage(canvas, r, gui::ToQString(title.Caption()), title.Font(),
                                   title.Alignment(), FixedColor());
    });
}

// Drag images are drawn into a bitmap of the rectangle's size and then copied to the target.
void TDataGrid::DrawScratch(QPainter& target, const QRect& rect,
                            const std::function<void(gui::Canvas&, const gui::Rect&)>& paint) {
    QImage scratch(rect.size(), QImage::Format_ARGB32_Premultiplied);
    {
        // The inner painter ends with this block, before the image is copied to the target.
        QPainter p(&scratch);
        gui::Canvas canvas(p);
        paint(canvas, gui::Rect::FromSize(0, 0, rect.width(), rect.height()));
    }
    target.drawImage(rect.topLeft(), scratch);
}
