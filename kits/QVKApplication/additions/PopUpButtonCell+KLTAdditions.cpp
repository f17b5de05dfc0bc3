/*
 * Adds picture items to a pop-up cell, selects an item by the object it stands for, and finds the
 * widest title. The shorter way of adding an item passes a null object to the longer one, so both
 * set up items alike.
 */
#include "QVKApplication/additions/PopUpButtonCell+KLTAdditions.h"

#include "appkit/Font.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"

ns::MenuItem* KLTPopUpAddItemWithImageTag(ns::PopUpButtonCell* cell, ns::Image* image, int tag) {
    return KLTPopUpAddItemWithImageTagRepresentedObject(cell, image, tag, nullptr);
}

ns::MenuItem* KLTPopUpAddItemWithImageTagRepresentedObject(ns::PopUpButtonCell* cell, ns::Image* image, int tag,
                                                           ns::Object* representedObject) {
    cell->addItemWithTitle("");
    // The item is fetched right after it is added, while it is still the last one; the picture,
    // tag and object are then set on it.
    ns::MenuItem* item = cell->lastItem();
    item->setImage(image);
    item->setTag(tag);
    item->setRepresentedObject(representedObject);
    return item;
}

bool KLTPopUpSelectItemWithRepresentedObject(ns::PopUpButtonCell* cell, ns::Object* object) {
    for (long i = 0; i < cell->numberOfItems(); ++i) {
        ns::Object* represented = cell->itemAtIndex(i)->representedObject();
        // Identity is tested first, so a null `object` selects the first item that has no
        // represented object. isEqual is asked only when both are present.
        if (represented == object || (represented && object && represented->isEqual(object))) {
            cell->selectItemAtIndex(i);
            return true;
        }
    }
    return false;
}

std::string KLTPopUpLongestItemTitle(const ns::PopUpButtonCell* cell) {
    std::string longest;
    // Starting below zero lets even a title of zero width be taken. The strict comparison further
    // down keeps the first of several equally wide titles.
    float widest = -1;
    // The system font stands in when the cell has none, so there is a font to measure with.
    ns::Ref<ns::Font> font = cell->font() ? ns::Ref<ns::Font>(cell->font()) : ns::Font::systemFontOfSize(0);
    for (long i = 0; i < cell->numberOfItems(); ++i) {
        std::string title = cell->itemTitleAtIndex(i);
        float width = font->widthOfString(title);
        if (width > widest) {
            widest = width;
            longest = title;
        }
    }
    return longest;
}

// Enters the operations in the pop-up cell class's table.
NS_DEFINE_CATEGORY(KLTRegisterPopUpButtonCellAdditions) {
    ns::Category<ns::PopUpButtonCell>()
        .method("addItemWithImage:tag:", &KLTPopUpAddItemWithImageTag)
        .method("addItemWithImage:tag:representedObject:", &KLTPopUpAddItemWithImageTagRepresentedObject)
        .method("selectItemWithRepresentedObject:", &KLTPopUpSelectItemWithRepresentedObject)
        .method("longestItemTitle", &KLTPopUpLongestItemTitle);
}
