#pragma once
// Cancel-mode notifications for controls with a drop-down: while a control's drop-down is open, a mouse
// press on any control tells it which control was pressed, and its window losing the activation (to a
// window that is not one of the family's popups) tells it with no control. The control decides whether
// its drop-down closes.
class QObject;
class QWidget;

namespace gridcontrol {

// What a watched control answers; the choice edits are the ones that drop down today.
class CancelModeListener {
  public:
    virtual bool IsDroppedDown() const = 0;
    // A press on a control (sender), or the window lost the activation (no sender).
    virtual void CancelMode(QObject* sender) = 0;

  protected:
    ~CancelModeListener() = default;
};

// The control hears the notifications through its listener for as long as the control lives.
void WatchCancelMode(QWidget* control, CancelModeListener* listener);

}  // namespace gridcontrol
