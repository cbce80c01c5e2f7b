#pragma once
// TI_EditButton: the button embedded at the right edge of a choice edit. It shows a glyph, takes no
// focus, and looks as the edit's draw style asks: standard, flat (raised only while the mouse is over
// it), or standard for the frameless in-place editors.
#include <QAbstractButton>
#include <QImage>

#include "gridcontrol/editors/edit_types.h"

namespace gridcontrol {

// Paints the button: face, frame by draw style and state, the glyph centred. No widget needed.
struct EditButtonLook {
    TDrawStyle Style = fcsNormal;
    bool Hot = false;
    bool Down = false;
    bool Enabled = true;
};
void PaintEditButton(QPainter& p, const QRect& r, const QImage& glyph, const EditButtonLook& look);

class TI_EditButton : public QAbstractButton {
    Q_OBJECT

  public:
    explicit TI_EditButton(QWidget* parent);

    void SetGlyph(const QImage& glyph);
    const QImage& Glyph() const { return glyph_; }
    void SetDrawStyle(TDrawStyle style);
    TDrawStyle DrawStyle() const { return style_; }
    // Lets a drop-down that opened on a press show the button as held until it closes.
    void Release();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

  private:
    QImage glyph_;
    TDrawStyle style_ = fcsNormal;
    bool hot_ = false;
};

}  // namespace gridcontrol
