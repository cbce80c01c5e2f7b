/*
 * Shows the pick-list items in a frameless tool window that is placed with PlacePopup, like
 * TI_PopupWindow. All rows share one height, taken from the font in FontChanged, and WantedHeight
 * turns the item count into the window height just before each ShowPopup. A custom delegate paints
 * the rows, and event paints the border into the viewport margins that SetBorderKind reserves.
 * Hovering moves the current row, a release reports it through OnMouseRelease, and the wheel moves
 * the top row by whole notches.
 */
#include "gridcontrol/popups/popup_list_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "gridcontrol/popups/popup_list_metrics.h"
#include "gridcontrol/popups/popup_placement.h"
#include "gridcontrol/popups/popup_window.h"
#include "platform/gui/color.h"
#include "platform/gui/window_message.h"

namespace gridcontrol {

namespace {

// Selected items in the highlight colours, the others by the owner-draw event or as text.
class ItemPainter : public QStyledItemDelegate {
  public:
    explicit ItemPainter(TI_PopupListBox* list) : QStyledItemDelegate(list), list_(list) {}
    // The selected row is painted here before OnDrawItem is asked, so the callback never sees the
    // selected row. When the callback runs, it draws the whole row and no text is added.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QRect r = option.rect;
        if (selected) {
            p->fillRect(r, gui::ToQColor(gui::clHighlight));
            p->setPen(gui::ToQColor(gui::clHighlightText));
        } else if (list_->OnDrawItem) {
            list_->OnDrawItem(*p, r, index.row());
            return;
        } else {
            p->fillRect(r, gui::ToQColor(gui::clWindow));
            p->setPen(gui::ToQColor(gui::clWindowText));
        }
        p->setFont(option.font);
        p->drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    index.data().toString());
    }
    // The width of 0 leaves the width to the view; the height is the list's one item height, so
    // every row is the same size.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(0, list_->ItemHeight());
    }

  private:
    TI_PopupListBox* list_;
};

}  // namespace

TI_PopupListBox::TI_PopupListBox(QWidget* anchor) : QListWidget(nullptr), anchor_(anchor) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setUniformItemSizes(true);
    setItemDelegate(new ItemPainter(this));
    // This sets itemHeight_ before any item is laid out, since sizeHint reads it.
    FontChanged();
}

void TI_PopupListBox::SetPlacementKind(int kind) {
    kind_ = kind;
    if (isVisible()) ShowPopup();
}

void TI_PopupListBox::SetBorderKind(int kind) {
    borderKind_ = kind;
    const int b = PopupBorderWidth(kind);
    // The viewport moves in by the border width on every side, so PaintBorder draws in that margin
    // and not over the rows.
    setViewportMargins(b, b, b, b);
    update();
}

void TI_PopupListBox::SetVisibleItemCount(int count) {
    visibleCount_ = count;
}

int TI_PopupListBox::WantedHeight() const {
    return PopupListHeight(count(), visibleCount_, itemHeight_, borderKind_);
}

void TI_PopupListBox::FontChanged() {
    itemHeight_ = PopupListItemHeight(QFontMetrics(font()).height());
    // The rows are laid out again so sizeHint hands out the new height.
    doItemsLayout();
}

void TI_PopupListBox::ShowPopup() {
    // The height is set before the geometry is read, so the placement uses the final size; the
    // width stays as it is.
    resize(width(), WantedHeight());
    std::optional<PopupAnchor> anchor;
    if (anchor_) {
        QPoint topLeft = anchor_->mapToGlobal(QPoint(0, 0));
        anchor = PopupAnchor{
            gui::Rect::FromSize(topLeft.x(), topLeft.y(), anchor_->width(), anchor_->height()), topLeft};
    }
    // Fitting is always on, and a result is kept only when PlacePopup reports one.
    PopupPlacement p = PlacePopup(kind_, gui::Rect::FromQRect(geometry()), anchor, true, MonitorWorkAreas());
    if (p.result) result_ = *p.result;
    move(p.position);
    show();
    raise();
}

void TI_PopupListBox::HidePopup() {
    hide();
}

bool TI_PopupListBox::event(QEvent* e) {
    if (e->type() == QEvent::Paint) {  // the widget's own paint: the border around the viewport
        // The list paints first and the border goes on top of it.
        QListWidget::event(e);
        PaintBorder();
        return true;
    }
    if (gui::WindowMessage::NumberOf(e) == kSetPlacementKindMessage) {
        SetPlacementKind(static_cast<int>(static_cast<gui::WindowMessage*>(e)->WParam()));
        return true;
    }
    return QListWidget::event(e);
}

void TI_PopupListBox::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) FontChanged();
    QListWidget::changeEvent(e);
}

void TI_PopupListBox::mouseMoveEvent(QMouseEvent* e) {
    const int row = indexAt(e->position().toPoint()).row();
    // Rows below the last item give -1 and leave the current row alone.
    if (row >= 0 && row != currentRow()) setCurrentRow(row);
}

void TI_PopupListBox::mouseReleaseEvent(QMouseEvent* e) {
    // The base handler runs first, so the current row is the one under the release.
    QListWidget::mouseReleaseEvent(e);
    if (OnMouseRelease) OnMouseRelease(currentRow());
}

void TI_PopupListBox::wheelEvent(QWheelEvent* e) {
    // One notch is 120 units, and integer division drops any part turn. A delta of 240 is 2
    // notches: with top 5, 20 items and 8 visible, the top becomes 3.
    const int notches = e->angleDelta().y() / 120;
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(PopupListTopAfterWheel(bar->value(), notches, count(), visibleCount_));
    e->accept();
}

// The border: a black line, or a raised double edge.
void TI_PopupListBox::PaintBorder() {
    if (borderKind_ == 0) return;
    QPainter p(this);
    const QRect r = rect();  // right() and bottom() are the last pixels
    if (borderKind_ == 1) {
        p.setPen(Qt::black);
        // The rectangle is one pixel smaller because a one-pixel pen outline covers one pixel more
        // than the rectangle's size.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        return;
    }
    auto edge = [&p](QRect q, QColor topLeft, QColor bottomRight) {
        p.setPen(topLeft);
        p.drawLine(q.topLeft(), q.topRight());
        p.drawLine(q.topLeft(), q.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(q.bottomLeft(), q.bottomRight());
        p.drawLine(q.topRight(), q.bottomRight());
    };
    // The outer edge is button face over black and the inner edge is highlight over shadow, which
    // gives the raised look.
    edge(r, gui::ToQColor(gui::clBtnFace), Qt::black);
    edge(r.adjusted(1, 1, -1, -1), gui::ToQColor(gui::clBtnHighlight), gui::ToQColor(gui::clBtnShadow));
}

}  // namespace gridcontrol
