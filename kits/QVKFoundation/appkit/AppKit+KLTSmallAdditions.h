#pragma once
// Small additions to the windowing layer's classes: the frame around all
// screens, a description of the font manager's pending change, a control's
// string value from a possibly missing string, and pop-up items with tags.
#include "appkit/Control.h"
#include "appkit/FontManager.h"
#include "appkit/PopUpButton.h"
#include "appkit/Screen.h"

#include <string>

// The union of the frames of every screen. Also "frameForScreens" of the screen class.
NS_EXPORT ns::Rect KLTFrameForScreens();

// What the font manager's command in progress does, to name its undo action:
// "Font" for the font panel, "Bold", "Italic", "Remove Bold", "Bigger",
// "Smaller", "Heavier", "Lighter". Also "descriptionOfChange".
NS_EXPORT std::string KLTFontManagerDescriptionOfChange(const ns::FontManager* manager);

// Sets the control's string value; nil (or no string) shows as empty. Also
// "updateStringValue:".
NS_EXPORT void KLTUpdateStringValue(ns::Control* control, ns::Object* value);

// Adds an item with the title and tag at the end. Also "addItemWithTitle:andTag:".
NS_EXPORT void KLTAddItemWithTitleAndTag(ns::PopUpButton* button, const std::string& title, long tag);

NS_EXPORT void KLTRegisterSmallAppKitAdditions();
