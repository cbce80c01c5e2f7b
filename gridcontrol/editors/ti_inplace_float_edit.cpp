#include "gridcontrol/editors/ti_inplace_float_edit.h"

#include "gridcontrol/editors/inplace_text_rect.h"
#include "numbers/number_format.h"
#include "platform/gui/text.h"

namespace gridcontrol {

TI_InplaceFloatEdit::TI_InplaceFloatEdit(QWidget* parent) : TI_FloatEdit(parent) {
    SetDrawStyle(fsNone);
}

void TI_InplaceFloatEdit::StartEditing(const QString& shown, const std::string& cellText) {
    starting_ = true;
    SetProgramText(shown);
    starting_ = false;
    cellText_ = cellText;
    shown_ = shown;
}

void TI_InplaceFloatEdit::DisplayValue(long double value) {
    const std::string format = Link.EditFormat ? Link.EditFormat() : std::string();
    setText(gui::ToQString(InplaceDisplayText(value, format, CanEmpty(), DataType(), numbers::Settings())));
}

namespace {

// The value a text shows; an empty text shows 0. False for a text that is no number.
bool ShownValue(const QString& text, long double& value) {
    const std::string t = gui::FromQString(text.trimmed());
    value = 0;
    return t.empty() || numbers::TryParseFloat(t, value, numbers::Settings());
}

}  // namespace

// The cell's own text while the editor still shows the value it was opened with: its display form
// ("12,50" for "12,5", or the empty text of a 0) would otherwise be written back over it.
std::string TI_InplaceFloatEdit::EditorText() const {
    long double now = 0;
    long double before = 0;
    if (ShownValue(text(), now) && ShownValue(shown_, before) && now == before) return cellText_;
    return gui::FromQString(text());
}

void TI_InplaceFloatEdit::SetTextRect(const QRect& rect) {
    textRect_ = rect;
    UpdateTextRect();
}

void TI_InplaceFloatEdit::UpdateTextRect() {
    if (textRect_.isNull()) return TI_FloatEdit::UpdateTextRect();
    SetLineEditTextRect(*this, textRect_);
    PlaceButton();
}

// While the calculator is open every key goes to it, also one that has no key code here: the calculator
// reads the character it types ("%" and the like).
void TI_InplaceFloatEdit::KeyDown(gui::KeyInfo& key) {
    if (IsDroppedDown()) return TI_FloatEdit::KeyDown(key);
    if (Link.KeyDown) Link.KeyDown(key);
    if (key.key) TI_FloatEdit::KeyDown(key);
}

void TI_InplaceFloatEdit::KeyPress(QChar& ch) {
    if (!IsDroppedDown() && Link.KeyPress) Link.KeyPress(ch);
    if (!ch.isNull()) TI_FloatEdit::KeyPress(ch);
}

void TI_InplaceFloatEdit::TextChanged() {
    TI_FloatEdit::TextChanged();
    if (!starting_ && Link.Changed) Link.Changed();
}

}  // namespace gridcontrol
