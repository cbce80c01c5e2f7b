#pragma once
// TI_CustomChoiceEdit: an edit with an embedded button at its right edge and a drop-down slot. The
// button's glyph follows the choice style, its look the draw style; the text keeps clear of it. F2 and
// the button open the drop-down of the editors that have one; leaving the edit closes it unaccepted.
#include <QImage>
#include <QPointer>

#include "gridcontrol/editors/edit_types.h"
#include "gridcontrol/editors/ti_edit_button.h"
#include "gridcontrol/editors/ti_parent_edit.h"
#include "gridcontrol/popups/cancel_mode.h"

namespace gridcontrol {

// Where the embedded button goes in an edit of the given size: at the right edge, inside the edit's
// border (none for fsNone; fsSingle 2 pixels taller).
QRect EditButtonRect(const QSize& edit, int buttonWidth, TDrawStyle style);

class TI_CustomChoiceEdit : public TI_ParentEdit, public CancelModeListener {
    Q_OBJECT

  public:
    explicit TI_CustomChoiceEdit(QWidget* parent = nullptr);

    TDrawStyle DrawStyle() const { return drawStyle_; }
    void SetDrawStyle(TDrawStyle style);
    TButtonChoiceStyle ButtonChoiceStyle() const { return choiceStyle_; }
    void SetButtonChoiceStyle(TButtonChoiceStyle style);
    TButtonStyle ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(TButtonStyle style) { buttonStyle_ = style; }
    int ChoiceButtonWidth() const { return choiceButtonWidth_; }
    void SetChoiceButtonWidth(int width);
    const QImage& Glyph() const { return glyph_; }
    void SetGlyph(const QImage& glyph);
    const QImage& CheckGlyph() const { return checkGlyph_; }
    void SetCheckGlyph(const QImage& glyph);
    bool ButtonExist() const { return buttonExist_; }
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool on) { multiLine_ = on; }
    // The grid disables the button of a read-only cell.
    void SetButtonDisabled(bool on);
    TI_EditButton* Button() const { return button_; }
    // The width the button takes (0 without one).
    int ButtonWidth() const;

    // ---- overridable operations, in slot order ----
    bool IsEditable() const override;
    void UpdateTextRect() override;
    void CloseDropDown(bool accept, bool immediately) override;
    virtual void SetButtonExist(bool on);
    virtual bool ShowsCheckGlyph() const;
    virtual void GetTextInsets(int& left, int& right) const;
    virtual int MinimumWidth() const;
    bool IsDroppedDown() const override { return false; }
    virtual void ButtonCreated() {}
    virtual bool KeepDropDownOnFocusLoss() const { return false; }
    virtual void ShowDropDown() {}
    // A press of the button (realPress) or F2: fires OnButtonClick, or opens the drop-down of an edit
    // whose button style is esDropDown.
    virtual void ButtonClick(bool realPress);
    // The window that drops down from the edit while it is open; none here.
    virtual QWidget* DropDownWindow() const { return nullptr; }
    // A cancel-mode notification while the drop-down is open: a press on a control (sender), or the
    // window lost the activation (no sender). A press on the edit itself or inside its drop-down leaves
    // the drop-down open; anything else closes it without accepting.
    void CancelMode(QObject* sender) override;

    std::function<void(QObject* sender)> OnButtonClick;

  protected:
    void OpenDropDownRequest() override { ShowDropDown(); }
    void KeyDown(gui::KeyInfo& key) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void PlaceButton();
    void UpdateButtonGlyph();

  private:
    QPointer<TI_EditButton> button_;
    TDrawStyle drawStyle_ = fcsNormal;
    TButtonChoiceStyle choiceStyle_ = btsForm;
    TButtonStyle buttonStyle_ = esNormal;
    int choiceButtonWidth_ = 16;
    QImage glyph_;
    QImage checkGlyph_;
    bool buttonExist_ = false;
    bool multiLine_ = false;
    bool buttonDisabled_ = false;
};

}  // namespace gridcontrol
