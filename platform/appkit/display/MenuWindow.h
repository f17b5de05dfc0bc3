#pragma once
// A menu shown on the display as a pop-up window: its items in a column,
// the one under the pointer highlighted, tracked in the application's event
// loop until the user chooses an item (pointer released on an enabled item,
// or Return) or leaves the menu (pressed outside, Escape). A press that only
// opened the menu keeps it open for a second click.
#include "foundation/values/Geometry.h"

namespace ns {

class Menu;

// Shows `menu` with its top left at `topLeft` (screen points) and answers the
// index of the chosen item, -1 for none.
NS_EXPORT long TrackMenu(Menu* menu, Point topLeft);

} // namespace ns
