#pragma once
// The hint window's size and shape from its text size, kind and shape, and the balloon's tail from the
// placement result: plain numbers, so that the window only paints what this computes.
#include <QPolygon>
#include <QSize>

#include "platform/gui/rect.h"

namespace gridcontrol {

enum MessageKind { kHintPlain = 0, kHintInvalidValue = 1, kHintCustom = 2 };
enum MessageShape { kShapeRectangle = 0, kShapeRounded = 1, kShapeBalloon = 2 };

struct MessageMargins {
    int left = 4, top = 2, right = 2, bottom = 2;
};

inline constexpr int kHintCornerRadius = 7;
inline constexpr int kHintTailHeight = 8;
inline constexpr int kHintIconGap = 6;

struct MessageWindowLayout {
    QSize window;
    gui::Rect body;  // the rectangle or rounded rectangle, window coordinates
    gui::Rect text;  // where the text is drawn
    gui::Rect icon;  // empty without an icon
    QPolygon tail;   // empty without a tail
};

// textSize: the text measured on one line; iconSize: empty when the kind shows no icon; placementResult:
// the popup's last fit result (the tail goes on the left for 0, on the right for 2, nowhere for 1 and 3).
MessageWindowLayout LayOutMessageWindow(QSize textSize, int shape, QSize iconSize,
                                        const MessageMargins& margins, int placementResult);

}  // namespace gridcontrol
