#pragma once
// TI_InplaceFloatEdit: the grid's numeric editor. It shows values in the edit format of its column (a 0
// as an empty text), and hands back the cell's own text while it shows the value it was opened with, so
// that leaving an untouched cell never rewrites it.
#include "gridcontrol/control/cell_editor.h"
#include "gridcontrol/editors/inplace_caret.h"
#include "gridcontrol/editors/inplace_link.h"
#include "gridcontrol/editors/ti_float_edit.h"

namespace gridcontrol {

class TI_InplaceFloatEdit : public TI_FloatEdit, public CellEditor {
    Q_OBJECT

  public:
    explicit TI_InplaceFloatEdit(QWidget* parent = nullptr);

    InplaceLink Link;
    // The grid puts the cell's value in display form into the editor and keeps the cell's text.
    void StartEditing(const QString& shown, const std::string& cellText);

    void DisplayValue(long double value) override;

    QWidget* EditorWidget() override { return this; }
    std::string EditorText() const override;
    int ButtonWidth() const override { return TI_FloatEdit::ButtonWidth(); }
    void SetTextRect(const QRect& rect) override;
    EditorCaret Caret() const override { return LineEditCaret(*this); }
    void SetCaret(int start, int end) override { SetLineEditCaret(*this, start, end); }
    void UpdateTextRect() override;

  protected:
    void KeyDown(gui::KeyInfo& key) override;
    void KeyPress(QChar& ch) override;
    void TextChanged() override;

  private:
    QRect textRect_;
    std::string cellText_;
    QString shown_;
    bool starting_ = false;
};

}  // namespace gridcontrol
