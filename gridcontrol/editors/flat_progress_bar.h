#pragma once
// TFlatProgressBar: a thin flat progress bar, a frame in the shadow colour and a bar in its colour from
// the left, in one smooth piece or in blocks. The painting takes a painter, the rectangle and the state.
#include <QWidget>

#include "platform/gui/color.h"

class QPainter;

namespace gridcontrol {

struct FlatProgressState {
    int min = 0;
    int max = 100;
    int position = 0;
    gui::TColor color = 0x000000FF;  // red
    bool smooth = true;
};

// The width in pixels of the filled part inside a bar of `innerWidth` pixels.
int FilledWidth(const FlatProgressState& state, int innerWidth);
void PaintFlatProgress(QPainter& p, const QRect& rect, const FlatProgressState& state);

class TFlatProgressBar : public QWidget {
    Q_OBJECT

  public:
    explicit TFlatProgressBar(QWidget* parent = nullptr);

    const FlatProgressState& State() const { return state_; }
    void SetRange(int min, int max);
    void SetPosition(int position);
    int Position() const { return state_.position; }
    int Max() const { return state_.max; }
    void SetColor(gui::TColor color);
    void SetSmooth(bool smooth);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    FlatProgressState state_;
};

}  // namespace gridcontrol
