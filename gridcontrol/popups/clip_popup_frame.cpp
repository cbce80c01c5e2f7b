/*
 * Computes the popup frame's rectangles and hit zones from the flags, the border kind and the
 * window size alone. `ZoneAt` tests the caption first, then the grip strip, then the client area;
 * anything left is border. `DraggedRect` turns a mouse offset into the new bounds.
 */
#include "gridcontrol/popups/clip_popup_frame.h"

#include <algorithm>

namespace gridcontrol {

gui::Rect ClipPopupFrame::CaptionRect(int width) const {
    const int b = BorderWidth();
    // For example, border kind 2 with a caption on a 200-wide window gives (2,2)-(198,16).
    return {b, b, width - b, b + TopMargin()};
}

gui::Rect ClipPopupFrame::ClientRect(int width, int height) const {
    const int b = BorderWidth();
    return {b, b + TopMargin(), width - b, height - b - BottomMargin()};
}

HitZone ClipPopupFrame::ZoneAt(QPoint p, int width, int height) const {
    if (CaptionRect(width).Contains(p.x(), p.y()) && TopMargin() > 0) return HitZone::Move;
    const int b = BorderWidth();
    if ((flags & kSizeGrip) && BottomMargin() > 0) {
        gui::Rect strip{b, height - b - 13, width - b, height - b};
        // The rightmost 14 pixels are the size corner; with width 200 and b 2 that is x 184 and
        // up.
        if (strip.Contains(p.x(), p.y())) return p.x() >= width - b - 14 ? HitZone::Size : HitZone::GripStrip;
    }
    if (ClientRect(width, height).Contains(p.x(), p.y())) return HitZone::Client;
    return HitZone::Border;
}

gui::Rect DraggedRect(const gui::Rect& from, QPoint start, QPoint now, bool sizing) {
    const QPoint d = now - start;
    gui::Rect r = sizing ? gui::Rect{from.left, from.top, from.right + d.x(), from.bottom + d.y()}
                         : from.Offset(d.x(), d.y());
    // For example, dragging the size corner left past the left edge swaps left and right instead
    // of producing a negative width.
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

}  // namespace gridcontrol
