/*
 * Carries attributed strings over a pasteboard as keyed archives. The two functions choose the
 * pasteboard type and the class and leave archiving, checking and logging to the shared archive
 * helpers; the category makes both reachable as methods of AttributedString.
 */
#include "QVKBasicApplication/AttributedString+KLTPasteboard.h"

#include "QVKBasicApplication/KLTArchivedPasteboardObject.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "appkit/AttributedString.h"
#include "appkit/Pasteboard.h"
#include "foundation/runtime/Category.h"

ns::Ref<ns::AttributedString> KLTAttributedStringFromPasteboard(ns::Pasteboard* pasteboard) {
    return ns::dynamicCast<ns::AttributedString>(KLTArchivedObjectFromPasteboard(
        pasteboard, KLTAttributedStringBinaryEncodingPasteboardType, ns::AttributedString::classObject()));
}

bool KLTAttributedStringWriteToPasteboard(const ns::AttributedString* string, ns::Pasteboard* pasteboard) {
    // The const is cast away to fit the helper's parameter; the helper does no more with the
    // string than archive it.
    return KLTWriteArchivedObjectToPasteboard(const_cast<ns::AttributedString*>(string), pasteboard,
                                              KLTAttributedStringBinaryEncodingPasteboardType);
}

NS_DEFINE_CATEGORY(KLTRegisterAttributedStringPasteboardAdditions) {
    // The zone argument of the reader is the platform's memory zone; there is
    // only one here, so it is ignored.
    ns::Category<ns::AttributedString>()
        .classMethod(
            "KLTAttributedStringBinaryEncodingPasteboardTypeFromPasteboard:zone:",
            +[](ns::Class*, ns::Pasteboard* pasteboard, ns::Object*) {
                // The receiving class is ignored too, so a call on a subclass can still answer a
                // plain attributed string.
                return KLTAttributedStringFromPasteboard(pasteboard);
            })
        .method("writeKLTAttributedStringBinaryEncodingPasteboardTypeToPasteboard:",
                &KLTAttributedStringWriteToPasteboard);
}
