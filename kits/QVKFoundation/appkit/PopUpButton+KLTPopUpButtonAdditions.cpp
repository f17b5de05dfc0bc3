/*
 * Adds a titled item to a pop-up button and tags it, relying on the new item being the last one
 * right after the add.
 */
#include "QVKFoundation/appkit/PopUpButton+KLTPopUpButtonAdditions.h"

#include "appkit/MenuItem.h"
#include "foundation/runtime/Category.h"

void KLTAddItemWithTitleAndTag(ns::PopUpButton* button, const std::string& title, long tag) {
    button->addItemWithTitle(title);
    button->lastItem()->setTag(tag);
}

NS_DEFINE_CATEGORY(KLTRegisterPopUpButtonAdditions) {
    ns::Category<ns::PopUpButton>().method("addItemWithTitle:andTag:", &KLTAddItemWithTitleAndTag);
}
