/*
 * Computes and paints a flat progress bar. FilledWidth turns the range and position into pixels,
 * and PaintFlatProgress draws the frame and the fill. TFlatProgressBar holds a FlatProgressState,
 * and each of its setters asks for a repaint.
 */
#include "gridcontrol/editors/flat_progress_bar.h"

#include <QPainter>
#include <algorithm>

namespace gridcontrol {

namespace {

constexpr int kBlockWidth = 6;

}  // namespace

int FilledWidth(const FlatProgressState& state, int innerWidth) {
    // The span and the product below are taken in 64 bits so extreme ranges cannot overflow int.
    // Min 0, max 100 and position 50 in 200 pixels give 50 * 200 / 100 = 100. A position past max
    // fills the whole width.
    const long long span = static_cast<long long>(state.max) - state.min;
    if (span <= 0 || innerWidth <= 0) return 0;
    const long long done = std::clamp<long long>(static_cast<long long>(state.position) - state.min, 0, span);
    return static_cast<int>(done * innerWidth / span);
}

void PaintFlatProgress(QPainter& p, const QRect& rect, const FlatProgressState& state) {
    p.fillRect(rect, gui::ToQColor(gui::clBtnFace));
    p.setPen(gui::ToQColor(gui::clBtnShadow));
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    const int filled = FilledWidth(state, inner.width());
    const QColor color = gui::ToQColor(state.color);
    if (state.smooth) {
        p.fillRect(QRect(inner.left(), inner.top(), filled, inner.height()), color);
        return;
    }
    // Blocks are 6 pixels wide with a 1-pixel gap, and only whole blocks are drawn: filled 20
    // gives blocks at 0, 7 and 14.
    for (int x = 0; x + kBlockWidth <= filled; x += kBlockWidth + 1)
        p.fillRect(QRect(inner.left() + x, inner.top(), kBlockWidth, inner.height()), color);
}

TFlatProgressBar::TFlatProgressBar(QWidget* parent) : QWidget(parent) {}

void TFlatProgressBar::SetRange(int min, int max) {
    state_.min = min;
    state_.max = max;
    update();
}

void TFlatProgressBar::SetPosition(int position) {
    state_.position = position;
    update();
}

void TFlatProgressBar::SetColor(gui::TColor color) {
    state_.color = color;
    update();
}

void TFlatProgressBar::SetSmooth(bool smooth) {
    state_.smooth = smooth;
    update();
}

void TFlatProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintFlatProgress(p, rect(), state_);
}

}  // namespace gridcontrol
