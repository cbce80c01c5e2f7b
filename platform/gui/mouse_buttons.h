#pragma once
// The window system's asynchronous state of the right mouse button, as a control asks it before it acts
// on a request that a right click may have caused.
namespace gui {

// Starts watching the mouse buttons (once for the application; later calls do nothing).
void WatchMouseButtons();

// Whether the right button was pressed since the previous question and is no longer held. Input that
// came after the right press (a key, another button) makes it the older event: it no longer counts.
bool RightButtonClickedSinceAsked();

}  // namespace gui
