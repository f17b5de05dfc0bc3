#pragma once
// Pop-up buttons: items added with their tags.
#include "appkit/PopUpButton.h"

#include <string>

// Adds an item with the title and tag at the end. Also "addItemWithTitle:andTag:".
NS_EXPORT void KLTAddItemWithTitleAndTag(ns::PopUpButton* button, const std::string& title, long tag);
