#pragma once
// A menu shown on the display as a pop-up window: its items in a column,
// the one under the pointer highlighted, tracked in the application's event
// loop until the user chooses an item (pointer released on an enabled item,
// or Return) or leaves the menu (pressed outside, Escape). A press that only
// opened the menu keeps it open for a second click. Right-button releases
// count as left ones, so a context menu chooses by press, drag and release.
#include "foundation/values/Geometry.h"

#include <string>

namespace ns {

class Menu;
class View;
class Window;

// Shows `menu` with its top left at `topLeft` (screen points, moved up when
// the menu would run off the bottom of the screen) and answers the index of
// the chosen item, -1 for none. With an `owner`, the menu closes unchosen
// once the owner is gone, out of its window, or its window closes.
NS_EXPORT long TrackMenu(Menu* menu, Point topLeft, View* owner = nullptr);

// For scripted users: the menu window being tracked now (nil when none), and
// the middle of its item titled `title` in that window's base coordinates
// (false when no such item shows).
NS_EXPORT Window* TrackedMenuWindow();
NS_EXPORT bool TrackedMenuItemPoint(const std::string& title, Point* point);

} // namespace ns
