#pragma once
// The find bar's balloon: one for the whole module, so that a new message replaces the one shown. It is a
// hint window without anchor, owned by the bar that showed it, which hides itself after four seconds.
#include <QRect>
#include <QString>
#include <functional>

class QWidget;

namespace gridcontrol {

class TI_MessageWindow;

inline constexpr int kFindBalloonMaxText = 200;
inline constexpr int kFindBalloonWideText = 50;
inline constexpr int kFindBalloonDisplayMs = 4000;

// Supplies the balloon's text instead of the given one; it receives the balloon (its drawing surface)
// and may change the text. Whatever it needs besides travels in the function itself.
using FindBalloonTextProvider = std::function<void(QWidget* balloon, QString& text)>;

// The text as the balloon shows it: more than 200 characters are cut to 200 and "..." follows; a text
// longer than 50 characters asks for 50 pixels of extra width.
QString FindBalloonText(const QString& text);

// Hides the balloon shown, then shows `text` at `rect` (screen coordinates): below it for tail side 0,
// its bottom 4 pixels below the rectangle's top for tail side 1.
void ShowFindBalloon(const QString& text, QWidget* bar, const QRect& rect,
                     const FindBalloonTextProvider& provider = {}, int tailSide = 0);
// Hides and frees the balloon; does nothing while the application is closing down.
void HideFindBalloon();
// The balloon shown, or null.
TI_MessageWindow* FindBalloon();

}  // namespace gridcontrol
