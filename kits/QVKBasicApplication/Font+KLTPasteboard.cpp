/*
 * Carries fonts over a pasteboard as keyed archives, with the shared helpers doing the work and a
 * category offering both directions as methods of Font.
 */
#include "QVKBasicApplication/Font+KLTPasteboard.h"

#include "QVKBasicApplication/KLTArchivedPasteboardObject.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "appkit/Font.h"
#include "appkit/Pasteboard.h"
#include "foundation/runtime/Category.h"

ns::Ref<ns::Font> KLTFontFromPasteboard(ns::Pasteboard* pasteboard) {
    // The helper has already checked the class, so the cast just narrows the static type.
    return ns::dynamicCast<ns::Font>(
        KLTArchivedObjectFromPasteboard(pasteboard, KLTFontPasteboardType, ns::Font::classObject()));
}

bool KLTFontWriteToPasteboard(const ns::Font* font, ns::Pasteboard* pasteboard) {
    // The const is dropped for the helper's signature; the font is only archived.
    return KLTWriteArchivedObjectToPasteboard(const_cast<ns::Font*>(font), pasteboard, KLTFontPasteboardType);
}

NS_DEFINE_CATEGORY(KLTRegisterFontPasteboardAdditions) {
    ns::Category<ns::Font>()
        .classMethod(
            "fontWithKLTPasteboardTypeFromPasteboard:",
            +[](ns::Class*, ns::Pasteboard* pasteboard) { return KLTFontFromPasteboard(pasteboard); })
        .method("writeKLTPasteboardTypeToPasteboard:", &KLTFontWriteToPasteboard);
}
