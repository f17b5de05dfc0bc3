#pragma once
// Orders fonts for a menu: by display name (plain, case-sensitive), equal
// names by point size.
#include "appkit/Font.h"

#include <string>
#include <vector>

class NS_EXPORT KLTFontCollator : public ns::Object {
    NS_OBJECT(KLTFontCollator, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTFontCollator>& b);

    // Fewer than two fonts come back as given.
    static std::vector<ns::Ref<ns::Font>> orderedFonts(const std::vector<ns::Ref<ns::Font>>& fonts);
    // Raises NSInternalInconsistencyException for a nil font.
    static ns::Ref<KLTFontCollator> withFont(ns::Font* font);
    ns::Font* font() const { return font_.get(); }
    int compare(const KLTFontCollator* other) const;

protected:
    explicit KLTFontCollator(ns::Font* font) : font_(font), displayName_(font->displayName()) {}

private:
    ns::Ref<ns::Font> font_;
    // Worked out once: a sort compares each collator many times.
    std::string displayName_;
};
