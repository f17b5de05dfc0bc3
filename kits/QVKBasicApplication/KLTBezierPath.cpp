/*
 * Builds rounded rectangles and copies whole paths for drawing code. The factories start from an
 * empty path of this class and append to it; filling and clipping make a temporary rounded path
 * and use it on the current context. Copying goes through configureFromPath, so a copy has the
 * drawing settings as well as the elements.
 */
#include "QVKBasicApplication/KLTBezierPath.h"

#include "appkit/GraphicsContext.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(KLTBezierPath)

void KLTBezierPath::describeClass(ns::ClassBuilder<KLTBezierPath>& b) {
    // The platform class's factories would make plain paths; these make ours.
    b NS_MEMBERS(bezierPath, bezierPathWithRect, bezierPathWithOvalInRect)
        .classMethod("bezierPathWithRoundedRect:cornerRadius:", &KLTBezierPath::bezierPathWithRoundedRect)
        .classMethod("fillRoundedRect:cornerRadius:", &KLTBezierPath::fillRoundedRect)
        .classMethod("clipRoundedRect:cornerRadius:", &KLTBezierPath::clipRoundedRect)
        .classMethod("deviceHairlineWidth", &KLTBezierPath::deviceHairlineWidth)
        .method("appendBezierPathWithRoundedRectangle:withRadius:",
                &KLTBezierPath::appendBezierPathWithRoundedRectangle)
        .method("configureFromPath:", &KLTBezierPath::configureFromPath);
}

ns::Ref<KLTBezierPath> KLTBezierPath::bezierPathWithRect(ns::Rect rect) {
    auto path = bezierPath();
    path->appendBezierPathWithRect(rect);
    return path;
}

ns::Ref<KLTBezierPath> KLTBezierPath::bezierPathWithOvalInRect(ns::Rect rect) {
    auto path = bezierPath();
    path->appendBezierPathWithOvalInRect(rect);
    return path;
}

ns::Ref<KLTBezierPath> KLTBezierPath::bezierPathWithRoundedRect(ns::Rect rect, float cornerRadius) {
    auto path = bezierPath();
    path->appendBezierPathWithRoundedRectangle(rect, cornerRadius);
    return path;
}

// A null source gives an empty path with default settings.
ns::Ref<KLTBezierPath> KLTBezierPath::bezierPathWithPath(const ns::BezierPath* source) {
    auto path = bezierPath();
    path->configureFromPath(source);
    return path;
}

void KLTBezierPath::fillRoundedRect(ns::Rect rect, float cornerRadius) {
    bezierPathWithRoundedRect(rect, cornerRadius)->fill();
}

// The clip lasts until the caller restores the graphics state.
void KLTBezierPath::clipRoundedRect(ns::Rect rect, float cornerRadius) {
    bezierPathWithRoundedRect(rect, cornerRadius)->addClip();
}

float KLTBezierPath::deviceHairlineWidth() {
    ns::GraphicsContext* context = ns::GraphicsContext::currentContext();
    if (!context) return 1;
    double dx = 1, dy = 0;
    // Maps a step of one device pixel along x into user space. At a scale of 2 the step is 0.5
    // long, and hypot keeps that length when the context is also rotated and the step has a y
    // part.
    cairo_device_to_user_distance(context->portKeepingState(), &dx, &dy);
    double width = std::hypot(dx, dy);
    // A zero or non-finite length is no usable line width, so 1 stands in.
    return width > 0 && std::isfinite(width) ? static_cast<float>(width) : 1.0f;
}

void KLTBezierPath::appendBezierPathWithRoundedRectangle(ns::Rect rect, float cornerRadius) {
    // Negative sizes are turned into the same area with positive ones: x 30 with width -10 becomes
    // x 20 with width 10. Left negative, they would make the radius below negative and lose the
    // rounding.
    if (rect.size.width < 0) rect = {{rect.origin.x + rect.size.width, rect.origin.y}, {-rect.size.width, rect.size.height}};
    if (rect.size.height < 0) rect = {{rect.origin.x, rect.origin.y + rect.size.height}, {rect.size.width, -rect.size.height}};
    // A 40 by 10 rectangle with radius 8 gets min(8, 20, 5) = 5, so its short sides become half
    // circles. A larger radius would make neighboring arcs overlap.
    float r = std::min({cornerRadius, rect.size.width / 2, rect.size.height / 2});
    if (r <= 0) {
        appendBezierPathWithRect(rect);
        return;
    }
    float minX = rect.origin.x, minY = rect.origin.y;
    float maxX = minX + rect.size.width, maxY = minY + rect.size.height;
    // Starting in the middle of an edge lets all four corners be drawn alike: each call draws the
    // straight part up to its arc, and closePath adds the last half edge. The middle is still a
    // valid start when the radius is half the width.
    moveToPoint({minX + rect.size.width / 2, minY});
    appendBezierPathWithArcFromPoint({maxX, minY}, {maxX, maxY}, r);
    appendBezierPathWithArcFromPoint({maxX, maxY}, {minX, maxY}, r);
    appendBezierPathWithArcFromPoint({minX, maxY}, {minX, minY}, r);
    appendBezierPathWithArcFromPoint({minX, minY}, {maxX, minY}, r);
    closePath();
}

void KLTBezierPath::configureFromPath(const ns::BezierPath* path) {
    // The old elements go before the source is read, so the source must be a different object from
    // the receiver.
    removeAllPoints();
    if (!path) return;
    appendBezierPath(path);
    setLineWidth(path->lineWidth());
    setLineCapStyle(path->lineCapStyle());
    setLineJoinStyle(path->lineJoinStyle());
    setMiterLimit(path->miterLimit());
    setFlatness(path->flatness());
    setWindingRule(path->windingRule());
    setLineDash(path->lineDashPattern(), path->lineDashPhase());
}

// Makes a KLTBezierPath even when called on a subclass that does not override it, so a subclass
// with state of its own needs its own copy.
ns::Ref<ns::Object> KLTBezierPath::copy() const { return bezierPathWithPath(this); }
