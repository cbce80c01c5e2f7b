/*
 * Turns a placement kind, the popup's bounds and an optional anchor into a screen position.
 * WorkAreaFor picks the monitor whose work area holds the anchor, or holds the bounds when there
 * is no anchor. ClampToDesktop then keeps the popup inside that area. When the popup would cross
 * the bottom or right edge, it flips to the other side of the anchor and the flip is reported as
 * fit bits.
 */
#include "gridcontrol/popups/popup_placement.h"

#include <climits>

namespace gridcontrol {

namespace {

// This is the area of the intersection of the two rectangles.
long long Overlap(const gui::Rect& a, const gui::Rect& b) {
    gui::Rect i = a.Intersected(b);
    return static_cast<long long>(i.Width()) * i.Height();
}

long long DistanceSquared(const gui::Rect& r, const gui::Rect& area) {
    auto gap = [](int lo, int hi, int alo, int ahi) {
        // This is the gap on one axis: zero when the ranges touch or overlap, otherwise the
        // distance between the nearer ends.
        return hi <= alo ? alo - hi : lo >= ahi ? lo - ahi : 0;
    };
    long long dx = gap(r.left, r.right, area.left, area.right);
    long long dy = gap(r.top, r.bottom, area.top, area.bottom);
    return dx * dx + dy * dy;
}

// Keeps a w x h window at p on the desktop; when it passes the bottom or the right edge it goes up or left
// by the extra flip offsets, which put it beside the anchor.
int ClampToDesktop(QPoint& p, int w, int h, int flipV, int flipH, const gui::Rect& desktop) {
    int result = 0;
    if (p.y() < desktop.top) p.setY(desktop.top);
    if (p.y() + h > desktop.bottom) {
        // For kPlaceBelowLeft with anchor top 500 and bottom 520, desktop bottom 800 and height
        // 300, y goes from 520 to 800 - 300 - 300 = 200, so the popup ends at the anchor's top.
        p.setY(desktop.bottom - h - flipV);
        result |= kFitMovedUp;
    }
    if (p.x() < desktop.left) p.setX(desktop.left);
    if (p.x() + w > desktop.right) {
        p.setX(desktop.right - w - flipH);
        result |= kFitMovedLeft;
    }
    return result;
}

}  // namespace

gui::Rect WorkAreaFor(const gui::Rect& r, const std::vector<gui::Rect>& workAreas) {
    if (workAreas.empty()) return r;
    const gui::Rect* best = &workAreas.front();
    // Because bestOverlap starts at -1, the first area is always taken. After that a larger
    // overlap wins, and among zero overlaps the nearer area wins.
    long long bestOverlap = -1, bestDistance = LLONG_MAX;
    for (const gui::Rect& area : workAreas) {
        long long overlap = Overlap(r, area), distance = DistanceSquared(r, area);
        if (overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && distance < bestDistance)) {
            best = &area;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return *best;
}

PopupPlacement PlacePopup(int kind, const gui::Rect& bounds, const std::optional<PopupAnchor>& anchor,
                          bool fit, const std::vector<gui::Rect>& workAreas) {
    const int w = bounds.Width(), h = bounds.Height();
    QPoint p(bounds.left, bounds.top);
    if (kind == kPlaceAtBounds) return {p, std::nullopt};
    if (!anchor) {
        gui::Rect screen = WorkAreaFor(bounds, workAreas);
        // Without an anchor, only the bottom edge is kept inside the work area.
        if (fit && p.y() + h > screen.bottom) p.setY(screen.bottom - h);
        return {p, std::nullopt};
    }
    const gui::Rect& a = anchor->outer;
    const gui::Rect desktop = WorkAreaFor(a, workAreas);
    int flipV = 0, flipH = 0;
    switch (kind) {
        case kPlaceBelowLeft:
            p = QPoint(a.left, a.bottom);
            break;
        case kPlaceBelowRight:
            p = QPoint(a.right - w, a.bottom);
            break;
        case kPlaceInAnchor:
            p = anchor->clientOrigin + QPoint(bounds.left, bounds.top);
            break;
        case kPlaceRightOf:
            p = QPoint(a.right, a.top);
            break;
        // Any kind not handled above leaves the bounds' top-left as it is and reports no result.
        default:
            return {p, std::nullopt};
    }
    if (kind == kPlaceBelowLeft || kind == kPlaceBelowRight) flipV = desktop.bottom - a.top;
    if (kind == kPlaceRightOf) flipH = desktop.right - a.left;
    int result = fit ? ClampToDesktop(p, w, h, flipV, flipH, desktop) : 0;
    return {p, result};
}

}  // namespace gridcontrol
