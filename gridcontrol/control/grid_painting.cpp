/*
 * Free painting routines over a QPainter, each working on rectangles and state passed in. The
 * routines that change pen or brush save and restore the painter, so callers' settings survive.
 * The move indicator's shape is built by MoveIndicatorArrows, which can also be used on its own.
 */
#include "gridcontrol/control/grid_painting.h"

#include <QPainter>
#include <QPen>

namespace gridcontrol {

void PaintGridBackground(QPainter& painter, const QRect& dirty, const QRect& gridArea, const QColor& body,
                         const QColor& lines) {
    // The order matters: the body colour goes first and the line colour over the grid area. Cells
    // painted afterwards cover the line colour except in the gaps, which show as lines.
    painter.fillRect(dirty, body);
    painter.fillRect(dirty.intersected(gridArea), lines);
}

void PaintCellBackground(QPainter& painter, const QRect& cell, TGridDrawState state, const QColor& color,
                         const QPalette& palette) {
    // Fixed cells keep their own colour even when selected.
    painter.fillRect(cell,
                     (state & gdSelected) && !(state & gdFixed) ? palette.color(QPalette::Highlight) : color);
}

void PaintSizingLine(QPainter& painter, bool vertical, int position, int length) {
    painter.save();
    QPen pen(QColor(0, 0, 128), 1, Qt::DotLine);
    painter.setPen(pen);
    if (vertical)
        painter.drawLine(position, 0, position, length - 1);
    else
        painter.drawLine(0, position, length - 1, position);
    painter.restore();
}

namespace {

// An arrow whose tip touches (tipX, tipY), pointing in direction (dx, dy): a triangle 9 pixels wide and
// 4 deep, then a shaft 3 pixels wide and 4 long; 8 pixels in all.
QPolygon Arrow(int tipX, int tipY, int dx, int dy) {
    // along counts back from the tip against (dx, dy) and across is sideways, so Arrow(x, top - 1,
    // 0, 1) puts its base above the tip and points down.
    auto at = [&](int along, int across) {
        // along: distance back from the tip; across: offset sideways
        return dy != 0 ? QPoint(tipX + across, tipY - dy * along) : QPoint(tipX - dx * along, tipY + across);
    };
    return QPolygon({at(0, 0), at(4, -4), at(4, -1), at(8, -1), at(8, 1), at(4, 1), at(4, 4)});
}

}  // namespace

std::array<QPolygon, 2> MoveIndicatorArrows(bool column, const QRect& cell, bool atEnd) {
    if (column) {
        // With atEnd the arrows sit on the cell's right edge, left + width, one pixel past
        // QRect::right().
        int x = atEnd ? cell.left() + cell.width() : cell.left();
        return {Arrow(x, cell.top() - 1, 0, 1), Arrow(x, cell.top() + cell.height(), 0, -1)};
    }
    int y = cell.top() + cell.height() / 2;
    return {Arrow(cell.left() - 1, y, 1, 0), Arrow(cell.left() + cell.width(), y, -1, 0)};
}

void PaintMoveIndicator(QPainter& painter, bool column, const QRect& cell, bool atEnd) {
    // An empty cell rectangle means the target has no place on screen, so nothing is drawn.
    if (cell.isEmpty()) return;
    painter.save();
    painter.setPen(QColor(255, 0, 0));
    painter.setBrush(QColor(255, 0, 0));
    for (const QPolygon& arrow : MoveIndicatorArrows(column, cell, atEnd)) painter.drawPolygon(arrow);
    painter.restore();
}

}  // namespace gridcontrol
