#pragma once
// Pop-ups whose items are pictures (a choice of arrow heads, of patterns)
// and pop-ups that choose among objects: items with an image and a tag,
// optionally standing for an object, and selection by that object.
#include "appkit/PopUpButtonCell.h"

NS_EXPORT ns::MenuItem* KLTPopUpAddItemWithImageTag(ns::PopUpButtonCell* cell, ns::Image* image, int tag);
NS_EXPORT ns::MenuItem* KLTPopUpAddItemWithImageTagRepresentedObject(ns::PopUpButtonCell* cell, ns::Image* image,
                                                                     int tag, ns::Object* representedObject);
// Selects the first item whose represented object is equal to `object`;
// false, with the selection unchanged, when none is.
NS_EXPORT bool KLTPopUpSelectItemWithRepresentedObject(ns::PopUpButtonCell* cell, ns::Object* object);
// The title of the item whose title is widest in the cell's font; empty without items.
NS_EXPORT std::string KLTPopUpLongestItemTitle(const ns::PopUpButtonCell* cell);
