#pragma once
// Measures and draws one plain string with a dictionary of attributes, as
// sizeWithAttributes and drawInRectWithAttributes do, but keeps the laid-out
// text while the string, the attributes (compared by value) and the
// rectangle's size stay the same: a control redrawn unchanged lays its title
// out once, and any change of text, font, colour, style or frame lays it out
// anew.
#include "appkit/AttributedString.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ns {

class TextLayout;

class NS_EXPORT StringDrawingCache {
public:
    StringDrawingCache();
    ~StringDrawingCache();
    // A copy starts empty: the layouts belong to the drawing of one owner.
    StringDrawingCache(const StringDrawingCache&);
    StringDrawingCache& operator=(const StringDrawingCache&);

    Size sizeWithAttributes(std::string_view text, const Dictionary* attributes);
    void drawInRectWithAttributes(std::string_view text, Rect rect, const Dictionary* attributes);

private:
    // Forgets what was kept unless it was laid out from this text and these attributes.
    void use(std::string_view text, const Dictionary* attributes);

    std::string text_;
    Ref<Dictionary> attributes_;
    Ref<AttributedString> string_;
    std::optional<Size> size_;
    std::unique_ptr<TextLayout> layout_;
    Size layoutSize_{};
};

} // namespace ns
