/*
 * Each function wraps its text in a temporary attributed string for one call and keeps nothing, so
 * drawing the same text twice builds that string twice.
 */
#include "appkit/StringDrawing.h"

#include "appkit/AttributedString.h"

namespace ns {

Size sizeWithAttributes(std::string_view text, const Dictionary* attributes) {
    return AttributedString::with(text, attributes)->size();
}

void drawAtPointWithAttributes(std::string_view text, Point point, const Dictionary* attributes) {
    AttributedString::with(text, attributes)->drawAtPoint(point);
}

void drawInRectWithAttributes(std::string_view text, Rect rect, const Dictionary* attributes) {
    AttributedString::with(text, attributes)->drawInRect(rect);
}

} // namespace ns
