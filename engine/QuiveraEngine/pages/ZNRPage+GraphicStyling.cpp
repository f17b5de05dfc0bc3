/*
 * Gives an appearance, or one more style, to each graphic of a list, and registers both operations
 * on ZNRPage so they can be called by selector. A selector call passes its array through
 * znrGraphicStylingList and then runs the same free functions that C++ callers use. The page
 * argument goes unused, since the changes are made through each graphic's own methods.
 */
#include "QuiveraEngine/pages/ZNRPage+GraphicStyling.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"

#include "foundation/runtime/Category.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

void ZNRPageMakeGraphicsSetAppearance(ZNRPage*, const ZNRGraphicList& graphics, ns::Dictionary* appearance) {
    // Read once for every graphic: all of them share the same styles, which
    // never change once made.
    std::vector<ns::Ref<ZNRGraphicStyle>> styles;
    ns::Ref<ZNRSimpleShadow> shadow;
    if (!appearance || !ZNRReadAppearance(appearance, &styles, &shadow))
        ns::raise(ns::NSInvalidArgumentException, "makeGraphics:setAppearance: not an appearance");
    for (const auto& graphic : graphics) {
        graphic->setStyles(styles);
        graphic->setShadow(shadow.get());
    }
}

void ZNRPageMakeGraphicsAddStyle(ZNRPage*, const ZNRGraphicList& graphics, ZNRGraphicStyle* style) {
    if (!style) return;
    for (const auto& graphic : graphics) graphic->addStyle(style);
}

namespace {

// A null array gives an empty list, and items that are not a ZNRGraphic are dropped. With an empty
// list makeGraphics:setAppearance: still raises for a bad appearance, because the dictionary is
// read before the loop.
ZNRGraphicList znrGraphicStylingList(ns::Array* graphics) {
    ZNRGraphicList list;
    if (!graphics) return list;
    for (const auto& item : *graphics)
        if (auto* graphic = ns::dynamicCast<ZNRGraphic>(item.get())) list.emplace_back(graphic);
    return list;
}

} // namespace

NS_DEFINE_CATEGORY(ZNRRegisterPageGraphicStyling) {
    ns::Category<ZNRPage>()
        .method(
            "makeGraphics:setAppearance:",
            +[](ZNRPage* page, ns::Array* graphics, ns::Dictionary* appearance) {
                ZNRPageMakeGraphicsSetAppearance(page, znrGraphicStylingList(graphics), appearance);
            })
        .method(
            "makeGraphics:addStyle:", +[](ZNRPage* page, ns::Array* graphics, ZNRGraphicStyle* style) {
                ZNRPageMakeGraphicsAddStyle(page, znrGraphicStylingList(graphics), style);
            });
}
