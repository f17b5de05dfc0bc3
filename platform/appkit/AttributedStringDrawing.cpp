// The measuring and drawing operations of AttributedString, apart from its
// storage so that the run table does not depend on pango.
#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/TextLayout.h"

#include <cairo.h>

namespace ns {

namespace {
std::string fontText(const AttributedString* text) {
    Font* font = text->length() ? ns::dynamicCast<Font>(text->attributeAtIndex(NSFontAttributeName, 0)) : nullptr;
    return (font ? font : TextLayout::defaultFont())->description();
}
} // namespace

Size AttributedString::size() const { return TextLayout(this, 0).size(); }

Rect AttributedString::boundingRectWithSize(Size size, unsigned options) const {
    bool lines = options & StringDrawingUsesLineFragmentOrigin;
    TextLayout layout(this, lines ? size.width : 0, lines ? size.height : 0,
                      (options & StringDrawingTruncatesLastVisibleLine) != 0);
    Rect box{{0, 0}, layout.size()};
    if (options & StringDrawingUsesDeviceMetrics) box = layout.inkRect();
    if (!lines) {
        // Around the first baseline, y up: the part below it is negative.
        float baseline = layout.baseline();
        box.origin.y = baseline - (box.origin.y + box.size.height);
    }
    return box;
}

void AttributedString::drawAtPoint(Point point) const {
    GraphicsContext* context = GraphicsContext::currentContext();
    if (!context || text_.empty()) return;
    if (context->logsOperations()) context->logOperation("drawString", {string(), StringFromPoint(point), fontText(this)});
    TextLayout layout(this, 0);
    bool up = TextLayout::userSpacePointsUp(context->graphicsPort());
    Point topLeft = up ? Point{point.x, point.y + layout.size().height} : point;
    context->paint([&](cairo_t* cr) { layout.draw(cr, topLeft); });
}

void AttributedString::drawInRect(Rect rect) const {
    GraphicsContext* context = GraphicsContext::currentContext();
    if (!context || text_.empty() || rect.size.width <= 0 || rect.size.height <= 0) return;
    if (context->logsOperations()) context->logOperation("drawString", {string(), StringFromRect(rect), fontText(this)});
    TextLayout layout(this, rect.size.width, rect.size.height);
    bool up = TextLayout::userSpacePointsUp(context->graphicsPort());
    Point topLeft = up ? Point{rect.origin.x, MaxY(rect)} : rect.origin;
    context->paint([&](cairo_t* cr) {
        cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        cairo_clip(cr);
        layout.draw(cr, topLeft);
    });
}

} // namespace ns
