#pragma once
// Hiding and showing an edit's caret, as the window system's caret calls do: a hidden caret is not
// drawn while the edit keeps the focus and goes on taking keys.
class QWidget;

namespace gui {

void HideCaret(QWidget& edit);
void ShowCaret(QWidget& edit);
bool CaretHidden(const QWidget& edit);

}  // namespace gui
