/*
 * Draws a finished layout and finds anchors in it, reading the layout only. PaintMarkup saves the
 * painter, clips to the layout rectangle and visits the items in order with ItemPainter, so later
 * items paint over earlier ones. HitTestMarkup checks every anchor box, and a later box that
 * contains the point overwrites what an earlier one set.
 */
#include "ui/markup/markup_paint.h"

namespace ui {

namespace {

using gui::clNone;
using gui::Rect;

// Every piece of text is one bottom-aligned line in its box, drawn unclipped inside the clip of the
// whole layout rectangle.
constexpr unsigned kDrawFlags = gui::DT_SINGLELINE | gui::DT_BOTTOM | gui::DT_EXPANDTABS |
                                gui::DT_EXTERNALLEADING | gui::DT_NOPREFIX | gui::DT_NOCLIP;

void UseFont(gui::Canvas& canvas, const gui::Font& font) {
    // The font is set only when it differs from the canvas's current one.
    if (!(canvas.GetFont() == font)) canvas.SetFont(font);
}

// A red zigzag between base - 1 and base + 1, its phase tied to x so that neighbouring runs join.
void Zigzag(gui::Canvas& canvas, int from, int to, int base) {
    // x is rounded down to an even pixel and the low points fall where x % 4 == 0, so the phase
    // depends on x alone; from = 7 gives x = 6, a first point at base - 1, then points every 2
    // pixels up to and including `to`.
    int x = from - from % 2;
    std::vector<QPoint> points;
    bool low = x % 4 == 0;
    for (; x <= to; x += 2, low = !low) points.emplace_back(x, low ? base + 1 : base - 1);
    canvas.SetPen(gui::clRed, 1);
    canvas.Polyline(points);
}

struct ItemPainter {
    gui::Canvas& canvas;
    const MarkupPaintParams& params;

    // The shadow goes first with a transparent brush, so the run's own text and background paint
    // over it.
    void operator()(const MarkupTextRun& run) const {
        if (run.shadow) {
            gui::Font shadow = run.font;
            shadow.color = params.shadowColor;
            UseFont(canvas, shadow);
            canvas.SetBrushColor(clNone);
            Rect box = run.box.Offset(params.shadowOffset, params.shadowOffset);
            canvas.DrawText(run.text, box, kDrawFlags);
        }
        UseFont(canvas, run.font);
        canvas.SetBrushColor(run.background);
        Rect box = run.box;
        canvas.DrawText(run.text, box, kDrawFlags);
        // Clearing the brush here keeps a run's background from reaching the items painted after
        // it.
        canvas.SetBrushColor(clNone);
        if (run.errorUnderline) Zigzag(canvas, run.box.left, run.textRight, run.zigzagBase);
    }
    void operator()(const MarkupFill& fill) const { canvas.FillRect(fill.box, fill.colour); }
    void operator()(const MarkupBullet& bullet) const {
        UseFont(canvas, bullet.font);
        canvas.SetBrushColor(clNone);
        Rect box = bullet.box;
        // Unlike text runs, a bullet is top-aligned and clipped to its own box.
        canvas.DrawText(bullet.text, box, gui::DT_SINGLELINE | gui::DT_TOP | gui::DT_NOPREFIX);
    }
    void operator()(const MarkupIcon& icon) const {
        // The icon is scaled to fill its box.
        icon.icon.paint(&canvas.Painter(), icon.box.left, icon.box.top, icon.box.Width(), icon.box.Height());
    }
};

}  // namespace

// The brush is cleared before any item paints, so only runs with a background fill behind their
// text.
void PaintMarkup(gui::Canvas& canvas, const MarkupLayout& layout, const MarkupPaintParams& params) {
    const gui::Font entryFont = canvas.GetFont();
    const gui::TColor entryBrush = canvas.BrushColor();
    canvas.SetBrushColor(clNone);
    canvas.Painter().save();
    canvas.SetClipRect(layout.rect);
    const ItemPainter painter{canvas, params};
    for (const MarkupPaintItem& item : layout.items) std::visit(painter, item);
    canvas.Painter().restore();
    // Font and brush are set back explicitly after the painter is restored.
    canvas.SetFont(entryFont);
    canvas.SetBrushColor(entryBrush);
}

MarkupHit HitTestMarkup(const MarkupLayout& layout, int x, int y) {
    MarkupHit hit;
    for (const MarkupAnchorBox& box : layout.anchors) {
        if (!box.Contains(x, y)) continue;
        hit.overAnchor = true;
        hit.href = box.href;
        // An image box sets the href but leaves the number, so an image hit after a text hit keeps
        // the text's number, and an image-only hit keeps -1.
        if (!box.image) hit.mouseAnchor = box.number;
    }
    if (!hit.overAnchor) hit.mouseAnchor = -1;
    return hit;
}

}  // namespace ui
