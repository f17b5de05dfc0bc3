#pragma once
// Draws an attributed string in a rectangle the way AttributedString's
// drawInRect does, keeping the laid-out text while the same immutable string
// is drawn at the same size, so a graphic redrawn page after page lays its
// text out once. A mutable string is laid out anew every time.
#include "appkit/AttributedString.h"

#include <memory>

namespace ns {

class TextLayout;

// Draws `layout`, laid out from `text` at the rectangle's size, in the
// rectangle of the current context: logged, clipped and shadowed as
// AttributedString's drawInRect.
NS_EXPORT void drawTextLayoutInRect(const AttributedString* text, const TextLayout& layout, Rect rect);

class NS_EXPORT TextLayoutCache {
public:
    void drawInRect(const AttributedString* text, Rect rect);
    // The size of `text` laid out at `size`'s width, all its lines (what
    // boundingRectWithSize answers with line fragment origins): measuring the
    // text just drawn at that size takes the kept layout instead of a second
    // one. Another text is measured without replacing what is kept.
    Size sizeOfText(const AttributedString* text, Size size) const;

private:
    std::shared_ptr<const TextLayout> layout_;
    const AttributedString* text_ = nullptr; // kept alive by the layout
    Size size_{};
};

} // namespace ns
