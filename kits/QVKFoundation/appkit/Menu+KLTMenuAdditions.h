#pragma once
// Menus: the item that opens a submenu, found by title.
#include "appkit/Menu.h"

#include <string>

// The first item titled `title` that has a submenu, or nil. Also
// "submenuItemWithTitle:".
NS_EXPORT ns::MenuItem* KLTSubmenuItemWithTitle(const ns::Menu* menu, const std::string& title);
