#pragma once
// TI_CustomEdit: the single-line edit at the root of the edit family. Entering selects the whole text
// (unless skipped once); Escape undoes the last change; leaving runs the exit check, and a failed check
// keeps the focus and shows the error hint; change notifications can be held back and fire once when
// released.
#include <QLineEdit>
#include <functional>

#include "platform/gui/keys.h"

namespace gridcontrol {

class TI_MessageWindow;

class TI_CustomEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit TI_CustomEdit(QWidget* parent = nullptr);
    ~TI_CustomEdit() override;

    int ErrorCode() const { return errorCode_; }
    const QString& ErrorText() const { return errorText_; }
    // Set by a failed exit check: the edit kept the focus.
    bool Stay() const { return stay_; }
    // The next entering leaves the selection as it is.
    void SetSkipSelectAll(bool on) { skipSelectAll_ = on; }
    bool CanEmpty() const { return canEmpty_; }
    void SetCanEmpty(bool on) { canEmpty_ = on; }

    // ---- overridable operations of the family, in slot order ----
    virtual bool IsEditable() const { return !isReadOnly(); }
    // The error text for the error code; OnGetErrorHint may supply or change it.
    virtual void FillErrorText();
    virtual void UpdateTextRect() {}
    virtual void DoShowError(TI_MessageWindow* hint);
    virtual int ErrorHintDuration() const { return 2500; }
    // Asks the edit to close its drop-down: sent at once or posted.
    virtual void CloseDropDown(bool accept, bool immediately);
    void BeginChangeHold(bool fireOnRelease = true);
    void EndChangeHold();

    // Text set by the program: not a change by the user (the grid writes back only those).
    void SetProgramText(const QString& text);
    // True once the text changed other than through SetProgramText: typing, a paste, a pick from the
    // list, a calculator result, or the reformatting on leaving.
    bool ChangedByUser() const { return userChanged_; }

    // The error hint requests: shown with the error code's text, or hidden.
    void ShowErrorHint();
    void HideErrorHint();
    // The exit routine, as leaving the edit runs it; false when the edit stays.
    bool Exit();

    std::function<void(QObject* sender, bool& stay)> OnKillFocus;
    std::function<void(QObject* sender, TI_MessageWindow* hint)> OnShowError;
    std::function<void(QObject* sender, int errorCode, QString& hint)> OnGetErrorHint;
    std::function<void(QObject* sender)> OnChange;
    std::function<void(QObject* sender)> OnExit;
    // Every key-down, before the edit's own handling; setting the key to 0 consumes it.
    std::function<void(QObject* sender, int& key, unsigned shift)> OnKeyDown;

  protected:
    // The exit check: sets the error code and the stay flag from CheckText, then asks OnKillFocus.
    virtual void Validate();
    // The error code the text gives on leaving (60673 for a blank text that may not be empty); 0 = fine.
    virtual int CheckText() const;
    // After the exit event (the numeric edit reformats its text here).
    virtual void ExitDone() {}
    // The drop-down requests (message 1629).
    virtual void OpenDropDownRequest() {}
    virtual void CloseDropDownRequest(bool /*accept*/) {}
    virtual void TextChanged();
    // The two phases of a key, as the window system delivers them: key-down with the key code (set it to 0
    // to consume the key), then the character it types (set it to null to drop it, or change it); a
    // consumed key-down does not stop the character. A key without a code of its own comes with code 0
    // and its character. Escape typed undoes the last change.
    virtual void KeyDown(gui::KeyInfo& key);
    virtual void KeyPress(QChar& ch);
    // Fires OnKeyDown (the base key-down does only this).
    void FireKeyDown(gui::KeyInfo& key);
    // Whether the edit takes every key from the window around it at the moment: Tab before the focus
    // chain, Enter and Escape before a dialog's buttons, letters with Alt before their accelerators.
    virtual bool WantsAllKeys() const { return false; }
    // Types a character through the platform edit, as the key would.
    void TypeChar(QChar ch);
    void SetError(int code, bool stay);
    void FireChange();
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    // Plays the platform's key phases into KeyDown and KeyPress. The key-down carries the character of
    // its key too (the calculator takes typed operators with the key).
    class KeyPhases : public gui::KeyReceiver {
      public:
        explicit KeyPhases(TI_CustomEdit& edit) : edit_(edit) {}
        void KeyDown(int& key, unsigned shift) override;
        void KeyPress(QChar& ch) override;
        QChar typed;

      private:
        TI_CustomEdit& edit_;
    };

    void TakeFocusBack();

    int errorCode_ = 0;
    QString errorText_;
    bool stay_ = false;
    bool skipSelectAll_ = false;
    bool canEmpty_ = true;
    int holdCount_ = 0;
    bool pendingChange_ = false;
    bool fireOnRelease_ = true;
    bool programText_ = false;
    bool userChanged_ = false;
    KeyPhases phases_{*this};
};

}  // namespace gridcontrol
