#pragma once
// TI_InplaceSecondEdit: the memo that edits a row's second text line: a vertical scroll bar only, no
// border. Its text travels with CR LF line breaks, as the host writes them.
#include <QPlainTextEdit>
#include <string>

#include "gridcontrol/control/cell_editor.h"
#include "gridcontrol/editors/inplace_link.h"

namespace gridcontrol {

// Line breaks for the host (CR LF) and for the memo (LF); a lone CR counts as a break too.
std::string ToHostLineBreaks(const std::string& text);
std::string ToMemoLineBreaks(const std::string& text);

class TI_InplaceSecondEdit : public QPlainTextEdit, public CellEditor, public gui::KeyReceiver {
    Q_OBJECT

  public:
    explicit TI_InplaceSecondEdit(QWidget* parent = nullptr);

    InplaceLink Link;
    // The second-line text in the host's form (8-bit, CR LF).
    void SetEditorText(const std::string& text);

    QWidget* EditorWidget() override { return this; }
    std::string EditorText() const override;
    void SetTextRect(const QRect& rect) override;

    // The key phases go to the grid first (Link.KeyDown, Link.KeyPress). Enter types a new line with its
    // character; a character the grid dropped (zero among them) never reaches the memo.
    void KeyDown(int& key, unsigned shift) override;
    void KeyPress(QChar& ch) override;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace gridcontrol
