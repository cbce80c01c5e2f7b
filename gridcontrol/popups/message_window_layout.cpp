/*
 * Works out a hint window's size and the spots for its body, icon, text and balloon tail from
 * measured sizes and margins, so painting only reads the result. The content is the text plus two
 * pixels, with an icon and a gap in front when there is one; its height is the taller of the two.
 * The margins and a growth for the shape are added around it. A balloon placed with fit result 0
 * or 2 gets a tail strip of kHintTailHeight above the body.
 */
#include "gridcontrol/popups/message_window_layout.h"

#include <algorithm>

namespace gridcontrol {

namespace {

// The tail points up at the anchor from the body's top edge.
QPolygon Tail(int width, int placementResult) {
    const int t = kHintTailHeight;
    // Result 0 puts the tail's point at (t, 0) near the left end; any other value mirrors it near
    // the right end.
    if (placementResult == 0) return QPolygon({QPoint(t, 0), QPoint(t, t), QPoint(2 * t, t)});
    return QPolygon({QPoint(width - t, 0), QPoint(width - 2 * t, t), QPoint(width - t, t)});
}

}  // namespace

MessageWindowLayout LayOutMessageWindow(QSize textSize, int shape, QSize iconSize,
                                        const MessageMargins& margins, int placementResult) {
    MessageWindowLayout l;
    const bool icon = !iconSize.isEmpty();
    const int contentWidth = textSize.width() + 2 + (icon ? iconSize.width() + kHintIconGap : 0);
    const int contentHeight = std::max(textSize.height(), icon ? iconSize.height() : 0);
    int w = contentWidth + margins.left + margins.right;
    int h = contentHeight + margins.top + margins.bottom;
    // Rectangles grow by 2, the other shapes by 2 * 7 - 6 = 8. With text 100 x 15, no icon, the
    // default margins and a rounded shape, the window is 102 + 6 + 8 = 116 wide and 15 + 4 + 8 =
    // 27 high.
    const int grow = shape == kShapeRectangle ? 2 : 2 * kHintCornerRadius - 6;
    w += grow;
    h += grow;
    const bool tail = shape == kShapeBalloon && (placementResult == 0 || placementResult == 2);
    const int top = tail ? kHintTailHeight : 0;
    l.window = QSize(w, h + top);
    l.body = {0, top, w, h + top};
    const int inset = grow / 2;
    int x = inset + margins.left;
    // Half the growth is an inset on every side, so for the rounded shape the text starts at (4 +
    // 4, 4 + 2) below any tail.
    const int y = top + inset + margins.top;
    if (icon) {
        l.icon = gui::Rect::FromSize(x, y + (contentHeight - iconSize.height()) / 2, iconSize.width(),
                                     iconSize.height());
        x += iconSize.width() + kHintIconGap;
    }
    l.text = gui::Rect::FromSize(x, y, textSize.width() + 2, contentHeight);
    if (tail) l.tail = Tail(w, placementResult);
    return l;
}

}  // namespace gridcontrol
