#pragma once
// TI_MessageWindow: the hint window of the edit family (the error hint balloon among others). It sizes
// itself to its text, may show the invalid-value icon, is a rectangle, a rounded rectangle or a balloon
// whose tail points at the anchor, hides itself after its display time, and lets the mouse fall through.
#include <QTimer>

#include "gridcontrol/popups/message_window_layout.h"
#include "gridcontrol/popups/popup_window.h"

namespace gridcontrol {

// The message that hides (wParam 0) or shows (wParam 1, lParam the error code) the hint of an edit.
inline constexpr int kHintMessage = 1628;

class TI_MessageWindow : public TI_PopupWindow {
    Q_OBJECT

  public:
    explicit TI_MessageWindow(QWidget* anchor = nullptr);

    void SetKind(int kind);
    int Kind() const { return kind_; }
    void SetShape(int shape);
    int Shape() const { return shape_; }
    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    void SetTimerOn(bool on) { timerOn_ = on; }
    void SetDisplayTime(int ms) { displayTime_ = ms; }
    bool TimerActive() const { return timer_.isActive(); }
    void SetLayoutLocked(bool locked);
    const MessageWindowLayout& Layout() const { return layout_; }

    void ShowPopup() override;
    void HidePopup() override;

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    void Relayout(int placementResult);
    void Expired();

    int kind_ = kHintPlain;
    int shape_ = kShapeRectangle;
    QString text_;
    MessageMargins margins_;
    bool timerOn_ = false;
    int displayTime_ = 2000;
    bool locked_ = false;
    MessageWindowLayout layout_;
    QTimer timer_;
};

}  // namespace gridcontrol
