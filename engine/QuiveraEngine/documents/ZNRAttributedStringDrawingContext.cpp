/*
 * Measures attributed text through the text's own size and caps the height on request; one shared
 * instance, made on first use, serves its callers.
 */
#include "QuiveraEngine/documents/ZNRAttributedStringDrawingContext.h"

#include "appkit/AttributedString.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

NS_DEFINE_CLASS(ZNRAttributedStringDrawingContext)

void ZNRAttributedStringDrawingContext::describeClass(ns::ClassBuilder<ZNRAttributedStringDrawingContext>& b) {
    b.method("sizeOfAttributedString:withHeight:", &ZNRAttributedStringDrawingContext::sizeOfAttributedString);
}

ZNRAttributedStringDrawingContext* ZNRAttributedStringDrawingContext::sharedContext() {
    static ns::Ref<ZNRAttributedStringDrawingContext> shared = ns::make<ZNRAttributedStringDrawingContext>();
    return shared.get();
}

ns::Size ZNRAttributedStringDrawingContext::sizeOfAttributedString(ns::AttributedString* text, float height) const {
    // No text or empty text takes no room, whatever the height.
    if (!text || text->length() == 0) return {};
    ns::Size size = text->size();
    // Text 40 high with a limit of 25 answers 25, with 60 it answers 40; the width stays.
    if (height > 0) size.height = std::min(size.height, height);
    return size;
}
