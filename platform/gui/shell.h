#pragma once
// Services of the desktop shell that tests replace: opening a target with the "open" verb, the pointer
// position, the warning beep.
#include <QPoint>
#include <QString>
#include <functional>

namespace gui {

enum class ShellOpenResult { Ok, Failed, NoAssociation };

using ShellOpenFunction = std::function<ShellOpenResult(const QString& target)>;
using PointerFunction = std::function<QPoint()>;

// What a link may hand to the desktop: an http, https or mailto URL, as given; a text starting "www."
// without a scheme as https. Empty for anything else: a file: URL, a local path, any other scheme, since
// the desktop would run or open whatever program or file those name.
QString OpenableLink(const QString& target);

// Opens the link with the program the desktop associates with it; a target that OpenableLink refuses is
// not opened (Failed). A replacement set with SetShellOpen gets the link as OpenableLink gives it.
ShellOpenResult ShellOpen(const QString& target);
void SetShellOpen(ShellOpenFunction fn);  // empty: the desktop's own

QPoint PointerPosition();                     // global coordinates
void SetPointerPosition(PointerFunction fn);  // empty: the real pointer

void Beep();

}  // namespace gui
