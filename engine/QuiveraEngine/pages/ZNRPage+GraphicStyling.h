#pragma once
// A page's changes to the styles of many graphics at once: an appearance or
// one more style given to each. Every graphic records its own undo step, so
// the caller only names the action (by selector: `makeGraphics:setAppearance:`
// and `makeGraphics:addStyle:`).
#include "QuiveraEngine/pages/ZNRLayer.h"

class ZNRGraphicStyle;
class ZNRPage;
namespace ns {
class Dictionary;
}

// Raises NSInvalidArgumentException, changing nothing, for a dictionary that
// is no appearance.
NS_EXPORT void ZNRPageMakeGraphicsSetAppearance(ZNRPage* page, const ZNRGraphicList& graphics,
                                                ns::Dictionary* appearance);
// Nothing for a nil style.
NS_EXPORT void ZNRPageMakeGraphicsAddStyle(ZNRPage* page, const ZNRGraphicList& graphics, ZNRGraphicStyle* style);
