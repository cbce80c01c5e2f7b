/*
 * The base line edit of the grid's editors, turning Qt's key, focus and text events into
 * overridable steps and callbacks. Keys pass through KeyPhases into KeyDown and KeyPress before
 * the line edit gets what is left. Text changes reach OnChange through TextChanged, possibly held
 * back by a change hold. Losing focus runs Exit, which validates through CheckText and
 * OnKillFocus, then either takes the focus back with an error hint or finishes. Drop-down and hint
 * requests arrive as window messages in event.
 */
#include "gridcontrol/editors/ti_custom_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include "gridcontrol/editors/edit_types.h"
#include "gridcontrol/editors/error_hint.h"
#include "gridcontrol/editors/pick_list_search.h"
#include "gridcontrol/popups/message_window.h"
#include "gridcontrol/popups/popup_activation.h"
#include "platform/gui/window_message.h"

namespace gridcontrol {

TI_CustomEdit::TI_CustomEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(); });
}

TI_CustomEdit::~TI_CustomEdit() {
    if (error_hint::Owner() == this) error_hint::Hide();
}

void TI_CustomEdit::FillErrorText() {
    // The module's string table has no texts for the family's codes: only OnGetErrorHint can give one.
    errorText_.clear();
    if (OnGetErrorHint) OnGetErrorHint(this, errorCode_, errorText_);
}

void TI_CustomEdit::DoShowError(TI_MessageWindow* hint) {
    if (OnShowError) OnShowError(this, hint);
}

void TI_CustomEdit::CloseDropDown(bool accept, bool immediately) {
    if (immediately) {
        // Sent synchronously through event: WParam 0 marks a close, and LParam carries the
        // acceptance.
        gui::WindowMessage request(kDropDownMessage, 0, accept ? 1 : 0);
        event(&request);
    } else {
        gui::PostWindowMessage(this, kDropDownMessage, 0, accept ? 1 : 0);
    }
}

void TI_CustomEdit::BeginChangeHold(bool fireOnRelease) {
    ++holdCount_;
    // The last Begin call's flag decides whether the held change fires.
    fireOnRelease_ = fireOnRelease;
}

void TI_CustomEdit::EndChangeHold() {
    if (holdCount_ > 0) --holdCount_;
    if (holdCount_ > 0 || !pendingChange_) return;
    pendingChange_ = false;
    // Held changes collapse: two nested holds with three edits give one OnChange after the second
    // release.
    if (fireOnRelease_) FireChange();
}

void TI_CustomEdit::ShowErrorHint() {
    FillErrorText();
    if (errorText_.trimmed().isEmpty()) return;
    DoShowError(error_hint::Show(this, errorText_, ErrorHintDuration()));
}

void TI_CustomEdit::HideErrorHint() {
    if (error_hint::Owner() == this) error_hint::Hide();
}

bool TI_CustomEdit::Exit() {
    errorCode_ = 0;
    // Both are reset before each check, since SetError can only raise stay_.
    stay_ = false;
    Validate();
    if (stay_) {
        TakeFocusBack();
        ShowErrorHint();
        return false;
    }
    setCursorPosition(0);
    deselect();
    if (OnExit) OnExit(this);
    ExitDone();
    return true;
}

void TI_CustomEdit::Validate() {
    if (int code = CheckText()) SetError(code, true);
    if (OnKillFocus) OnKillFocus(this, stay_);
}

int TI_CustomEdit::CheckText() const {
    return ValidateEditText(text(), isReadOnly(), canEmpty_);
}

void TI_CustomEdit::SetError(int code, bool stay) {
    errorCode_ = code;
    // Once one check asks to stay, a later call with false does not undo it.
    stay_ = stay_ || stay;
}

void TI_CustomEdit::SetProgramText(const QString& text) {
    programText_ = true;
    setText(text);
    programText_ = false;
    userChanged_ = false;
}

void TI_CustomEdit::TextChanged() {
    // Only changes outside SetProgramText count as the user's, yet OnChange fires for both.
    if (!programText_) userChanged_ = true;
    if (holdCount_ > 0) {
        pendingChange_ = true;
        return;
    }
    FireChange();
}

void TI_CustomEdit::FireChange() {
    if (OnChange) OnChange(this);
}

// Taken back once the focus change has settled. An edit that was hidden or parked meanwhile (the grid
// parks its editor when the cell is left) never takes it: the keyboard would be lost to an invisible edit.
void TI_CustomEdit::TakeFocusBack() {
    QPointer<TI_CustomEdit> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible() && self->height() > 0 && self->x() > -1000) self->setFocus();
    });
}

bool TI_CustomEdit::event(QEvent* e) {
    if (WantsAllKeys()) {
        if (e->type() == QEvent::ShortcutOverride) {
            // Accepting the override keeps application shortcuts from taking keys the edit wants.
            e->accept();
            return true;
        }
        if (gui::IsFocusChainTab(*e)) {
            keyPressEvent(static_cast<QKeyEvent*>(e));
            return true;
        }
    }
    switch (gui::WindowMessage::NumberOf(e)) {
        case kHintMessage: {
            auto* m = static_cast<gui::WindowMessage*>(e);
            if (m->WParam() == 0) {
                HideErrorHint();
            } else {
                // A non-zero WParam shows the hint for the error code carried in LParam.
                errorCode_ = static_cast<int>(m->LParam());
                ShowErrorHint();
            }
            return true;
        }
        case kDropDownMessage: {
            auto* m = static_cast<gui::WindowMessage*>(e);
            if (m->WParam() == 1) {
                OpenDropDownRequest();
            } else {
                CloseDropDownRequest(m->LParam() != 0);
            }
            return true;
        }
        default:
            return QLineEdit::event(e);
    }
}

void TI_CustomEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (!skipSelectAll_) selectAll();
    skipSelectAll_ = false;
}

void TI_CustomEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Focus going to a popup window does not count as leaving, so no exit check runs.
    if (e->reason() == Qt::ActiveWindowFocusReason && ActiveWindowIsPopup()) return;
    try {
        if (isVisible()) Exit();
    } catch (...) {
    }
}

// No error leaves a key handler: a text that cannot be converted stays as it is, and nothing is shown. The
// edit keeps every key event: what it did not use must not reach the grid around it a second time.
void TI_CustomEdit::keyPressEvent(QKeyEvent* e) {
    try {
        // The character is taken first so the KeyDown phase can see it.
        phases_.typed = gui::TranslateKey(*e).ch;
        gui::DeliverKeyPress(*e, phases_, [this](QKeyEvent& rest) { QLineEdit::keyPressEvent(&rest); });
    } catch (...) {
    }
    e->accept();
}

void TI_CustomEdit::KeyPhases::KeyDown(int& key, unsigned shift) {
    const bool noCode = key == gui::VK_NONAME;
    gui::KeyInfo info{noCode ? 0 : key, shift, typed};
    edit_.KeyDown(info);
    // A key without a code is passed as 0 and keeps its own value.
    if (!noCode) key = info.key;
}

void TI_CustomEdit::KeyPhases::KeyPress(QChar& ch) {
    edit_.KeyPress(ch);
}

void TI_CustomEdit::KeyDown(gui::KeyInfo& key) {
    FireKeyDown(key);
}

void TI_CustomEdit::FireKeyDown(gui::KeyInfo& key) {
    if (OnKeyDown && key.key != 0) OnKeyDown(this, key.key, key.shift);
}

void TI_CustomEdit::KeyPress(QChar& ch) {
    if (ch.unicode() == 27) {
        undo();
        ch = QChar();
    }
}

void TI_CustomEdit::TypeChar(QChar ch) {
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    // Calling QLineEdit directly skips this class's key phases, so KeyDown and KeyPress do not run
    // again.
    QLineEdit::keyPressEvent(&typed);
}

}  // namespace gridcontrol
