#pragma once
// What the program's windows show, written for the display tests to find
// controls by name instead of by pixel offsets. Only when the environment
// names a file in QUIVERA_PUBLISH_VIEWS (the display tests set it; a user
// never does) does the application, each time its loop is about to wait,
// describe its visible windows and their views into that file (replaced
// whole, and only when the description changed).
//
// One line per entry, fields separated by tabs (tabs and line breaks inside
// a field become spaces); frames are "x y width height" in display pixels
// from the top left of the screen, cut to what the ancestors leave visible:
//
//   window <number> <title> <content frame> <"key" or "-">
//   view <depth> <class> <title> <action> <value> <frame>
//   part <name> <frame>
//
// Windows come front to back, each followed by its views (content view,
// then toolbar, depth first). A view's class is its runtime name
// ("NSButton"); its title a button's title, a pull-down's (its first item)
// or a tab view's chosen tab; its action the control's action selector ("addColumn:");
// its value a control's state: a text field's text, a pop-up's chosen item, a
// button's state ("1" on), a matrix's chosen cell or a segmented control's
// chosen segment, a list's chosen row, a table's chosen rows shown (their
// names, ", " between), a text view's text (its first 2000
// bytes), or what another view answers to
// "accessibilityValue" (a font view's font, an open menu's lit item). A part is a named place inside the view above it: a list's row, a
// table's row that shows (named by the text of its first column that has
// some), a table header's column (by its title, or its identifier where the
// heading is a picture), a segment, a tab, a matrix cell with a title (or, for an image cell, its
// tool tip), a title of the menu bar
// ("MenuBarView") or an item of an open menu ("MenuItemsView", one window
// for each menu open), a scroller's arrows ("Left arrow", "Right arrow", "Up arrow",
// "Down arrow"), or a place a view names itself through "publishedParts"
// (pairs of a name and a frame in the view: a page's table cells and text boxes).
#include "foundation/runtime/Object.h"

#include <string>
#include <vector>

namespace ns {

class Window;

class NS_EXPORT PublishedViews {
public:
    // Writes the description of `windows` (front to back) when the
    // environment asks for it and it changed since the last write.
    static void publishIfAsked(const std::vector<Ref<Window>>& windows);
    // The description of `windows`, front to back.
    static std::string describe(const std::vector<Ref<Window>>& windows);
};

} // namespace ns
