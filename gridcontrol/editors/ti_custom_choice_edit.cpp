/*
 * An edit with an optional embedded button at its right edge, whose glyph, look and width follow
 * the choice and draw styles. Setters that change a size recompute the text margins through
 * UpdateTextRect, which also moves the button so text stays clear of it. A button press or F2 goes
 * through ButtonClick. Subclasses supply the drop-down; this class closes it on focus loss or on a
 * cancel-mode press outside the edit and its drop-down window.
 */
#include "gridcontrol/editors/ti_custom_choice_edit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>

#include "gridcontrol/editors/edit_glyphs.h"
#include "gridcontrol/popups/cancel_mode.h"
#include "gridcontrol/popups/clip_popup.h"
#include "gridcontrol/popups/popup_activation.h"

namespace gridcontrol {

namespace {

constexpr int kStandardButtonWidth = 16;

const char* GlyphName(TButtonChoiceStyle style) {
    switch (style) {
        case btsCombo:
            return "I_BTNCOMBO";
        case btsEllipsis:
            return "I_BTNELLIPSIS";
        default:
            return "I_FLATCHOICE";
    }
}

}  // namespace

QRect EditButtonRect(const QSize& edit, int buttonWidth, TDrawStyle style) {
    const int border = style == fsNone ? 0 : 2;
    // For example, a 100x20 edit with a 16-pixel button and fsSingle gives (82, 2, 16, 16), then
    // grown to y 1 and height 18. With fsNone it gives (84, 0, 16, 20).
    QRect r(edit.width() - buttonWidth - border, border, buttonWidth, edit.height() - 2 * border);
    if (style == fsSingle) r.adjust(0, -1, 0, 1);
    return r;
}

TI_CustomChoiceEdit::TI_CustomChoiceEdit(QWidget* parent) : TI_ParentEdit(parent) {
    SetCanEmpty(true);
    // Called from this constructor, ButtonCreated resolves to this class's empty version, so a
    // subclass that sets up the button has to call its own again.
    SetButtonExist(true);
    WatchCancelMode(this, this);
}

void TI_CustomChoiceEdit::SetDrawStyle(TDrawStyle style) {
    drawStyle_ = style;
    setFrame(style != fsNone);
    if (button_) button_->SetDrawStyle(style);
    UpdateTextRect();
}

void TI_CustomChoiceEdit::SetButtonChoiceStyle(TButtonChoiceStyle style) {
    choiceStyle_ = style;
    UpdateButtonGlyph();
    UpdateTextRect();
}

void TI_CustomChoiceEdit::SetChoiceButtonWidth(int width) {
    choiceButtonWidth_ = width;
    UpdateTextRect();
}

void TI_CustomChoiceEdit::SetGlyph(const QImage& glyph) {
    glyph_ = glyph;
    UpdateButtonGlyph();
}

void TI_CustomChoiceEdit::SetCheckGlyph(const QImage& glyph) {
    checkGlyph_ = glyph;
    UpdateTextRect();
}

void TI_CustomChoiceEdit::SetButtonDisabled(bool on) {
    buttonDisabled_ = on;
    if (button_) button_->setEnabled(isEnabled() && !buttonDisabled_);
}

int TI_CustomChoiceEdit::ButtonWidth() const {
    if (!button_) return 0;
    return choiceStyle_ == btsCustom ? choiceButtonWidth_ : kStandardButtonWidth;
}

bool TI_CustomChoiceEdit::IsEditable() const {
    return TI_ParentEdit::IsEditable() || (button_ && button_->isEnabled());
}

void TI_CustomChoiceEdit::UpdateTextRect() {
    int left = 0;
    int right = 0;
    GetTextInsets(left, right);
    setTextMargins(left, 0, right, 0);
    PlaceButton();
}

void TI_CustomChoiceEdit::CloseDropDown(bool accept, bool immediately) {
    TI_ParentEdit::CloseDropDown(accept, immediately);
    if (window()) window()->update();
    if (button_) button_->Release();
}

void TI_CustomChoiceEdit::SetButtonExist(bool on) {
    buttonExist_ = on;
    if (on && !button_) {
        button_ = new TI_EditButton(this);
        button_->SetDrawStyle(drawStyle_);
        button_->setEnabled(isEnabled() && !buttonDisabled_);
        connect(button_, &QAbstractButton::clicked, this, [this] { ButtonClick(true); });
        ButtonCreated();
        UpdateButtonGlyph();
        button_->show();
    } else if (!on && button_) {
        // The QPointer clears itself when the button is deleted, so ButtonWidth returns 0 and the
        // margins below give the space back.
        delete button_;
    }
    UpdateTextRect();
}

bool TI_CustomChoiceEdit::ShowsCheckGlyph() const {
    // For example, a 12-pixel glyph next to the 16-pixel button needs an edit wider than 36
    // pixels; a narrower edit drops both the glyph and its margin.
    return !checkGlyph_.isNull() && width() > checkGlyph_.width() + ButtonWidth() + 8;
}

void TI_CustomChoiceEdit::GetTextInsets(int& left, int& right) const {
    left = ShowsCheckGlyph() ? checkGlyph_.width() : 0;
    right = ButtonWidth();
    if (button_ && Alignment() != eaLeftJustify) right += 4;
    // For example, a shown 12-pixel glyph, the standard button, non-left alignment and a frame
    // give left 12 and right 16 + 4 + 4 = 24.
    if (drawStyle_ != fsNone) right += 4;
}

int TI_CustomChoiceEdit::MinimumWidth() const {
    return fontMetrics().averageCharWidth() + 7 + ButtonWidth();
}

void TI_CustomChoiceEdit::ButtonClick(bool realPress) {
    // The button's clicked connection passes true, so a real press fires OnButtonClick here; only
    // F2 on an esDropDown edit reaches ShowDropDown.
    if (realPress || buttonStyle_ != esDropDown) {
        HideErrorHint();
        if (OnButtonClick) OnButtonClick(this);
        return;
    }
    ShowDropDown();
}

void TI_CustomChoiceEdit::CancelMode(QObject* sender) {
    if (!IsDroppedDown()) return;
    auto inside = [sender](const QWidget* w) {
        auto* pressed = qobject_cast<QWidget*>(sender);
        // A null sender, or one that is no widget, fails this test, so a lost activation closes
        // the drop-down.
        return w && pressed && (pressed == w || w->isAncestorOf(pressed));
    };
    if (inside(this) || inside(DropDownWindow())) return;
    CloseDropDown(false, true);
}

// OnKeyDown sees the key first; F2 opens the drop-down when the key survives.
void TI_CustomChoiceEdit::KeyDown(gui::KeyInfo& key) {
    TI_ParentEdit::KeyDown(key);
    if (key.key == kKeyF2 && key.shift == 0 && button_ && buttonStyle_ == esDropDown) {
        ButtonClick(false);
        key.key = 0;
    }
}

void TI_CustomChoiceEdit::focusOutEvent(QFocusEvent* e) {
    const bool toPopup = e->reason() == Qt::ActiveWindowFocusReason && ActiveWindowIsPopup();
    if (IsDroppedDown() && !toPopup && !KeepDropDownOnFocusLoss() && !PopupMoveInProgress())
        CloseDropDown(false, true);
    TI_ParentEdit::focusOutEvent(e);
}

void TI_CustomChoiceEdit::resizeEvent(QResizeEvent* e) {
    TI_ParentEdit::resizeEvent(e);
    UpdateTextRect();
}

void TI_CustomChoiceEdit::changeEvent(QEvent* e) {
    TI_ParentEdit::changeEvent(e);
    // The button stays enabled only while the edit is enabled and the grid has not disabled the
    // button.
    if (e->type() == QEvent::EnabledChange && button_) button_->setEnabled(isEnabled() && !buttonDisabled_);
}

void TI_CustomChoiceEdit::paintEvent(QPaintEvent* e) {
    TI_ParentEdit::paintEvent(e);
    if (!ShowsCheckGlyph()) return;
    QPainter p(this);
    // The glyph sits inside the border and is centred: a 12-pixel glyph in a 20-pixel edit is
    // drawn at y 4.
    p.drawImage(QPoint(drawStyle_ == fsNone ? 0 : 2, (height() - checkGlyph_.height()) / 2), checkGlyph_);
}

void TI_CustomChoiceEdit::PlaceButton() {
    if (button_) button_->setGeometry(EditButtonRect(size(), ButtonWidth(), drawStyle_));
}

void TI_CustomChoiceEdit::UpdateButtonGlyph() {
    if (!button_) return;
    button_->SetGlyph(choiceStyle_ == btsCustom ? glyph_ : EditBitmap(GlyphName(choiceStyle_)));
}

}  // namespace gridcontrol
