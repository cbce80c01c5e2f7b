#pragma once
// Where a popup goes relative to its anchor, and how it is kept on the anchor's monitor: a plain function
// over the monitors' work areas, so that the rule can be checked with any monitor layout.
#include <QPoint>
#include <optional>
#include <vector>

#include "platform/gui/rect.h"

namespace gridcontrol {

// Placement kinds: at the bounds' top-left; below the anchor left-aligned; below it right-aligned; the
// bounds' top-left in the anchor's client coordinates; right of the anchor, top edges aligned.
enum PopupPlacementKind {
    kPlaceAtBounds = 0,
    kPlaceBelowLeft,
    kPlaceBelowRight,
    kPlaceInAnchor,
    kPlaceRightOf
};

// Bits of the fit result: the popup went up (above the anchor for kinds 1 and 2), or left (left of the
// anchor for kind 4).
enum PopupFitResult { kFitMovedUp = 1, kFitMovedLeft = 2 };

struct PopupAnchor {
    gui::Rect outer;      // the anchor's outer rectangle, screen coordinates
    QPoint clientOrigin;  // its client area's top-left, screen coordinates
};

struct PopupPlacement {
    QPoint position;
    std::optional<int> result;  // none for kind 0 and without an anchor
};

PopupPlacement PlacePopup(int kind, const gui::Rect& bounds, const std::optional<PopupAnchor>& anchor,
                          bool fit, const std::vector<gui::Rect>& workAreas);

// The work area of the monitor a rectangle lies on most (the nearest one when it lies on none).
gui::Rect WorkAreaFor(const gui::Rect& r, const std::vector<gui::Rect>& workAreas);

}  // namespace gridcontrol
