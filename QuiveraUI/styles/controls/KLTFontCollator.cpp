/*
 * Sorts fonts by wrapping each one in a collator that holds its display name, sorting the
 * wrappers, then unwrapping them into a new list.
 */
#include "QuiveraUI/styles/controls/KLTFontCollator.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

#include <algorithm>

NS_DEFINE_CLASS(KLTFontCollator)

using namespace ns;

void KLTFontCollator::describeClass(ClassBuilder<KLTFontCollator>& b) {
    NS_METHODS(b, font, compare)
        .classMethod("orderedFonts:", +[](Array* fonts) {
            std::vector<Ref<Font>> list;
            // A null array gives an empty result, and items that are not fonts are dropped.
            if (fonts)
                for (Object* item : *fonts)
                    if (auto* font = dynamicCast<Font>(item)) list.emplace_back(font);
            return Array::with(KLTFontCollator::orderedFonts(list));
        });
}

Ref<KLTFontCollator> KLTFontCollator::withFont(Font* font) {
    if (!font) raise(NSInternalInconsistencyException, "Invalid parameter not satisfying: %s", "font != nil");
    return make<KLTFontCollator>(font);
}

// The name decides first, so "B" comes before "a"; with equal names, 9 points against 12 gives -1.
int KLTFontCollator::compare(const KLTFontCollator* other) const {
    int byName = displayName_.compare(other->displayName_);
    if (byName != 0) return byName < 0 ? -1 : 1;
    float mine = font_->pointSize(), theirs = other->font_->pointSize();
    return mine < theirs ? -1 : mine > theirs ? 1 : 0;
}

std::vector<Ref<Font>> KLTFontCollator::orderedFonts(const std::vector<Ref<Font>>& fonts) {
    // Returns before any wrapping, so a lone null font comes back as it is, while one among
    // several makes withFont raise.
    if (fonts.size() < 2) return fonts;
    std::vector<Ref<KLTFontCollator>> collators;
    collators.reserve(fonts.size());
    for (const Ref<Font>& font : fonts) collators.push_back(withFont(font.get()));
    // Stable, so fonts equal in both name and size keep the order they were given in.
    std::stable_sort(collators.begin(), collators.end(),
                     [](const Ref<KLTFontCollator>& a, const Ref<KLTFontCollator>& b) { return a->compare(b.get()) < 0; });
    std::vector<Ref<Font>> ordered;
    ordered.reserve(fonts.size());
    for (const Ref<KLTFontCollator>& collator : collators) ordered.emplace_back(collator->font());
    return ordered;
}
