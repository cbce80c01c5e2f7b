/*
 * Keeps the one find balloon behind a guarded pointer. Showing hides and frees the previous
 * balloon, builds a new message window owned by the bar, lets the provider adjust the text,
 * shortens the text, and places the window above or below the given rectangle.
 */
#include "gridcontrol/find/find_balloon.h"

#include <QCoreApplication>
#include <QPointer>

#include "gridcontrol/popups/message_window.h"

namespace gridcontrol {

namespace {

// The bar owns the balloon; when the bar goes first, the pointer turns null by itself.
QPointer<TI_MessageWindow>& Balloon() {
    static QPointer<TI_MessageWindow> balloon;
    return balloon;
}

}  // namespace

QString FindBalloonText(const QString& text) {
    QString shown =
        text.size() > kFindBalloonMaxText ? text.left(kFindBalloonMaxText) + QStringLiteral("...") : text;
    // For example, 60 characters stay whole but ask for the extra width; 250 become 200 plus
    // "...", and 203 characters also count as wide.
    if (shown.size() > kFindBalloonWideText) shown += QStringLiteral("/ow{50}");
    return shown;
}

void ShowFindBalloon(const QString& text, QWidget* bar, const QRect& rect,
                     const FindBalloonTextProvider& provider, int tailSide) {
    HideFindBalloon();
    auto* balloon = new TI_MessageWindow(nullptr);
    // Reparenting with the balloon's own window flags keeps it a separate window while the bar
    // owns it.
    if (bar) balloon->setParent(bar, balloon->windowFlags());
    Balloon() = balloon;
    QString shownText = text;
    if (provider) provider(balloon, shownText);
    balloon->SetShape(kShapeBalloon);
    balloon->SetText(FindBalloonText(shownText));
    balloon->SetTimerOn(true);
    balloon->SetDisplayTime(kFindBalloonDisplayMs);
    balloon->SetPlacementKind(0);
    const QSize size = balloon->Layout().window;
    // For tail side 1, a rectangle with top 100 and a balloon 40 high gives a top of 64, so the
    // balloon ends at 103. Any other side starts one pixel below the rectangle's bottom.
    const int top = tailSide == 1 ? rect.top() + 4 - size.height() : rect.bottom() + 1;
    balloon->SetBounds(gui::Rect::FromSize(rect.left(), top, size.width(), size.height()));
    balloon->ShowPopup();
}

void HideFindBalloon() {
    if (QCoreApplication::closingDown()) return;
    TI_MessageWindow* balloon = Balloon();
    // The pointer is cleared before the delete, so a nested call finds nothing left to hide.
    Balloon() = nullptr;
    if (!balloon) return;
    try {
        balloon->HidePopup();
        delete balloon;
    } catch (...) {
    }
}

TI_MessageWindow* FindBalloon() {
    return Balloon();
}

}  // namespace gridcontrol
