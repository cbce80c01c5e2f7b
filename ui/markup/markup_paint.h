#pragma once
// The third layer of the mini-HTML renderer: painting a laid-out text, and finding the anchor at a
// point. Both read the layout only.
#include "platform/gui/canvas.h"
#include "ui/markup/markup_layout.h"

namespace ui {

struct MarkupPaintParams {
    int shadowOffset = 2;  // pixels right and down of shadowed text
    gui::TColor shadowColor = 0x808080;
};

// Paints the layout, clipped to its rectangle. The canvas's font and brush colour are put back after.
void PaintMarkup(gui::Canvas& canvas, const MarkupLayout& layout, const MarkupPaintParams& params);

struct MarkupHit {
    bool overAnchor = false;
    QString href;          // the target of the anchor (or linked image) under the point
    int mouseAnchor = -1;  // the number of the anchor text under the point, else -1
};

// The anchor at (x, y); where boxes overlap, the one laid out last.
MarkupHit HitTestMarkup(const MarkupLayout& layout, int x, int y);

}  // namespace ui
