#pragma once
// The one error hint window of the whole module, shared by all edits: a balloon with the invalid-value
// icon below the edit that failed its exit check. A watcher hides it on the next typed character or a
// change of the active window. The window is held by a guarded pointer and freed later, never from
// inside its own handlers, and it goes with the edit it belongs to.
#include <QString>

class QWidget;

namespace gridcontrol {

class TI_MessageWindow;

namespace error_hint {

// Shows the text for `edit` for `ms` milliseconds; the window is made on first use.
TI_MessageWindow* Show(QWidget* edit, const QString& text, int ms);
// Removes the watcher, hides the window and frees it later.
void Hide();
// The window while one is shown for some edit, else null.
TI_MessageWindow* Current();
// The edit the window is shown for, else null.
QWidget* Owner();

}  // namespace error_hint

}  // namespace gridcontrol
