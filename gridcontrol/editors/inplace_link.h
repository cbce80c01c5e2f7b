#pragma once
// What an in-place editor knows of its grid: the grid sets these when it chooses the editor. Keys go to
// the grid's routing first; the text a changed editor hands back, the edit format of the numeric editor,
// the pick-list's accepted choice (command 10017) and the lookup routine all go through here, so the
// editors need not know which grid they serve.
#include <QChar>
#include <functional>
#include <string>

#include "platform/gui/keys.h"

class QObject;

namespace gridcontrol {

struct InplaceLink {
    // The grid's handling of a key-down in the editor; sets the key to 0 when it consumed it.
    std::function<void(gui::KeyInfo& key)> KeyDown;
    // The grid's key-press event for a typed character; may change it or set it to null.
    std::function<void(QChar& ch)> KeyPress;
    // The display format of the editor's column (the numeric editor's GetEditFormat).
    std::function<std::string()> EditFormat;
    // Command 10017: a choice from the pick-list was accepted.
    std::function<void()> ComboAccepted;
    // The lookup editor's F2 and ellipsis button (sender = the editor).
    std::function<void(QObject* sender)> Lookup;
    std::function<bool()> ReadOnlyMode;
    // The editor's text changed.
    std::function<void()> Changed;
};

}  // namespace gridcontrol
