#pragma once
// TI_PopupWindow: the base of the edit family's popups. A top-level tool window that stays on top, never
// takes the activation from the form and draws no frame; it places itself relative to an anchor control.
#include <QWidget>
#include <optional>

#include "platform/gui/rect.h"

namespace gridcontrol {

// The message that sets a popup's placement kind (wParam).
inline constexpr int kSetPlacementKindMessage = 1632;

class TI_PopupWindow : public QWidget {
    Q_OBJECT

  public:
    explicit TI_PopupWindow(QWidget* anchor = nullptr);

    QWidget* Anchor() const { return anchor_; }
    int PlacementKind() const { return kind_; }
    void SetPlacementKind(int kind);  // re-shows when visible
    bool Fit() const { return fit_; }
    void SetFit(bool fit) { fit_ = fit; }
    // The last fit result; 0 when none was reported.
    int PlacementResult() const { return result_; }
    const gui::Rect& Bounds() const { return bounds_; }
    void SetBounds(const gui::Rect& bounds);
    bool Shown() const { return shown_; }

    // Places the window and shows it without activating it.
    virtual void ShowPopup();
    virtual void HidePopup();

  protected:
    bool event(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    virtual void PlacementChanged() {}

  private:
    QWidget* anchor_;
    gui::Rect bounds_;
    int kind_ = 0;
    bool fit_ = true;
    int result_ = 0;
    bool shown_ = false;
};

// The work areas of all monitors, from the desktop in force.
std::vector<gui::Rect> MonitorWorkAreas();

}  // namespace gridcontrol
