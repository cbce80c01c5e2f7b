#pragma once
// The framed popup's frame as plain numbers: border width, margins, the hit zone of a point, and the
// rectangle an interactive move or size gives for a mouse offset.
#include <QPoint>

#include "platform/gui/rect.h"

namespace gridcontrol {

enum ClipPopupFlags { kCaptionBar = 1, kSizeGrip = 2 };
enum class HitZone { Client, Move, Size, Border, Button, GripStrip };

struct ClipPopupFrame {
    int flags = 0;
    int borderKind = 0;  // 0 none, 1 a black line, 2 a three-dimensional edge

    int BorderWidth() const { return borderKind == 1 ? 1 : borderKind == 2 ? 2 : 0; }
    // The caption bar and the size grip take room only with the three-dimensional edge.
    int TopMargin() const { return (flags & kCaptionBar) && borderKind == 2 ? 14 : 0; }
    int BottomMargin() const { return (flags & kSizeGrip) && borderKind == 2 ? 17 : 0; }
    gui::Rect CaptionRect(int width) const;
    gui::Rect ClientRect(int width, int height) const;
    // The zone of a point in window coordinates (buttons are the caller's to know).
    HitZone ZoneAt(QPoint p, int width, int height) const;
};

// The rectangle of a drag that started at `start` on a window at `from`: moving shifts it, sizing moves
// its right and bottom edges. The corners are ordered, so the result is never inside out.
gui::Rect DraggedRect(const gui::Rect& from, QPoint start, QPoint now, bool sizing);

}  // namespace gridcontrol
