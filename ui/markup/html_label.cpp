/*
 * Implements the mini-HTML label widget. Property setters store the value and schedule a repaint;
 * PaintTo draws background, outer bevel, border and inner bevel, then paints the cached layout
 * from Layout() and resizes the widget to the text when auto-sizing. Mouse events hit-test the
 * same cached layout, switch to a hand cursor over anchors and open a clicked anchor's target.
 */
#include "ui/markup/html_label.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/gui/align.h"
#include "platform/gui/library_class.h"
#include "platform/gui/shell.h"
#include "ui/markup/markup_paint.h"

namespace ui {

namespace {

constexpr int kUnbounded = 65535;
constexpr int kAutoSizeExtra = 6;

}  // namespace

// Mouse tracking delivers moves without a pressed button, which the hand cursor over anchors
// needs.
TKTHTM::TKTHTM(QWidget* parent) : QWidget(parent) {
    gui::SetLibraryClass(this, "TKTHTM");
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TKTHTM::SetAlign(int align) {
    align_ = align;
    if (parentWidget()) gui::AlignControls(parentWidget());
}

void TKTHTM::SetAutoSizing(bool on) {
    autoSizing_ = on;
    if (on) {
        // Shrinks the dimension the alignment leaves free to 6, so the next paint grows it to the
        // text.
        if (align_ == gui::alLeft || align_ == gui::alRight) resize(6, height());
        if (align_ == gui::alTop || align_ == gui::alBottom) resize(width(), 6);
    }
    update();
}

void TKTHTM::SetAutoSizeType(int type) {
    autoSizeType_ = type;
    // Re-runs SetAutoSizing to reapply the shrink and repaint.
    SetAutoSizing(autoSizing_);
}

void TKTHTM::SetBevelInner(int cut) {
    bevelInner_ = cut;
    update();
}
void TKTHTM::SetBevelOuter(int cut) {
    bevelOuter_ = cut;
    update();
}
void TKTHTM::SetBevelWidth(int w) {
    bevelWidth_ = w;
    update();
}
void TKTHTM::SetBorderWidth(int w) {
    borderWidth_ = w;
    update();
}
void TKTHTM::SetColor(gui::TColor c) {
    color_ = c;
    update();
}
void TKTHTM::SetFont(const gui::Font& font) {
    font_ = font;
    update();
}

void TKTHTM::SetHTMLText(const QStringList& lines) {
    // Joined with CRLF so that the conversion sees each break between the lines.
    lines_ = QStringList{ConvertLineBreaks(lines.join(QStringLiteral("\r\n")), false)};
    update();
}

void TKTHTM::SetPreparedText(const QString& text) {
    lines_ = QStringList{text};
    update();
}

gui::Rect TKTHTM::TextRect() const {
    gui::Rect r = gui::Rect::FromQRect(rect());
    int inset = borderWidth_;
    // Each bevel present adds bevelWidth_, and any bevel one more: border 0, both bevels and width
    // 2 give an inset of 6.
    if (bevelOuter_ != gui::bvNone) inset += bevelWidth_;
    if (bevelInner_ != gui::bvNone) inset += bevelWidth_;
    if (bevelOuter_ != gui::bvNone || bevelInner_ != gui::bvNone) inset += bevelWidth_;
    return r.Inflated(-inset, -inset);
}

gui::Rect TKTHTM::LayoutRect() const {
    gui::Rect text = TextRect();
    const bool noneOrHorizontal = align_ == gui::alNone || align_ == gui::alLeft || align_ == gui::alRight;
    const bool noneOrVertical = align_ == gui::alNone || align_ == gui::alTop || align_ == gui::alBottom;
    // An auto-sizing label lays its text out without a limit in the direction it grows.
    if (autoSizing_ && noneOrHorizontal && autoSizeType_ != asVertical) text.right += kUnbounded;
    // Vertical growth applies under alNone, alTop or alBottom unless the type is horizontal,
    // matching ApplyAutoSize.
    if (autoSizing_ && noneOrVertical && autoSizeType_ != asHorizontal) text.bottom += kUnbounded;
    return text;
}

void TKTHTM::PaintBevel(gui::Canvas& canvas, gui::Rect& r, int cut) {
    if (cut == gui::bvNone) return;
    gui::TColor light = gui::clBtnHighlight;
    gui::TColor dark = gui::clBtnShadow;
    // A lowered bevel draws with the light and dark colours swapped.
    if (cut == gui::bvLowered) std::swap(light, dark);
    canvas.Frame3D(r, light, dark, bevelWidth_);
}

void TKTHTM::PaintTo(QPainter& painter) {
    gui::Canvas canvas(painter);
    gui::Rect r = gui::Rect::FromQRect(rect());
    if (color_ != gui::clNone) canvas.FillRect(r, color_);
    PaintBevel(canvas, r, bevelOuter_);
    gui::TColor frame = color_ == gui::clNone ? gui::clBtnFace : color_;
    if (borderWidth_ > 0) canvas.Frame3D(r, frame, frame, borderWidth_);
    PaintBevel(canvas, r, bevelInner_);
    canvas.SetBrushColor(color_);
    canvas.SetFont(font_);
    const MarkupLayout& layout = Layout();
    PaintMarkup(canvas, layout, {kShadowOffset, kShadowColor});
    ApplyAutoSize(layout.textWidth, layout.textHeight);
}

const MarkupLayout& TKTHTM::Layout() {
    return layouts_.Get(RenderingText(), LayoutRect(), font_, color_, kAnchorColor);
}

void TKTHTM::ApplyAutoSize(int textWidth, int textHeight) {
    if (!autoSizing_) return;
    const bool noneOrHorizontal = align_ == gui::alNone || align_ == gui::alLeft || align_ == gui::alRight;
    const bool noneOrVertical = align_ == gui::alNone || align_ == gui::alTop || align_ == gui::alBottom;
    QSize size = this->size();
    // Example: alNone, asBoth and a 120 x 30 text give a 126 x 36 widget.
    if (noneOrVertical && autoSizeType_ != asHorizontal) size.setHeight(textHeight + kAutoSizeExtra);
    if (noneOrHorizontal && autoSizeType_ != asVertical) size.setWidth(textWidth + kAutoSizeExtra);
    // Resizing only on a change keeps the resize from painting again and again; an aligned label
    // then has its parent realign its controls.
    if (size != this->size()) {
        resize(size);
        if (align_ != gui::alNone && parentWidget()) gui::AlignControls(parentWidget());
    }
}

void TKTHTM::RenderOnce() {
    const MarkupLayout& layout = Layout();
    ApplyAutoSize(layout.textWidth, layout.textHeight);
}

void TKTHTM::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintTo(p);
}

QString TKTHTM::AnchorAt(QPoint p) {
    const MarkupHit hit = HitTestMarkup(Layout(), p.x(), p.y());
    // Side effect: mouseMoveEvent reads anchorUnderMouse_ after this call.
    anchorUnderMouse_ = hit.overAnchor ? hit.mouseAnchor : -1;
    return hit.overAnchor ? hit.href : QString();
}

void TKTHTM::mouseMoveEvent(QMouseEvent* e) {
    QString href = AnchorAt(e->position().toPoint());
    if (!href.isEmpty() || anchorUnderMouse_ != -1) {
        // setCursor is called only when the hand is not yet shown or the anchor changed.
        if (!handCursor_ || href != lastHref_ || anchorUnderMouse_ != lastAnchor_) {
            setCursor(Qt::PointingHandCursor);
            handCursor_ = true;
        }
        lastHref_ = href;
        lastAnchor_ = anchorUnderMouse_;
    } else if (handCursor_) {
        unsetCursor();
        handCursor_ = false;
    }
    QWidget::mouseMoveEvent(e);
}

void TKTHTM::mousePressEvent(QMouseEvent* e) {
    QWidget::mousePressEvent(e);
    QString target = AnchorAt(e->position().toPoint());
    // Only targets with a scheme or mailto are opened; any other target is ignored.
    if (!target.contains(QStringLiteral("://")) && !target.contains(QStringLiteral("mailto:"))) return;
    qsizetype file = target.indexOf(QStringLiteral("file://"), 0, Qt::CaseInsensitive);
    if (file >= 0) target.remove(file, 7);
    if (gui::ShellOpen(target) != gui::ShellOpenResult::Ok) {
        gui::Beep();
        return;
    }
    // Called only after a successful open, with no sender.
    if (OnLinkOpened) OnLinkOpened(nullptr);
}

void TKTHTM::leaveEvent(QEvent* e) {
    // Clears the anchor so AnchorUnderMouse() reports none once the mouse has left.
    anchorUnderMouse_ = -1;
    QWidget::leaveEvent(e);
}

}  // namespace ui
