#pragma once
// Whether the active window is one of the edit family's popups. The popups never mean to take the
// activation, but a window system may hand it to them when they show; an edit does not count that as
// being left, and its error hint stays.
namespace gridcontrol {

bool ActiveWindowIsPopup();

}  // namespace gridcontrol
