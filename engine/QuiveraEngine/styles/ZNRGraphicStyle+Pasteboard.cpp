/*
 * Packs a graphic's styles and optional shadow into a dictionary, and moves single styles or whole
 * appearances to and from pasteboards as archives. `ZNRReadAppearance` is the one test of what
 * counts as an appearance; writing and reading both pass through it, so a dictionary refused on
 * the way out is also refused on the way in. The category at the end offers the four pasteboard
 * functions as class methods.
 */
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"

#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QVKBasicApplication/KLTArchivedPasteboardObject.h"
#include "appkit/Pasteboard.h"
#include "foundation/runtime/Category.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

NS_DEFINE_STRINGS(QuiveraEngineStylePasteboardType, QuiveraEngineAppearancePasteboardType,
                  ZNRPasteboardStylesKey, ZNRPasteboardShadowKey);

ns::Ref<ns::Dictionary> ZNRMakeAppearance(const std::vector<ns::Ref<ZNRGraphicStyle>>& styles, ZNRSimpleShadow* shadow) {
    auto appearance = ns::make<ns::MutableDictionary>();
    // The array goes in even when there are no styles, because `ZNRReadAppearance` refuses a
    // dictionary without it.
    appearance->setObjectForKey(ns::Array::with(styles).get(), ZNRPasteboardStylesKey);
    if (shadow) appearance->setObjectForKey(shadow, ZNRPasteboardShadowKey);
    return appearance;
}

// Either output may be null, and with both null this is purely a check. An empty style array is
// accepted; one wrong entry refuses the whole appearance.
bool ZNRReadAppearance(const ns::Dictionary* appearance, std::vector<ns::Ref<ZNRGraphicStyle>>* styles,
                       ns::Ref<ZNRSimpleShadow>* shadow) {
    if (!appearance) return false;
    auto* list = ns::dynamicCast<ns::Array>(appearance->objectForKey(ZNRPasteboardStylesKey));
    if (!list) return false;
    // Styles gather in a local vector and the outputs are set only after the shadow has passed
    // too, so a failure leaves the caller's values untouched.
    std::vector<ns::Ref<ZNRGraphicStyle>> found;
    for (const ns::Ref<ns::Object>& entry : *list) {
        auto style = ns::dynamicCast<ZNRGraphicStyle>(entry.get());
        if (!style) return false;
        found.push_back(ns::Ref<ZNRGraphicStyle>(style));
    }
    ns::Object* shadowEntry = appearance->objectForKey(ZNRPasteboardShadowKey);
    if (shadowEntry && !ns::isa<ZNRSimpleShadow>(shadowEntry)) return false;
    if (styles) *styles = std::move(found);
    if (shadow) *shadow = ns::Ref<ZNRSimpleShadow>(ns::dynamicCast<ZNRSimpleShadow>(shadowEntry));
    return true;
}

bool ZNRWriteStyleToPasteboard(ZNRGraphicStyle* style, ns::Pasteboard* pasteboard) {
    return KLTWriteArchivedObjectToPasteboard(style, pasteboard, QuiveraEngineStylePasteboardType);
}

ns::Ref<ZNRGraphicStyle> ZNRStyleFromPasteboard(ns::Pasteboard* pasteboard) {
    return ns::dynamicCast<ZNRGraphicStyle>(
        KLTArchivedObjectFromPasteboard(pasteboard, QuiveraEngineStylePasteboardType, ZNRGraphicStyle::classObject()));
}

bool ZNRWriteAppearanceToPasteboard(ns::Dictionary* appearance, ns::Pasteboard* pasteboard) {
    // Checked before the pasteboard is touched, so a refused dictionary leaves its contents alone.
    if (!ZNRReadAppearance(appearance, nullptr, nullptr)) return false;
    return KLTWriteArchivedObjectToPasteboard(appearance, pasteboard, QuiveraEngineAppearancePasteboardType);
}

ns::Ref<ns::Dictionary> ZNRAppearanceFromPasteboard(ns::Pasteboard* pasteboard) {
    auto appearance = ns::dynamicCast<ns::Dictionary>(
        KLTArchivedObjectFromPasteboard(pasteboard, QuiveraEngineAppearancePasteboardType, ns::Dictionary::classObject()));
    // The archive only promises a dictionary; its entries still need the check, which also turns a
    // null result into nil.
    return ZNRReadAppearance(appearance.get(), nullptr, nullptr) ? appearance : nullptr;
}

// Enters the class operations `writeStyle:toPasteboard:`, `styleFromPasteboard:`,
// `writeAppearance:toPasteboard:` and `appearanceFromPasteboard:` of ZNRGraphicStyle.
NS_DEFINE_CATEGORY(ZNRRegisterStylePasteboardOperations) {
    // The leading `+` turns each captureless lambda into a plain function pointer. The receiving
    // class is ignored, so sending these to a subclass does not narrow the kind of style read.
    ns::Category<ZNRGraphicStyle>()
        .classMethod("writeStyle:toPasteboard:",
                     +[](ns::Class*, ZNRGraphicStyle* style, ns::Pasteboard* pasteboard) {
                         return ZNRWriteStyleToPasteboard(style, pasteboard);
                     })
        .classMethod("styleFromPasteboard:",
                     +[](ns::Class*, ns::Pasteboard* pasteboard) { return ZNRStyleFromPasteboard(pasteboard); })
        .classMethod("writeAppearance:toPasteboard:",
                     +[](ns::Class*, ns::Dictionary* appearance, ns::Pasteboard* pasteboard) {
                         return ZNRWriteAppearanceToPasteboard(appearance, pasteboard);
                     })
        .classMethod("appearanceFromPasteboard:",
                     +[](ns::Class*, ns::Pasteboard* pasteboard) { return ZNRAppearanceFromPasteboard(pasteboard); });
}
