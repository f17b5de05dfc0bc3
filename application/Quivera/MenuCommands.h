#pragma once
// The menu bar's menus are built in code from tables of commands.
#include "appkit/Event.h"
#include "foundation/runtime/Object.h"

#include <initializer_list>

namespace ns {
class Menu;
}

// One item: its title (none: a separator), its action (none: an item that
// sends nothing), its key equivalent and that key's modifiers, and its tag.
struct QuiveraMenuCommand {
    const char* title = nullptr;
    const char* action = nullptr;
    const char* key = nullptr;
    unsigned modifiers = ns::CommandKeyMask;
    long tag = 0;
};

// Adds the commands' items at the end of `menu`.
void QuiveraAddMenuCommands(ns::Menu* menu, std::initializer_list<QuiveraMenuCommand> commands);
// Puts `submenu` under a new item titled `title` at the end of `menu`; answers the submenu.
ns::Menu* QuiveraAddSubmenu(ns::Menu* menu, const char* title, ns::Ref<ns::Menu> submenu);
// The same with a new submenu of that title holding the commands.
ns::Menu* QuiveraAddSubmenu(ns::Menu* menu, const char* title,
                            std::initializer_list<QuiveraMenuCommand> commands);
