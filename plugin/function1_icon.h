#pragma once
// The function window's own icon: a small calculator with a percent key, drawn at the sizes a window
// manager asks for, so that the window is told apart from the host's in the task bar and window lists.
#include <QIcon>

namespace plugin {

QIcon FunctionWindowIcon();

}  // namespace plugin
