/*
 * Keeps one layout, found again by the string's address and the size rather than by content. That
 * works only for strings that cannot change, so mutable ones go around the cache in both methods.
 * sizeOfText may read the layout but never stores one.
 */
#include "appkit/TextLayoutCache.h"

#include "appkit/MutableAttributedString.h"
#include "appkit/TextLayout.h"

namespace ns {

void TextLayoutCache::drawInRect(const AttributedString* text, Rect rect) {
    if (!text || text->length() == 0 || rect.size.width <= 0 || rect.size.height <= 0) return;
    if (ns::isa<MutableAttributedString>(text)) {
        text->drawInRect(rect);
        return;
    }
    if (!layout_ || text_ != text || size_ != rect.size) {
        layout_ = std::make_shared<const TextLayout>(text, rect.size.width, rect.size.height);
        // The new layout holds a reference to the string, so its address cannot pass to another
        // string meanwhile.
        text_ = text;
        size_ = rect.size;
    }
    drawTextLayoutInRect(text, *layout_, rect);
}

Size TextLayoutCache::sizeOfText(const AttributedString* text, Size size) const {
    // Without truncation the height given only bounds the drawing: the lines are the same.
    if (layout_ && text_ == text && size_.width == size.width && text && !ns::isa<MutableAttributedString>(text))
        return layout_->size();
    return TextLayout(text, size.width, size.height).size();
}

} // namespace ns
