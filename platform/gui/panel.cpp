/*
 * Draws a panel as a background fill with an outer and an inner bevel, and keeps its children
 * aligned whenever the panel resizes or its own alignment changes.
 */
#include "platform/gui/panel.h"

#include <QPainter>

#include "platform/gui/align.h"
#include "platform/gui/canvas.h"
#include "platform/gui/guard.h"
#include "platform/gui/library_class.h"

namespace gui {

Panel::Panel(QWidget* parent) : QWidget(parent) {
    SetLibraryClass(this, "TPanel");
    setAutoFillBackground(false);
}

void Panel::SetAlign(int align) {
    align_ = align;
    // A panel's alignment affects where its siblings go, so the parent lays out all of its
    // children again.
    if (parentWidget()) AlignControls(parentWidget());
}

void Panel::Realign() {
    AlignControls(this);
}

void Panel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Guarded([this] { Realign(); });
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Canvas canvas(p);
    Rect r = Rect::FromQRect(rect());
    canvas.FillRect(r, color_);
    // bvSpace draws nothing and only shrinks the rectangle by one pixel on each side, which moves
    // any inner bevel inward. Raised and lowered bevels swap the highlight and shadow colours.
    auto bevel = [&](int cut) {
        if (cut == bvNone) return;
        if (cut == bvSpace) {
            r = r.Inflated(-1, -1);
            return;
        }
        bool raised = cut == bvRaised;
        canvas.Frame3D(r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, 1);
    };
    bevel(bevelOuter_);
    bevel(bevelInner_);
}

}  // namespace gui
