#pragma once
// TI_PopupListBox: the drop-down list of the pick-list editor. A list box in a top-level tool window that
// never takes the activation, placed like the other popups; the item under the mouse becomes the
// selected one, the wheel moves the top item by one per notch, and its height follows its items.
#include <QListWidget>
#include <functional>

#include "platform/gui/rect.h"

namespace gridcontrol {

class TI_PopupListBox : public QListWidget {
    Q_OBJECT

  public:
    explicit TI_PopupListBox(QWidget* anchor = nullptr);

    QWidget* Anchor() const { return anchor_; }
    int PlacementKind() const { return kind_; }
    void SetPlacementKind(int kind);
    int PlacementResult() const { return result_; }
    int BorderKind() const { return borderKind_; }
    void SetBorderKind(int kind);
    int VisibleItemCount() const { return visibleCount_; }
    void SetVisibleItemCount(int count);
    int ItemHeight() const { return itemHeight_; }
    // The height the items ask for: min(items, visible items) rows (one when empty) and the border.
    int WantedHeight() const;

    // Draws an item instead of the plain text; not called for the selected item.
    std::function<void(QPainter& p, const QRect& r, int index)> OnDrawItem;
    // The pick-list editor accepts on a mouse release.
    std::function<void(int index)> OnMouseRelease;

    void ShowPopup();
    void HidePopup();

  protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

  private:
    void FontChanged();
    void PaintBorder();

    QWidget* anchor_;
    int kind_ = 0;
    int result_ = 0;
    int borderKind_ = 0;
    int visibleCount_ = 8;
    int itemHeight_ = 0;
};

}  // namespace gridcontrol
