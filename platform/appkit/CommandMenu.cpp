/*
 * Turns rows of commands into menu items, in row order, and hangs submenus under new items; the
 * overload taking rows fills a fresh menu and passes it to the other.
 */
#include "appkit/CommandMenu.h"

#include "appkit/Menu.h"
#include "appkit/MenuItem.h"

namespace ns {

void addCommandItems(Menu* menu, std::initializer_list<CommandRow> rows) {
    for (const CommandRow& row : rows) {
        if (!row.command) {
            menu->addItem(MenuItem::separatorItem().get());
            continue;
        }
        const Command& c = *row.command;
        // A command without an action gets a null selector, and a missing title or key becomes an
        // empty string.
        MenuItem* item = menu->addItemWithTitle(c.title ? c.title : "", c.action ? c.selector() : SEL{},
                                                c.key ? c.key : "");
        // New items have Command as their modifier, so the mask is set just for a key that
        // differs.
        if (c.key && c.modifiers != CommandKeyMask) item->setKeyEquivalentModifierMask(c.modifiers);
        item->setTag(c.tag);
    }
}

Menu* addSubmenu(Menu* menu, const std::string& title, Ref<Menu> submenu) {
    Ref<MenuItem> item = MenuItem::itemWithTitle(title);
    menu->addItem(item.get());
    menu->setSubmenuForItem(submenu.get(), item.get());
    // The pointer does not own the submenu; the item holding it does.
    return submenu.get();
}

Menu* addSubmenu(Menu* menu, const std::string& title, std::initializer_list<CommandRow> rows) {
    Ref<Menu> submenu = Menu::menuWithTitle(title);
    addCommandItems(submenu.get(), rows);
    return addSubmenu(menu, title, submenu);
}

} // namespace ns
