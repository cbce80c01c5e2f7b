/*
 * Draws the edit button and tracks whether the mouse is over it. PaintEditButton takes the look as
 * plain values, so paintEvent only gathers the style, hover, pressed and enabled states and passes
 * them on. Each setter and each hover change repaints at once.
 */
#include "gridcontrol/editors/ti_edit_button.h"

#include <QPainter>

#include "platform/gui/color.h"

namespace gridcontrol {

namespace {

void RaisedFrame(QPainter& p, const QRect& r) {
    p.setPen(gui::ToQColor(gui::clBtnHighlight));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(gui::ToQColor(gui::clBtnShadow));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void SunkenFrame(QPainter& p, const QRect& r) {
    p.setPen(gui::ToQColor(gui::clBtnShadow));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

}  // namespace

void PaintEditButton(QPainter& p, const QRect& r, const QImage& glyph, const EditButtonLook& look) {
    p.fillRect(r, gui::ToQColor(gui::clBtnFace));
    // A flat button gets a frame only while hot or pressed. A pressed button is sunken, any other
    // framed button raised.
    const bool frame = look.Style != fsFlat || look.Hot || look.Down;
    if (frame) look.Down ? SunkenFrame(p, r) : RaisedFrame(p, r);
    if (glyph.isNull()) return;
    // Integer halving puts an odd spare pixel on the right or bottom: a 20-pixel rect with a
    // 15-pixel glyph gives 2 pixels left and 3 right.
    QPoint at(r.left() + (r.width() - glyph.width()) / 2, r.top() + (r.height() - glyph.height()) / 2);
    // A pressed button shifts its glyph one pixel down and right.
    if (look.Down) at += QPoint(1, 1);
    // A disabled glyph is drawn at 40% opacity, and the opacity is reset afterwards.
    if (!look.Enabled) p.setOpacity(0.4);
    p.drawImage(at, glyph);
    p.setOpacity(1);
}

TI_EditButton::TI_EditButton(QWidget* parent) : QAbstractButton(parent) {
    // With no focus of its own, a click leaves the focus in the edit.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void TI_EditButton::SetGlyph(const QImage& glyph) {
    glyph_ = glyph;
    update();
}

void TI_EditButton::SetDrawStyle(TDrawStyle style) {
    style_ = style;
    update();
}

void TI_EditButton::Release() {
    setDown(false);
    update();
}

void TI_EditButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintEditButton(p, rect(), glyph_, {style_, hot_, isDown(), isEnabled()});
}

void TI_EditButton::enterEvent(QEnterEvent* e) {
    hot_ = true;
    update();
    QAbstractButton::enterEvent(e);
}

void TI_EditButton::leaveEvent(QEvent* e) {
    hot_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

}  // namespace gridcontrol
