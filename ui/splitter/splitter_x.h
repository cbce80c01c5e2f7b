#pragma once
// TSplitterX: the bar between two panes that the user drags to share their room. It sits between
// controls stacked along one axis and resizes its neighbour (the control on the side it is aligned to)
// live while dragged; no drag makes the neighbour smaller than MinSize, nor the control on the far side
// smaller than its own minimum. It paints its colour, a light line along its first edge and a grey grip in
// the middle.
#include <QWidget>

#include "platform/gui/color.h"

namespace ui {

// The neighbour's new size for a drag of `delta` pixels towards growing it: at least minSize, and at most
// what the far side can give up (its size above its minimum).
int SplitterNeighbourSize(int neighbourSize, int delta, int minSize, int farSideSpare);

// The grip: centred on the bar's length, reaching min(50, length / 5) to each side of the middle.
struct SplitterGrip {
    int from = 0, to = 0;
};
SplitterGrip SplitterGripSpan(int length);

class TSplitterX : public QWidget {
    Q_OBJECT
    Q_PROPERTY(uint Color READ Color WRITE SetColor)
    Q_PROPERTY(int MinSize READ MinSize WRITE SetMinSize)

  public:
    // Which neighbour the bar resizes: the one above it (Top) or below it (Bottom).
    enum class Side { Top, Bottom };

    TSplitterX(QWidget* parent, Side side);

    gui::TColor Color() const { return color_; }
    void SetColor(gui::TColor c);
    int MinSize() const { return minSize_; }
    void SetMinSize(int value) { minSize_ = value; }
    // The control it resizes and the one on its far side (whose room it takes).
    void SetNeighbours(QWidget* resized, QWidget* farSide);
    // Moves the bar by `delta` pixels (positive: down), as a drag does.
    void DragBy(int delta);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Side side_;
    gui::TColor color_ = gui::RGB(254, 245, 188);
    int minSize_ = 30;
    QWidget* resized_ = nullptr;
    QWidget* farSide_ = nullptr;
    bool dragging_ = false;
    int lastY_ = 0;
};

}  // namespace ui
