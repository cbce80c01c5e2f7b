#pragma once
// The inner text rectangle the grid gives a single-line in-place editor, as margins of the edit.
#include <QLineEdit>
#include <QRect>

namespace gridcontrol {

inline void SetLineEditTextRect(QLineEdit& edit, const QRect& text) {
    edit.setTextMargins(text.left(), 0, std::max(0, edit.width() - text.right() - 1), 0);
}

}  // namespace gridcontrol
