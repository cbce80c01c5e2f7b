#pragma once
// TI_CustomFloatEdit: the numeric edit. A number kind with precision and digits, a filter on typed
// characters, the kind's normal form of the text, a reformatting when the edit is left, and a calculator
// that drops down from its button. The rules themselves are plain functions (float_rules.h).
#include <QPointer>

#include "gridcontrol/calculator/custom_calculator.h"
#include "gridcontrol/editors/float_rules.h"
#include "gridcontrol/editors/ti_custom_choice_edit.h"

namespace gridcontrol {

class TI_CustomFloatEdit : public TI_CustomChoiceEdit {
    Q_OBJECT

  public:
    explicit TI_CustomFloatEdit(QWidget* parent = nullptr);
    ~TI_CustomFloatEdit() override;

    // ---- the data type: each change rebuilds the mask and normalises the text ----
    const FloatRules& DataType() const { return rules_; }
    void SetDataType(const FloatRules& rules);
    TEditDataType_ Kind() const { return rules_.Kind; }
    void SetKind(TEditDataType_ kind);
    int Precision() const { return rules_.Precision; }
    void SetPrecision(int precision);
    int Digits() const { return rules_.Digits; }
    void SetDigits(int digits);

    bool Masked() const { return masked_; }
    bool LimitCheck() const { return limits_.Check; }
    void SetLimitCheck(bool on) { limits_.Check = on; }
    void SetMin(long double min) { limits_.Min = min; }
    void SetMax(long double max) { limits_.Max = max; }
    // The most characters the user may type (the text set by the program is never cut); 0 = none.
    int TypingMaxLength() const { return typingMaxLength_; }
    void SetTypingMaxLength(int length) { typingMaxLength_ = length; }
    // The grid lets Enter through to itself while the calculator is open.
    void SetGridEnter(bool on) { gridEnter_ = on; }
    bool Typed() const { return typed_; }
    void SetTyped() { typed_ = true; }

    // The normalised text as a number; writing puts the value's normal form into the text.
    long double Value() const;
    void SetValue(long double value);
    virtual void DisplayValue(long double value);
    // Runs when the edit is left and, until the first key, on every change of the text.
    void ReformatValue();
    TI_CustomCalculator* Calculator() const { return calculator_; }

    std::function<void(QObject* sender)> OnInvalidValue;
    std::function<void(QObject* sender)> OnLimitMin;
    std::function<void(QObject* sender)> OnLimitMax;

    bool IsMasked() const override { return masked_ && !EditMask().empty(); }
    void ApplyMask() override;
    bool IsDroppedDown() const override { return calculatorOpen_; }
    void ButtonCreated() override;
    void ShowDropDown() override;
    void ButtonClick(bool realPress) override;
    void CloseDropDown(bool accept, bool immediately) override;
    QWidget* DropDownWindow() const override { return calculator_; }

  protected:
    void CloseDropDownRequest(bool accept) override;
    void ExitDone() override;
    void TextChanged() override;
    void KeyDown(gui::KeyInfo& key) override;
    void KeyPress(QChar& ch) override;
    // The calculator takes every key while it is open.
    bool WantsAllKeys() const override { return calculatorOpen_; }

  private:
    void KeyDownToCalculator(gui::KeyInfo& key);
    void RulesChanged();
    void FireLimitEvent(LimitEvent event);
    void PasteWhole();

    FloatRules rules_;
    Limits limits_;
    bool masked_ = false;
    int typingMaxLength_ = 0;
    bool gridEnter_ = false;
    bool typed_ = false;
    bool reformatting_ = false;
    bool ctrlHeld_ = false;
    bool calculatorOpen_ = false;
    QString savedToolTip_;
    QPointer<TI_CustomCalculator> calculator_;
};

}  // namespace gridcontrol
