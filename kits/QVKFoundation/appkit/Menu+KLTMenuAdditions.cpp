/*
 * Searches a menu's own items from the first on, without descending into submenus; a plain item
 * with the same title is passed over.
 */
#include "QVKFoundation/appkit/Menu+KLTMenuAdditions.h"

#include "appkit/MenuItem.h"
#include "foundation/runtime/Category.h"

ns::MenuItem* KLTSubmenuItemWithTitle(const ns::Menu* menu, const std::string& title) {
    for (long i = 0; i < menu->numberOfItems(); ++i) {
        ns::MenuItem* item = menu->itemAtIndex(i);
        if (item->hasSubmenu() && item->title() == title) return item;
    }
    return nullptr;
}

NS_DEFINE_CATEGORY(KLTRegisterMenuAdditions) {
    ns::Category<ns::Menu>().method("submenuItemWithTitle:", &KLTSubmenuItemWithTitle);
}
