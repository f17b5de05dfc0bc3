// How much room text standing for a token's value takes: tables size their
// columns and text boxes their frames from it before any value is known.
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"

#include "QVKBasicApplication/KLTPasteboardTypes.h"

#include "appkit/AttributedString.h"
#include "appkit/MutableAttributedString.h"
#include "foundation/runtime/Class.h"

#include <algorithm>
#include <cmath>
#include <string_view>

ns::Ref<ns::AttributedString> ZNRMergeToken::attributedStringWithMergeTokenInset(ZNRMergeToken* token, bool inset) {
    if (!inset) return attributedStringWithMergeToken(token);
    return attributedStringWithMergeToken(token, ns::metaclassCast<ZNRGraphic>(ZNRGraphic::classObject())->defaultTextAttributes().get());
}

unsigned ZNRMergeToken::widthForWidth(unsigned defaultLength, const std::string& valueClassName) {
    if (defaultLength > 0) return defaultLength;
    // Typical lengths of values shown as text: "12,345.67", "14 Dec 2026 10:30", "Yes".
    const std::string_view name = valueClassName;
    if (name == ZNRValueClassNameNumber) return 8;
    if (name == ZNRValueClassNameDecimalNumber) return 10;
    if (name == ZNRValueClassNameDate) return 17;
    if (name == ZNRValueClassNameBoolean) return 3;
    return 20;
}

namespace {

// The text's own attributes, without the token, for measuring characters in its font.
ns::Ref<ns::MutableDictionary> measuringAttributes(const ns::AttributedString* text) {
    auto attributes = ns::make<ns::MutableDictionary>();
    if (text && text->length() > 0)
        if (ns::Dictionary* first = text->attributesAtIndex(0)) attributes = ns::dynamicCast<ns::MutableDictionary>(first->mutableCopy());
    attributes->removeObjectForKey(KLTMergeTokenAttributeName);
    return attributes;
}

} // namespace

ns::Size ZNRMergeToken::sizeForAttributedString(const ns::AttributedString* text, unsigned maxCharacters,
                                                float widthScaling) {
    auto attributes = measuringAttributes(text);
    // Digits and lower case mixed, as values are: an average, not the widest.
    const ns::Size sample = ns::AttributedString::with("0123456789abcdefghij", attributes.get())->size();
    const float perCharacter = sample.width / 20;
    const float scale = widthScaling > 0 ? widthScaling : 1;
    return {std::ceil(perCharacter * static_cast<float>(std::max(maxCharacters, 1u)) * scale), std::ceil(sample.height)};
}

ns::Size ZNRMergeToken::sizeForAttributedStringMaxWidth(const ns::AttributedString* text, unsigned maxCharacters,
                                                        float maxWidth) {
    ns::Size size = sizeForAttributedString(text, maxCharacters, 1);
    if (maxWidth > 0) size.width = std::min(size.width, maxWidth);
    return size;
}
