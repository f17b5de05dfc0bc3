#pragma once
// The kit's menu class, base of menus that fill themselves (layer menus,
// font lists): adds items that carry a target and a represented object in
// one step, finds items by what they represent, and trims a menu from an index.
#include "appkit/Menu.h"

class NS_EXPORT KLTMenu : public ns::Menu {
    NS_OBJECT(KLTMenu, ns::Menu)
    static void describeClass(ns::ClassBuilder<KLTMenu>& b);

    ns::MenuItem* addItemWithTitleActionTargetRepresentedObject(const std::string& title, ns::SEL action,
                                                                ns::Object* target, ns::Object* representedObject);
    // The first item whose represented object is equal to `object`, or nil.
    ns::MenuItem* itemWithRepresentedObject(ns::Object* object) const;
    // Removes the items at `index` and after it.
    void removeItemsFromIndex(long index);

protected:
    KLTMenu() = default;
    explicit KLTMenu(std::string title) : Menu(std::move(title)) {}
};
