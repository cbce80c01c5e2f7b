/*
 * Runs the markup pipeline once: tokenizes the text, lays it out in the rectangle, paints it
 * unless noDraw is set, and hit-tests the given point against that same layout, copying the
 * measurements into the result.
 */
#include "ui/markup/html_draw.h"

#include "ui/markup/markup_layout.h"
#include "ui/markup/markup_paint.h"

namespace ui {

HtmlDrawResult HtmlDraw(gui::Canvas& canvas, const QString& text, const gui::Rect& rect,
                        const HtmlDrawParams& params) {
    const MarkupLayout layout = LayOutMarkup(canvas, TokenizeMarkup(text), rect, params.anchorColor);
    if (!params.noDraw) PaintMarkup(canvas, layout, {params.shadowOffset, params.shadowColor});
    const MarkupHit hit = HitTestMarkup(layout, params.hitX, params.hitY);
    HtmlDrawResult result;
    result.overAnchor = hit.overAnchor;
    result.anchorHref = hit.href;
    result.mouseAnchor = hit.mouseAnchor;
    result.textWidth = layout.textWidth;
    result.textHeight = layout.textHeight;
    result.lineCount = static_cast<int>(layout.lines.size());
    return result;
}

}  // namespace ui
