/*
 * Builds menu items together with their target and represented object, and uses the represented
 * object as the key for finding them again.
 */
#include "QVKApplication/menus/KLTMenu.h"

#include "appkit/MenuItem.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTMenu)

void KLTMenu::describeClass(ns::ClassBuilder<KLTMenu>& b) {
    NS_METHODS(b, itemWithRepresentedObject, removeItemsFromIndex)
        .method("addItemWithTitle:action:target:representedObject:",
                &KLTMenu::addItemWithTitleActionTargetRepresentedObject);
}

ns::MenuItem* KLTMenu::addItemWithTitleActionTargetRepresentedObject(const std::string& title, ns::SEL action,
                                                                     ns::Object* target,
                                                                     ns::Object* representedObject) {
    ns::MenuItem* item = addItemWithTitle(title, action, "");
    item->setTarget(target);
    item->setRepresentedObject(representedObject);
    return item;
}

ns::MenuItem* KLTMenu::itemWithRepresentedObject(ns::Object* object) const {
    for (const auto& item : items()) {
        ns::Object* represented = item->representedObject();
        // Identity is tested first, so a null `object` finds the first item that represents
        // nothing; `isEqual` is sent only when both sides exist.
        if (represented == object || (represented && object && represented->isEqual(object))) return item.get();
    }
    return nullptr;
}

void KLTMenu::removeItemsFromIndex(long index) {
    // A negative index empties the menu. Removal runs from the end, so earlier items keep their
    // indexes: with five items and index 2, items 4, 3 and 2 go in turn.
    if (index < 0) index = 0;
    while (numberOfItems() > index) removeItemAtIndex(numberOfItems() - 1);
}
