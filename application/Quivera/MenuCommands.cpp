/*
 * Turns tables of QuiveraMenuCommand into menu items, and hangs submenus under titled items. The
 * table form of QuiveraAddSubmenu fills a new menu and then passes it to the form that attaches an
 * existing one.
 */
#include "Quivera/MenuCommands.h"

#include "appkit/Menu.h"
#include "appkit/MenuItem.h"

using namespace ns;

void QuiveraAddMenuCommands(Menu* menu, std::initializer_list<QuiveraMenuCommand> commands) {
    for (const QuiveraMenuCommand& c : commands) {
        // A row without a title is a separator; its other fields are ignored.
        if (!c.title) {
            menu->addItem(MenuItem::separatorItem().get());
            continue;
        }
        MenuItem* item =
            menu->addItemWithTitle(c.title, c.action ? SEL(c.action) : SEL{}, c.key ? c.key : "");
        // The mask is set only when a key exists and its modifiers differ from Command alone, the
        // table's default.
        if (c.key && c.modifiers != CommandKeyMask) item->setKeyEquivalentModifierMask(c.modifiers);
        item->setTag(c.tag);
    }
}

// The result is a plain pointer that owns nothing: it stays valid through the menu item that holds
// the submenu.
Menu* QuiveraAddSubmenu(Menu* menu, const char* title, Ref<Menu> submenu) {
    Ref<MenuItem> item = MenuItem::itemWithTitle(title);
    menu->addItem(item.get());
    menu->setSubmenuForItem(submenu.get(), item.get());
    return submenu.get();
}

Menu* QuiveraAddSubmenu(Menu* menu, const char* title, std::initializer_list<QuiveraMenuCommand> commands) {
    Ref<Menu> submenu = Menu::menuWithTitle(title);
    QuiveraAddMenuCommands(submenu.get(), commands);
    return QuiveraAddSubmenu(menu, title, submenu);
}
