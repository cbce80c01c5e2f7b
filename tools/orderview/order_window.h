#pragma once
// The order viewer's window: the find bar over the order's view, bound to the grid's lines. The viewer,
// as the host of the bar, gives it its keys: F3 takes the term box, Enter there searches, Escape there
// cancels a running search, or goes back to the grid from the term box, Alt+Right and Alt+Left step to the
// next and the previous line found.
#include <QWidget>
#include <memory>

class TFSmartDataGridView;

namespace grid {
class OrderLineFinder;
}

namespace orderview {

class OrderWindow : public QWidget {
    Q_OBJECT

  public:
    OrderWindow();
    ~OrderWindow() override;

    TFSmartDataGridView& View() { return *view_; }
    grid::OrderLineFinder& Finder() { return *finder_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool HostKey(int key, Qt::KeyboardModifiers modifiers);

    TFSmartDataGridView* view_;
    grid::OrderLineFinder* finder_;
};

}  // namespace orderview
