// The measuring and drawing operations of AttributedString, apart from its
// storage so that the run table does not depend on pango.
#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Shadow.h"
#include "appkit/TextLayout.h"
#include "appkit/TextLayoutCache.h"

#include <cairo.h>

namespace ns {

namespace {
// Names the font at the first character, for the operation log. The length is tested first because
// attributeAtIndex raises at an index past the end; empty text, or no Font at index 0, gives the
// layout's default font.
std::string fontText(const AttributedString* text) {
    Font* font = text->length() ? ns::dynamicCast<Font>(text->attributeAtIndex(NSFontAttributeName, 0)) : nullptr;
    return (font ? font : TextLayout::defaultFont())->description();
}

// The runs without a shadow, then those of each shadow under it, so that
// a shadow falls only where its runs are.
void paintLayout(GraphicsContext* context, const TextLayout& layout, Point topLeft, const Rect* clip) {
    // One pass over the layout. The clip is set inside the paint callback, so each pass sets it
    // for itself.
    auto paintRuns = [&](const Shadow* shadow) {
        context->paint([&](cairo_t* cr) {
            if (clip) {
                cairo_rectangle(cr, clip->origin.x, clip->origin.y, clip->size.width, clip->size.height);
                cairo_clip(cr);
            }
            layout.draw(cr, topLeft, shadow);
        });
    };
    paintRuns(nullptr);
    for (Shadow* shadow : layout.shadows()) {
        // Saving and restoring around each pass keeps one shadow from reaching the runs of the
        // next, or what the caller draws later.
        context->saveState();
        context->setShadow(ShadowState{shadow->shadowOffset(), shadow->shadowBlurRadius(), shadow->shadowColor()->rgba()});
        paintRuns(shadow);
        context->restoreState();
    }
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
        // With a baseline of 12 and a box from 0 to 16, the origin becomes 12 - 16 = -4: four
        // units lie below the baseline.
        box.origin.y = baseline - (box.origin.y + box.size.height);
    }
    return box;
}

void AttributedString::drawAtPoint(Point point) const {
    GraphicsContext* context = GraphicsContext::currentContext();
    if (!context || text_.empty()) return;
    if (context->logsOperations()) context->logOperation("drawString", {string(), StringFromPoint(point), fontText(this)});
    TextLayout layout(this, 0);
    bool up = TextLayout::userSpacePointsUp(context->portKeepingState());
    // The layout is placed by its top left, so with y up the height is added: a point at y 100 and
    // a text 16 high give a top at 116.
    Point topLeft = up ? Point{point.x, point.y + layout.size().height} : point;
    paintLayout(context, layout, topLeft, nullptr);
}

// Draws a layout the caller has already made for this rectangle; the text itself serves only the
// log entry.
void drawTextLayoutInRect(const AttributedString* text, const TextLayout& layout, Rect rect) {
    GraphicsContext* context = GraphicsContext::currentContext();
    if (!context) return;
    if (context->logsOperations())
        context->logOperation("drawString", {text->string(), StringFromRect(rect), fontText(text)});
    bool up = TextLayout::userSpacePointsUp(context->portKeepingState());
    Point topLeft = up ? Point{rect.origin.x, MaxY(rect)} : rect.origin;
    paintLayout(context, layout, topLeft, &rect);
}

void AttributedString::drawInRect(Rect rect) const {
    // An empty rectangle has to stop here, since a layout width of 0 stands for unbroken lines, as
    // in size().
    if (!GraphicsContext::currentContext() || text_.empty() || rect.size.width <= 0 || rect.size.height <= 0) return;
    drawTextLayoutInRect(this, TextLayout(this, rect.size.width, rect.size.height), rect);
}

} // namespace ns
