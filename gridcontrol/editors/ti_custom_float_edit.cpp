/*
 * Implements the numeric edit. Each change of kind, precision or digits rebuilds the edit mask
 * from the rules, and the text is brought to the kind's normal form by the plain rule functions,
 * always with the current number settings. Typed characters pass FilterTypedKey together with a
 * snapshot of the text, selection and calculator state, while Ctrl+V and Shift+Insert replace the
 * whole text. ReformatValue runs after the exit event, and on every change before the first key.
 * The button opens a calculator popup whose accepted result becomes the value before the base
 * closes the drop-down.
 */
#include "gridcontrol/editors/ti_custom_float_edit.h"

#include <QClipboard>
#include <QGuiApplication>

#include "gridcontrol/editors/edit_glyphs.h"
#include "numbers/number_classify.h"
#include "numbers/number_format.h"
#include "platform/gui/caret.h"
#include "platform/gui/mouse_buttons.h"
#include "platform/gui/text.h"

namespace gridcontrol {

namespace {

std::string EditText(const QLineEdit& edit) {
    return gui::FromQString(edit.text());
}

}  // namespace

// Right-aligns the text and gives the edit its calculator button.
TI_CustomFloatEdit::TI_CustomFloatEdit(QWidget* parent) : TI_CustomChoiceEdit(parent) {
    SetAlignment(eaRightJustify);
    ButtonCreated();
    gui::WatchMouseButtons();
}

TI_CustomFloatEdit::~TI_CustomFloatEdit() {
    // Removes the error hint before the edit goes. calculator_ is already null here if
    // CloseDropDownRequest has run, and a QPointer also becomes null once its object is destroyed.
    HideErrorHint();
    delete calculator_;
}

void TI_CustomFloatEdit::SetDataType(const FloatRules& rules) {
    // Only kind, precision and digits are taken from the given rules, and the limits stay as they
    // were.
    rules_.Kind = rules.Kind;
    rules_.Precision = rules.Precision;
    rules_.Digits = rules.Digits;
    RulesChanged();
}

void TI_CustomFloatEdit::SetKind(TEditDataType_ kind) {
    gridcontrol::SetKind(rules_, kind, numbers::Settings());
    RulesChanged();
}

void TI_CustomFloatEdit::SetPrecision(int precision) {
    rules_.Precision = precision;
    RulesChanged();
}

void TI_CustomFloatEdit::SetDigits(int digits) {
    rules_.Digits = digits;
    RulesChanged();
}

void TI_CustomFloatEdit::RulesChanged() {
    // SetEditMask stores the mask and calls ApplyMask, so every setter also normalises the text.
    SetEditMask(MaskText(rules_, numbers::Settings()));
}

void TI_CustomFloatEdit::ApplyMask() {
    // An empty text that may be empty stays empty. Any other text is written only when its normal
    // form differs, so an unchanged text fires no change.
    if (text().isEmpty() && CanEmpty()) return;
    const QString normal = gui::ToQString(NormalizeForEdit(EditText(*this), rules_, numbers::Settings()));
    if (normal != text()) setText(normal);
}

long double TI_CustomFloatEdit::Value() const {
    // Parses the normal form, not the raw text, and a text that does not parse gives 0.
    const std::string normal = NormalizeForEdit(EditText(*this), rules_, numbers::Settings());
    return numbers::ParseFloatOrZero(normal, numbers::Settings());
}

void TI_CustomFloatEdit::SetValue(long double value) {
    setText(gui::ToQString(ValueText(value, rules_, numbers::Settings())));
}

void TI_CustomFloatEdit::DisplayValue(long double value) {
    setText(gui::ToQString(DisplayText(value, rules_, numbers::Settings())));
}

void TI_CustomFloatEdit::ReformatValue() {
    // Guards against reentry: each setText below fires TextChanged, which calls ReformatValue
    // again while typed_ is false.
    if (reformatting_) return;
    reformatting_ = true;
    const std::string trimmed = Trimmed(EditText(*this));
    // The trimmed text is written back first, so the limit check and the reformat see what the
    // edit shows.
    if (gui::ToQString(trimmed) != text()) setText(gui::ToQString(trimmed));
    // The limits are checked on the trimmed text before reformatting, and at most one handler
    // fires.
    FireLimitEvent(CheckLimits(trimmed, rules_, limits_, numbers::Settings()));
    const Reformatted r = gridcontrol::ReformatValue(trimmed, rules_, numbers::Settings());
    // The reformat may give a new text, a value, both or neither. A value is written last, in
    // display form.
    if (r.Text) setText(gui::ToQString(*r.Text));
    if (r.Value) DisplayValue(*r.Value);
    update();
    reformatting_ = false;
}

void TI_CustomFloatEdit::FireLimitEvent(LimitEvent event) {
    // None selects OnLimitMax here, but the test below keeps it from firing.
    const auto& handler = event == LimitEvent::InvalidValue ? OnInvalidValue
                          : event == LimitEvent::LimitMin   ? OnLimitMin
                                                            : OnLimitMax;
    if (event != LimitEvent::None && handler) handler(this);
}

void TI_CustomFloatEdit::ButtonCreated() {
    SetGlyph(EditBitmap("I_BTNCALC"));
    SetButtonStyle(esDropDown);
    SetButtonChoiceStyle(btsCustom);
}

// A request that a right click caused (the click is the newest input, and the button is up again)
// opens nothing.
void TI_CustomFloatEdit::ShowDropDown() {
    // An open calculator is never opened a second time.
    if (calculatorOpen_ || gui::RightButtonClickedSinceAsked()) return;
    // The tooltip is saved and cleared while the popup is open; CloseDropDownRequest restores it.
    savedToolTip_ = toolTip();
    setToolTip({});
    calculator_ = new TI_CustomCalculator(this, numbers::Settings());
    gui::HideCaret(*this);
    // The calculator's result closes the drop-down through a posted request (immediately is
    // false).
    calculator_->OnResult = [this](bool accept) { CloseDropDown(accept, false); };
    const std::string text = EditText(*this);
    // The calculator starts from the edit's text only when that text classifies as a number it
    // accepts; otherwise it keeps its own display.
    if (numbers::IsCalculatorNumber(numbers::ClassifyNumber(text, numbers::Settings())))
        calculator_->SetDisplayText(text);
    calculator_->ShowPopup();
    calculatorOpen_ = true;
}

void TI_CustomFloatEdit::ButtonClick(bool realPress) {
    // OnButtonClick fires only for a real press. The button toggles: an open calculator is closed
    // at once, without accepting.
    if (realPress && OnButtonClick) OnButtonClick(this);
    if (calculatorOpen_) {
        CloseDropDown(false, true);
    } else {
        ShowDropDown();
    }
}

// An accepted calculator result becomes the value, so the text is its normal form, all selected.
void TI_CustomFloatEdit::CloseDropDown(bool accept, bool immediately) {
    // OK with an operation still pending ("12,5 * 2" and Enter) takes its result, not the last operand.
    if (accept && calculator_ && calculator_->Engine().Pending() != PendingOperator::None)
        calculator_->Press(CalcButton::Result);
    // A display that fails to parse leaves the text as it was.
    if (accept && calculator_ && calculator_->Engine().CanHandBack()) {
        long double value = 0;
        if (numbers::TryParseFloat(calculator_->DisplayText(), value, numbers::Settings())) {
            SetValue(value);
            selectAll();
        }
    }
    TI_CustomChoiceEdit::CloseDropDown(accept, immediately);
}

void TI_CustomFloatEdit::CloseDropDownRequest(bool) {
    // Does nothing when no calculator is open, so a repeated request has no effect.
    if (!calculatorOpen_) return;
    calculatorOpen_ = false;
    if (calculator_) {
        calculator_->HidePopup();
        // The deletion is deferred to the event loop, and calculator_ is cleared at once so later
        // checks see no calculator.
        calculator_->deleteLater();
        calculator_ = nullptr;
    }
    setToolTip(savedToolTip_);
    gui::ShowCaret(*this);
}

void TI_CustomFloatEdit::ExitDone() {
    // Leaving the edit therefore leaves it showing the reformatted text.
    ReformatValue();
}

void TI_CustomFloatEdit::TextChanged() {
    TI_CustomChoiceEdit::TextChanged();
    // Until the first key every change is reformatted at once; after typing it is not, so
    // keystrokes are not rewritten in the middle of an entry.
    if (!typed_) ReformatValue();
}

void TI_CustomFloatEdit::KeyDown(gui::KeyInfo& key) {
    // Any key-down marks the edit as typed and records Ctrl for the key-press filter that follows.
    typed_ = true;
    ctrlHeld_ = key.shift & gui::ssCtrl;
    if (calculatorOpen_ && calculator_) return KeyDownToCalculator(key);
    // Alt+Down fires OnKeyDown first. If the handler leaves the key, the calculator opens when a
    // drop-down button exists, and the key is consumed either way.
    if (key.key == gui::VK_DOWN && key.shift == gui::ssAlt) {
        FireKeyDown(key);
        if (key.key && Button() && ButtonStyle() == esDropDown) ShowDropDown();
        key.key = 0;
        return;
    }
    TI_CustomChoiceEdit::KeyDown(key);
    // Tested after the base handling, which may already have consumed the key; a key of 0 matches
    // neither paste key.
    const bool paste = (key.key == 'V' && key.shift == gui::ssCtrl) ||
                       (key.key == gui::VK_INSERT && key.shift == gui::ssShift);
    if (paste) {
        PasteWhole();
        key.key = 0;
    }
}

// While the calculator is open, OnKeyDown sees each key first, then the calculator takes what is left of
// it; the edit itself gets none.
void TI_CustomFloatEdit::KeyDownToCalculator(gui::KeyInfo& key) {
    const bool hadCode = key.key != 0;
    FireKeyDown(key);
    // A key without a code of its own still reaches the calculator, which reads its character. A
    // coded key reaches it only if OnKeyDown left it.
    if (!hadCode || key.key != 0) calculator_->KeyDown(key);
    key.key = 0;
}

void TI_CustomFloatEdit::KeyPress(QChar& ch) {
    const ushort c = ch.unicode();
    // Escape undoes, except while the calculator is open: there it was the calculator's Cancel.
    if (c == 27 && !calculatorOpen_) return TI_CustomChoiceEdit::KeyPress(ch);
    TypingState state;
    state.Text = EditText(*this);
    // With no selection the caret position is the start and the length is 0.
    state.SelStart = hasSelectedText() ? selectionStart() : cursorPosition();
    state.SelLength = static_cast<int>(selectedText().size());
    state.CalculatorOpen = calculatorOpen_;
    state.GridEnter = gridEnter_;
    state.Ctrl = ctrlHeld_;
    state.MaxLength = typingMaxLength_;
    // Characters above 255 reach the filter as 0.
    const char key = c < 256 ? static_cast<char>(c) : 0;
    const TypingResult r = FilterTypedKey(key, state, rules_, numbers::Settings());
    if (r.ClearFirst) clear();
    // typed_ only ever turns on here, never off.
    typed_ = typed_ || r.Typed;
    // The filter's key replaces the character, and a 0 key drops it as a null character.
    ch = r.Key ? QChar(static_cast<uchar>(r.Key)) : QChar();
}

// A paste replaces the whole text, unfiltered, and selects it.
void TI_CustomFloatEdit::PasteWhole() {
    // KeyDown has already consumed the paste key, so a read-only edit simply ignores it.
    if (isReadOnly()) return;
    setText(QGuiApplication::clipboard()->text());
    selectAll();
}

}  // namespace gridcontrol
