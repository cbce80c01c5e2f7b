/*
 * Hides an edit's caret by giving it a proxy of the application's style whose text-cursor width is
 * zero, and restores the edit's earlier style afterwards. The hidden flag and any style the edit
 * had set on itself live as dynamic properties on the edit, so HideCaret and ShowCaret pair up
 * without any table of their own, and a repeated call of either does nothing. One proxy is shared
 * by every hidden edit, made on first need and parented to the application object.
 */
#include "platform/gui/caret.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QVariant>
#include <QWidget>

namespace gui {

namespace {

constexpr const char* kHiddenProperty = "gui_caretHidden";
constexpr const char* kOwnStyleProperty = "gui_caretOwnStyle";  // a style the edit had of its own

// The application's look with a caret of no width: the edit draws its text and selection as before.
class NoCaretStyle : public QProxyStyle {
  public:
    explicit NoCaretStyle(QStyle* base) : QProxyStyle(base) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth) return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// A QPointer, so that once the application object deletes the shared proxy, the next call makes a
// new one instead of handing out a dangling pointer.
QPointer<NoCaretStyle> noCaret;

QStyle* NoCaret() {
    if (!noCaret) {
        // The base is a new style made from the application style's name, which the proxy then
        // owns.
        noCaret = new NoCaretStyle(QStyleFactory::create(QApplication::style()->name()));
        noCaret->setParent(QCoreApplication::instance());
    }
    return noCaret;
}

}  // namespace

void HideCaret(QWidget& edit) {
    if (CaretHidden(edit)) return;
    edit.setProperty(kHiddenProperty, true);
    // Only a style set on the edit itself (WA_SetStyle) is remembered; otherwise null is stored,
    // and ShowCaret's setStyle(nullptr) returns the edit to the application style.
    QObject* own = edit.testAttribute(Qt::WA_SetStyle) ? edit.style() : nullptr;
    edit.setProperty(kOwnStyleProperty, QVariant::fromValue(QPointer<QObject>(own)));
    edit.setStyle(NoCaret());
    edit.update();
}

void ShowCaret(QWidget& edit) {
    if (!CaretHidden(edit)) return;
    edit.setProperty(kHiddenProperty, false);
    const auto own = edit.property(kOwnStyleProperty).value<QPointer<QObject>>();
    // When the remembered style has been deleted meanwhile, the QPointer is null, and the edit
    // falls back to the application style.
    edit.setStyle(qobject_cast<QStyle*>(own.data()));
    edit.update();
}

bool CaretHidden(const QWidget& edit) {
    return edit.property(kHiddenProperty).toBool();
}

}  // namespace gui
