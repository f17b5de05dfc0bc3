#pragma once
// A menu shown on the display as a pop-up window: its items in a column,
// each with its key equivalent at the right, the one under the pointer
// highlighted, tracked in the application's event loop until the user chooses
// an item (pointer released on an enabled item, or Return) or leaves the menu
// (pressed outside, Escape). An item with a submenu opens it beside itself
// when the pointer rests on it, on a click, Right arrow or Return; Left arrow
// and Escape close one level. A press that only opened the menu keeps it open
// for a second click. Right-button releases count as left ones, so a context
// menu chooses by press, drag and release.
#include "foundation/values/Geometry.h"

#include <functional>
#include <string>
#include <vector>

namespace ns {

class Menu;
class View;
class Window;

// Shows `menu` with its top left at `topLeft` (screen points, moved up when
// the menu would run off the bottom of the screen) and answers the index of
// the chosen item, -1 for none. With an `owner`, the menu closes unchosen
// once the owner is gone, out of its window, or its window closes.
// Only an item of `menu` itself counts: one chosen in a submenu answers -1.
NS_EXPORT long TrackMenu(Menu* menu, Point topLeft, View* owner = nullptr);

// What tracking a menu and its submenus ended with: the chosen item and the
// menu that holds it (nil when nothing was chosen), or, for a menu opened
// from a menu bar, the bar title the user moved to instead.
struct MenuChoice {
    Menu* menu = nullptr;
    long index = -1;
    long barTitle = -1;
};

// A menu bar's part in tracking one of its menus: which of its titles is
// under a screen point (-1 for none), which title's menu is open, and how
// many titles there are, so the pointer and Left/Right move between menus.
struct MenuBarTitles {
    std::function<long(Point)> titleAt;
    long current = -1;
    long count = 0;
};

// Tracks `menu` and its submenus as TrackMenu does and answers the item
// chosen at any level, which the caller performs.
NS_EXPORT MenuChoice TrackMenuAndSubmenus(Menu* menu, Point topLeft, View* owner = nullptr,
                                          const MenuBarTitles* bar = nullptr);

// For scripted users: the innermost menu window being tracked now (nil when
// none), and the middle of its item titled `title` in that window's base
// coordinates (false when no such item shows).
NS_EXPORT Window* TrackedMenuWindow();
NS_EXPORT bool TrackedMenuItemPoint(const std::string& title, Point* point);

// For the published views (appkit/PublishedViews.h): the title of each item
// a menu window's view shows, with its row in that view's coordinates;
// nothing for any other view.
struct MenuItemRow {
    std::string title;
    Rect row;
};
NS_EXPORT std::vector<MenuItemRow> MenuItemRowsOf(View* view);

} // namespace ns
