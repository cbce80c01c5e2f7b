#include "ui/buttons/flat_hint.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "platform/gui/color.h"

namespace ui {

namespace {

constexpr int kArrowStrip = 12;    // width of the coloured strip with the arrow
constexpr int kPadding = 3;        // between border and text
constexpr int kShowTime = 5000;    // ms
constexpr int kBelowPointer = 20;  // clear of the mouse pointer's picture
constexpr int kAbovePointer = 4;
constexpr char kHintProperty[] = "flatHintWindow";

int TextFlags() {
    return Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
}

// Watches a window's controls for their hint requests and shows them in the window's flat hint.
class FlatHintFilter : public QObject {
  public:
    FlatHintFilter(QWidget* window, FlatHintWindow* hint)
        : QObject(window), window_(window), hint_(hint), hintWindow_(hint) {
        hideTimer_.setSingleShot(true);
        connect(&hideTimer_, &QTimer::timeout, hint_, &QWidget::hide);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !hint_ || (widget->window() != window_ && widget != hint_)) return false;
        switch (event->type()) {
            case QEvent::ToolTip:
                return ShowFor(widget, static_cast<QHelpEvent*>(event));
            case QEvent::Leave:
            case QEvent::MouseButtonPress:
            case QEvent::KeyPress:
            case QEvent::WindowDeactivate:
            case QEvent::Wheel:
                hint_->hide();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    bool ShowFor(QWidget* widget, QHelpEvent* help) {
        const QString text = widget->toolTip();
        if (text.isEmpty()) {
            hint_->hide();
            return true;  // no platform tip either: the window's hints are flat hints only
        }
        hintWindow_->ShowFor(help->globalPos(), text);
        hideTimer_.start(kShowTime);
        return true;
    }

    QWidget* window_;
    // Held as a plain widget: the hint's own destruction sends events through this filter after its
    // derived part is gone, so the guard must never be read as the derived type. The typed pointer is
    // used only for a tip request, which a hint being destroyed never brings.
    QPointer<QWidget> hint_;
    FlatHintWindow* hintWindow_;
    QTimer hideTimer_;
};

}  // namespace

FlatHintStyle WindowHintStyle() {
    FlatHintStyle style;
    style.font = QFont("Tahoma");
    style.font.setPixelSize(11);
    return style;
}

FlatHintLayout LayOutFlatHint(const QString& text, const FlatHintStyle& style) {
    const QFontMetrics metrics(style.font);
    const int frame = 1 + kPadding;
    const int widest = std::max(1, style.maxWidth - kArrowStrip - 2 * frame);
    const QRect bounds = metrics.boundingRect(QRect(0, 0, widest, 100000), TextFlags(), text);
    const int textWidth = std::min(widest, bounds.width());
    const int textHeight = std::max(metrics.height(), bounds.height());
    FlatHintLayout layout;
    layout.size = QSize(kArrowStrip + textWidth + 2 * frame, textHeight + 2 * frame);
    layout.arrow = QRect(1, 1, kArrowStrip - 1, layout.size.height() - 2);
    layout.text = QRect(kArrowStrip + frame, frame, textWidth, textHeight);
    return layout;
}

void PaintFlatHint(QPainter& painter, const FlatHintLayout& layout, const QString& text,
                   const FlatHintStyle& style) {
    const QRect box(QPoint(0, 0), layout.size);
    painter.fillRect(box, gui::ToQColor(style.background));
    painter.fillRect(layout.arrow, gui::ToQColor(style.border));
    painter.setPen(gui::ToQColor(style.border));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    // A small white triangle in the strip, pointing right at the text.
    const QPoint c = layout.arrow.center();
    const QPoint arrow[3] = {QPoint(c.x() - 2, c.y() - 4), QPoint(c.x() + 2, c.y()),
                             QPoint(c.x() - 2, c.y() + 4)};
    painter.setPen(Qt::NoPen);
    painter.setBrush(gui::ToQColor(style.arrow));
    painter.drawPolygon(arrow, 3);
    painter.setPen(Qt::black);
    painter.setFont(style.font);
    painter.drawText(layout.text, TextFlags(), text);
}

QPoint FlatHintPosition(const QPoint& pointer, const QSize& box, const QRect& screen) {
    QPoint p = pointer + QPoint(0, kBelowPointer);
    if (p.y() + box.height() > screen.bottom() + 1) p.setY(pointer.y() - kAbovePointer - box.height());
    p.setX(std::min(p.x(), screen.right() + 1 - box.width()));
    p.setX(std::max(p.x(), screen.left()));
    p.setY(std::max(p.y(), screen.top()));
    return p;
}

FlatHintWindow::FlatHintWindow(FlatHintStyle style)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), style_(std::move(style)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FlatHintWindow::ShowFor(const QPoint& pointer, const QString& text) {
    text_ = text;
    layout_ = LayOutFlatHint(text, style_);
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(pointer, layout_.size);
    setGeometry(QRect(FlatHintPosition(pointer, layout_.size, area), layout_.size));
    show();
    update();
}

void FlatHintWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFlatHint(painter, layout_, text_, style_);
}

void InstallFlatHint(QWidget* window, const FlatHintStyle& style) {
    if (!window || FlatHintOf(window)) return;
    auto* hint = new FlatHintWindow(style);
    // At once, not later: a host may run no event loop of ours after the window has gone.
    QObject::connect(window, &QObject::destroyed, hint, [hint] { delete hint; });
    window->setProperty(kHintProperty, QVariant::fromValue(static_cast<QObject*>(hint)));
    qApp->installEventFilter(new FlatHintFilter(window, hint));
}

FlatHintWindow* FlatHintOf(QWidget* window) {
    if (!window) return nullptr;
    return static_cast<FlatHintWindow*>(window->property(kHintProperty).value<QObject*>());
}

}  // namespace ui
