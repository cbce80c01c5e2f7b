#pragma once
// TI_CustomCalculator: the calculator of the numeric edit, on a framed popup with a caption bar. It
// shows the arithmetic of CalculatorEngine; OK and Cancel call the result callback, and the edit takes
// the display as its value on accept.
#include <functional>

#include "gridcontrol/calculator/calculator_engine.h"
#include "gridcontrol/calculator/calculator_layout.h"
#include "gridcontrol/popups/clip_popup.h"

namespace gridcontrol {

class TI_CustomCalculator : public TI_ClipPopup {
    Q_OBJECT

  public:
    explicit TI_CustomCalculator(QWidget* owner = nullptr,
                                 const numbers::NumberSettings& settings = numbers::Settings());

    // The edit's text on display, taken as the current value.
    void SetDisplayText(const std::string& text);
    const std::string& DisplayText() const { return engine_.Display(); }
    const CalculatorEngine& Engine() const { return engine_; }
    const CalculatorLayout& Layout() const { return layout_; }

    std::function<void(bool accept)> OnResult;

    // Presses a button as a click does.
    void Press(CalcButton button);
    // Keys of the calculator, after the framed popup's own; the numeric edit forwards every key here.
    void KeyDown(gui::KeyInfo& key) override;
    // A dialog character: Alt + the accelerator of OK or Cancel. True when it pressed one.
    bool DialogChar(QChar ch);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    void SetHot(int index);

    CalculatorEngine engine_;
    QChar separator_;
    QFont font_;
    CalculatorLayout layout_;
    int hot_ = -1;
    int pressed_ = -1;
};

}  // namespace gridcontrol
