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
        text_ = text;
        size_ = rect.size;
    }
    drawTextLayoutInRect(text, *layout_, rect);
}

} // namespace ns
