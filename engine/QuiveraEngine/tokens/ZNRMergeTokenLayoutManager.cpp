#include "QuiveraEngine/tokens/ZNRMergeTokenLayoutManager.h"

#include "QVKBasicApplication/KLTPasteboardTypes.h"

#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/TextStorage.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

NS_DEFINE_CLASS(ZNRMergeTokenLayoutManager)

void ZNRMergeTokenLayoutManager::describeClass(ns::ClassBuilder<ZNRMergeTokenLayoutManager>& b) {
    NS_METHODS(b, drawMergeTokenBackgroundInRect, drawMergeTokenAppearanceInRect, mergeTokenBackgroundColor,
               mergeTokenOutlineColor)
        .classMethod("drawMergeTokenOutlineInRect:width:", &ZNRMergeTokenLayoutManager::drawMergeTokenOutlineInRect)
        NS_PROPERTIES((backgroundLayoutEnabled, setBackgroundLayoutEnabled),
                      (usesScreenFonts, setUsesScreenFonts));
}

ns::Color* ZNRMergeTokenLayoutManager::mergeTokenBackgroundColor() {
    static ns::Ref<ns::Color> color = ns::Color::colorWithCalibratedRed(0.80, 0.87, 1.0, 1.0);
    return color.get();
}

ns::Color* ZNRMergeTokenLayoutManager::mergeTokenOutlineColor() {
    static ns::Ref<ns::Color> color = ns::Color::colorWithCalibratedRed(0.33, 0.47, 0.85, 1.0);
    return color.get();
}

namespace {

// Rounded like a lozenge, but never more than the box can take.
float cornerRadius(ns::Rect rect) {
    return std::max(0.0f, std::min({3.0f, rect.size.width / 2, rect.size.height / 2}));
}

// The token look's shapes, added to a path; nothing for a box too small to show them.
void appendMergeTokenBackground(ns::BezierPath* path, ns::Rect rect) {
    if (rect.size.width <= 0 || rect.size.height <= 0) return;
    float radius = cornerRadius(rect);
    path->appendBezierPathWithRoundedRect(rect, radius, radius);
}

void appendMergeTokenOutline(ns::BezierPath* path, ns::Rect rect, float width) {
    if (width <= 0 || rect.size.width <= width || rect.size.height <= width) return;
    // Inside the rectangle: a box drawn in an image's bounds keeps its whole outline.
    ns::Rect inner = ns::InsetRect(rect, width / 2, width / 2);
    float radius = cornerRadius(inner);
    path->appendBezierPathWithRoundedRect(inner, radius, radius);
}

void fillMergeTokenBackgrounds(ns::BezierPath* path) {
    if (path->isEmpty()) return;
    ZNRMergeTokenLayoutManager::mergeTokenBackgroundColor()->setFill();
    path->fill();
}

void strokeMergeTokenOutlines(ns::BezierPath* path, float width) {
    if (path->isEmpty()) return;
    ZNRMergeTokenLayoutManager::mergeTokenOutlineColor()->setStroke();
    path->setLineWidth(width);
    path->stroke();
}

// A path of many token boxes: where two boxes touch, each is still filled whole.
ns::Ref<ns::BezierPath> mergeTokenPath() {
    ns::Ref<ns::BezierPath> path = ns::BezierPath::bezierPath();
    path->setWindingRule(ns::NonZeroWindingRule);
    return path;
}

} // namespace

void ZNRMergeTokenLayoutManager::drawMergeTokenBackgroundInRect(ns::Rect rect) {
    ns::Ref<ns::BezierPath> path = mergeTokenPath();
    appendMergeTokenBackground(path.get(), rect);
    fillMergeTokenBackgrounds(path.get());
}

void ZNRMergeTokenLayoutManager::drawMergeTokenOutlineInRect(ns::Rect rect, float width) {
    ns::Ref<ns::BezierPath> path = mergeTokenPath();
    appendMergeTokenOutline(path.get(), rect, width);
    strokeMergeTokenOutlines(path.get(), width);
}

void ZNRMergeTokenLayoutManager::drawMergeTokenAppearanceInRect(ns::Rect rect) {
    drawMergeTokenBackgroundInRect(rect);
    drawMergeTokenOutlineInRect(rect, 1.0f);
}

void ZNRMergeTokenLayoutManager::drawBackgroundForGlyphRange(ns::Range range, ns::Point origin) const {
    ns::LayoutManager::drawBackgroundForGlyphRange(range, origin);
    ns::TextStorage* storage = textStorage();
    if (!ns::GraphicsContext::currentContext() || !storage || textContainers().empty()) return;
    range = glyphRangeForCharacterRange(range);
    if (range.length == 0) return;
    ns::TextContainer* container = textContainers().front().get();
    // Only the lines drawn: a long text is laid out no further than it is shown.
    std::vector<ns::Range> lines = lineGlyphRangesInRange(range);
    // All the tokens' boxes are filled at once and then outlined at once: one
    // fill and one stroke for the whole text rather than two per token.
    ns::Ref<ns::BezierPath> backgrounds = mergeTokenPath();
    ns::Ref<ns::BezierPath> outlines = mergeTokenPath();
    // A token's characters are the neighbours carrying the same token, whatever
    // other attributes split them into runs.
    std::size_t at = range.location, end = ns::MaxRange(range);
    while (at < end) {
        ns::Range effective{0, 0};
        ns::Object* token = storage->attributeAtIndex(KLTMergeTokenAttributeName, at, &effective);
        std::size_t tokenEnd = std::max<std::size_t>(ns::MaxRange(effective), at + 1);
        if (!token) {
            at = tokenEnd;
            continue;
        }
        // Run by run: a run holds the token throughout.
        ns::Range next{0, 0};
        while (tokenEnd < storage->length() &&
               storage->attributeAtIndex(KLTMergeTokenAttributeName, tokenEnd, &next) == token)
            tokenEnd = std::max<std::size_t>(ns::MaxRange(next), tokenEnd + 1);
        std::size_t start = effective.location;
        while (start > 0 && storage->attributeAtIndex(KLTMergeTokenAttributeName, start - 1, &next) == token)
            start = std::min<std::size_t>(next.location, start - 1);
        ns::Range whole{static_cast<unsigned>(start), static_cast<unsigned>(tokenEnd - start)};
        // From the line the token starts on to the one it ends on.
        auto line = std::upper_bound(lines.begin(), lines.end(), whole.location,
                                     [](std::size_t index, ns::Range l) { return index < l.location; });
        if (line != lines.begin()) --line;
        for (; line != lines.end() && line->location < ns::MaxRange(whole); ++line) {
            ns::Range part = ns::IntersectionRange(whole, *line);
            if (part.length == 0) continue;
            ns::Rect box = ns::OffsetRect(boundingRectForGlyphRange(part, container), origin.x, origin.y);
            appendMergeTokenBackground(backgrounds.get(), box);
            appendMergeTokenOutline(outlines.get(), box, 1.0f);
        }
        at = tokenEnd;
    }
    fillMergeTokenBackgrounds(backgrounds.get());
    strokeMergeTokenOutlines(outlines.get(), 1.0f);
}
