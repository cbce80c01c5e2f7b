#pragma once
// TI_ClipPopup: a popup with a frame of its own, an optional caption bar by which it is moved and an
// optional size grip. Moving and sizing show the outline and a label with the live position or size;
// Escape ends them where they began.
#include <memory>

#include "gridcontrol/popups/clip_popup_frame.h"
#include "gridcontrol/popups/popup_window.h"
#include "platform/gui/keys.h"

class QRubberBand;

namespace gridcontrol {

// Set while a popup is moved or sized by the mouse: an edit that loses the focus meanwhile keeps its
// drop-down open.
bool PopupMoveInProgress();

class TI_ClipPopup : public TI_PopupWindow {
    Q_OBJECT

  public:
    explicit TI_ClipPopup(QWidget* anchor = nullptr);
    ~TI_ClipPopup() override;

    void SetFlags(int flags);
    void SetBorderKind(int kind);
    const ClipPopupFrame& Frame() const { return frame_; }

    // Starts an interactive move (on the caption bar) or size (on the size corner) from a window point;
    // false when the point is in neither.
    bool BeginDrag(QPoint windowPos, QPoint globalPos);
    bool Dragging() const { return drag_ != nullptr; }
    // The text of the live label while dragging ("%d, %d" or "%d x %d").
    QString DragLabelText() const;

    // Keys of the framed popup: Ctrl+arrows move it by 10 pixels when it has a caption bar. Sets the key
    // to 0 when it took it.
    virtual void KeyDown(gui::KeyInfo& key);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void PaintFrame(QPainter& p) const;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    struct Drag;
    void UpdateDrag(QPoint globalPos);
    void EndDrag(bool accept);

    ClipPopupFrame frame_;
    std::unique_ptr<Drag> drag_;
};

}  // namespace gridcontrol
