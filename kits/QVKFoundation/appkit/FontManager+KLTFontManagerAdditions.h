#pragma once
// A description of the font manager's pending change, to name its undo action.
#include "appkit/FontManager.h"

#include <string>

// What the command in progress does: "Font" for the font panel, "Bold",
// "Italic", "Remove Bold", "Bigger", "Smaller", "Heavier", "Lighter". Also
// "descriptionOfChange".
NS_EXPORT std::string KLTFontManagerDescriptionOfChange(const ns::FontManager* manager);
