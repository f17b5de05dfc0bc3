/*
 * Keeps an attributed string, its measured size and its layout between calls, so that repeated
 * measuring and drawing can reuse them. Both public calls first go through use(), which compares
 * the text and attributes with the kept ones and drops the results when either differs. Size and
 * layout are then filled in only when asked for.
 */
#include "appkit/StringDrawingCache.h"

#include "appkit/GraphicsContext.h"
#include "appkit/TextLayout.h"
#include "appkit/TextLayoutCache.h"

namespace ns {

StringDrawingCache::StringDrawingCache() = default;
StringDrawingCache::~StringDrawingCache() = default;
// Starts from the default constructor and takes nothing from its argument, so the new cache
// measures and lays out for itself.
StringDrawingCache::StringDrawingCache(const StringDrawingCache&) : StringDrawingCache() {}

StringDrawingCache& StringDrawingCache::operator=(const StringDrawingCache& other) {
    if (this != &other) *this = StringDrawingCache();
    return *this;
}

void StringDrawingCache::use(std::string_view text, const Dictionary* attributes) {
    bool sameAttributes = attributes_.get() == attributes ||
                          (attributes_ && attributes && attributes_->isEqual(attributes));
    // string_ is tested too because a fresh cache already holds empty text and null attributes: a
    // first call with just those would match the key and leave string_ null for the callers, which
    // dereference it.
    if (string_ && text_ == text && sameAttributes) return;
    text_ = std::string(text);
    // A copy, so that a caller changing its dictionary later cannot change what the key says.
    attributes_ = attributes ? dynamicCast<Dictionary>(attributes->copy()) : Ref<Dictionary>();
    string_ = AttributedString::with(text, attributes);
    size_.reset();
    layout_.reset();
}

Size StringDrawingCache::sizeWithAttributes(std::string_view text, const Dictionary* attributes) {
    use(text, attributes);
    if (!size_) size_ = string_->size();
    return *size_;
}

void StringDrawingCache::drawInRectWithAttributes(std::string_view text, Rect rect, const Dictionary* attributes) {
    if (!GraphicsContext::currentContext() || text.empty() || rect.size.width <= 0 || rect.size.height <= 0) return;
    use(text, attributes);
    // Only the size counts, not the origin: a 100 by 20 rectangle moved elsewhere reuses the
    // layout, while 120 by 20 replaces it and keeps the string and its measured size.
    if (!layout_ || layoutSize_ != rect.size) {
        layout_ = std::make_unique<TextLayout>(string_.get(), rect.size.width, rect.size.height);
        layoutSize_ = rect.size;
    }
    drawTextLayoutInRect(string_.get(), *layout_, rect);
}

} // namespace ns
