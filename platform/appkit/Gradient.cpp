/*
 * Makes colour blends and paints them through cairo. The factories all end in
 * gradientWithColorsAtLocations, which checks the colours and leaves a sorted list of at least two
 * stops that the drawing methods hand to a cairo pattern. drawFromPoint and drawFromCenter paint
 * over the context's whole clip, while the rectangle and path methods work out a line or circle
 * from the shape's bounds and go through fillClipped. Drawing needs a current graphics context.
 */
#include "appkit/Gradient.h"

#include "appkit/BezierPath.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ns {

NS_DEFINE_CLASS_NAMED(Gradient, "NSGradient")

namespace {

// Raises when there is no context, so callers use the result unchecked.
GraphicsContext* gradientRequireContext() {
    GraphicsContext* context = GraphicsContext::currentContext();
    if (!context) raise(NSInternalInconsistencyException, "NSGradient: no current graphics context");
    return context;
}

cairo_extend_t extendFor(unsigned options) {
    // Cairo extends both ends or neither; drawing past one end alone is
    // clipped away by the caller.
    return options & (GradientDrawsBeforeStartingLocation | GradientDrawsAfterEndingLocation) ? CAIRO_EXTEND_PAD
                                                                                                : CAIRO_EXTEND_NONE;
}

} // namespace

void Gradient::describeClass(ClassBuilder<Gradient>& b) {
    b.classMethod("gradientWithStartingColor:endingColor:", &Gradient::gradientWithStartingColor)
        .method("interpolatedColorAtLocation:", &Gradient::interpolatedColorAtLocation)
        .method("drawInRect:angle:", &Gradient::drawInRect)
        .method("drawInBezierPath:angle:", &Gradient::drawInBezierPath)
        .method("drawInRect:relativeCenterPosition:", &Gradient::drawInRectRelativeCenterPosition)
        .method("drawInBezierPath:relativeCenterPosition:", &Gradient::drawInBezierPathRelativeCenterPosition)
        .property("numberOfColorStops", &Gradient::numberOfColorStops);
}

Ref<Gradient> Gradient::gradientWithStartingColor(Color* start, Color* end) {
    if (!start || !end) return nullptr;
    return gradientWithColorsAtLocations({Ref<Color>(start), Ref<Color>(end)}, {0.0, 1.0});
}

Ref<Gradient> Gradient::gradientWithColors(const std::vector<Ref<Color>>& colors) {
    std::vector<double> locations;
    // Spreads the colours evenly: three get 0, 0.5 and 1. A single colour is given 0 directly,
    // since the division would be 0 by 0.
    for (std::size_t i = 0; i < colors.size(); ++i)
        locations.push_back(colors.size() == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(colors.size() - 1));
    return gradientWithColorsAtLocations(colors, locations);
}

Ref<Gradient> Gradient::gradientWithColorsAtLocations(const std::vector<Ref<Color>>& colors,
                                                      const std::vector<double>& locations) {
    if (colors.empty() || colors.size() != locations.size()) return nullptr;
    auto gradient = make<Gradient>();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // The converted colour only tests that an RGB form exists; the stop keeps the original
        // colour and its rgba. One nil or unconvertible colour makes the whole result nil.
        Ref<Color> rgb = colors[i] ? colors[i]->colorUsingColorSpaceName(NSCalibratedRGBColorSpace) : nullptr;
        if (!rgb) return nullptr;
        gradient->stops_.push_back({colors[i], colors[i]->rgba(), std::clamp(locations[i], 0.0, 1.0)});
    }
    // A lone colour is repeated at 1, so there are two stops at least, and
    // interpolatedColorAtLocation can use front and back without a check.
    if (gradient->stops_.size() == 1) gradient->stops_.push_back({colors[0], colors[0]->rgba(), 1.0});
    // The sort is stable, so colours given the same location keep the caller's order. Cairo also
    // keeps stops of equal offset in the order added, which makes such a pair a hard edge.
    std::stable_sort(gradient->stops_.begin(), gradient->stops_.end(),
                     [](const Stop& a, const Stop& b) { return a.location < b.location; });
    return gradient;
}

Color* Gradient::colorAtIndex(int index, double* location) const {
    if (index < 0 || index >= numberOfColorStops())
        raise(NSRangeException, "NSGradient: stop %d beyond %d stops", index, numberOfColorStops());
    const Stop& stop = stops_[static_cast<std::size_t>(index)];
    if (location) *location = stop.location;
    return stop.color.get();
}

// Outside the stops the nearest end's colour is used. Otherwise the loop finds the first stop at
// or past the location: with stops at 0, 0.5 and 1, location 0.75 passes over 0.5 and blends the
// last two by (0.75 - 0.5) / 0.5 = 0.5.
Ref<Color> Gradient::interpolatedColorAtLocation(double location) const {
    if (location <= stops_.front().location) return stops_.front().color;
    if (location >= stops_.back().location) return stops_.back().color;
    for (std::size_t i = 1; i < stops_.size(); ++i) {
        const Stop &a = stops_[i - 1], &b = stops_[i];
        if (location > b.location) continue;
        double span = b.location - a.location;
        return a.color->blendedColorWithFraction(span > 0 ? (location - a.location) / span : 1, b.color.get());
    }
    return stops_.back().color;
}

void Gradient::addStops(void* cairoPattern) const {
    auto* pattern = static_cast<cairo_pattern_t*>(cairoPattern);
    for (const Stop& s : stops_)
        cairo_pattern_add_color_stop_rgba(pattern, s.location, s.rgba.red, s.rgba.green, s.rgba.blue, s.rgba.alpha);
}

// No shape bounds this blend: cairo_paint covers the current clip. With no options, whatever lies
// beyond the two ends of the line stays unpainted.
void Gradient::drawFromPoint(Point start, Point end, unsigned options) const {
    GraphicsContext* context = gradientRequireContext();
    if (context->logsOperations())
        context->logOperation("drawLinearGradient", {StringFromPoint(start), StringFromPoint(end), std::to_string(options)});
    context->paint([&](cairo_t* cr) {
        cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
        addStops(pattern);
        cairo_pattern_set_extend(pattern, extendFor(options));
        cairo_set_source(cr, pattern);
        // cairo_set_source holds its own reference to the pattern, so this one can be dropped
        // before painting.
        cairo_pattern_destroy(pattern);
        cairo_paint(cr);
    });
}

void Gradient::drawLinearClipped(Rect bounds, float angle, const std::function<void(cairo_t*)>& clip,
                                 const char* what) const {
    GraphicsContext* context = gradientRequireContext();
    if (context->logsOperations()) context->logOperation(what, {StringFromRect(bounds), numberText(angle)});
    // The line through the middle at the angle, long enough that the blend's
    // ends touch the farthest corners.
    double radians = angle * std::numbers::pi / 180.0, dx = std::cos(radians), dy = std::sin(radians);
    // Half the box's extent along the direction. A box 100 wide and 50 high gives 50 at 0 degrees,
    // 25 at 90 and about 53 at 45, from (70.7 + 35.4) / 2.
    double half = (std::fabs(bounds.size.width * dx) + std::fabs(bounds.size.height * dy)) / 2;
    double cx = MidX(bounds), cy = MidY(bounds);
    fillClipped(context, clip, cairo_pattern_create_linear(cx - dx * half, cy - dy * half, cx + dx * half, cy + dy * half));
}

// Takes over the caller's reference to the pattern. The clip function runs on the port and again
// inside paint, so it must be repeatable: it adds the shape to the path and may set the fill rule.
// The restore undoes the clip and fill rule set on the port.
void Gradient::fillClipped(GraphicsContext* context, const std::function<void(cairo_t*)>& clip,
                           cairo_pattern_t* pattern) const {
    addStops(pattern);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_t* port = context->portKeepingState();
    cairo_save(port);
    // A path left over in the port would otherwise become part of the clip.
    cairo_new_path(port);
    clip(port);
    cairo_clip(port);
    context->paint([&](cairo_t* cr) {
        cairo_set_source(cr, pattern);
        // The shadow's mask context has no clip: paint the shape there instead.
        cairo_new_path(cr);
        clip(cr);
        cairo_fill(cr);
    });
    cairo_restore(port);
    cairo_pattern_destroy(pattern);
}

void Gradient::drawInRect(Rect rect, float angle) const {
    drawLinearClipped(rect, angle, [rect](cairo_t* cr) {
        cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    }, "drawGradientInRect");
}

// The fill rule is set along with the path because both the clip and the fill in fillClipped
// depend on it. A nil path returns before a context is required.
void Gradient::drawInBezierPath(const BezierPath* path, float angle) const {
    if (!path) return;
    cairo_fill_rule_t rule = path->windingRule() == EvenOddWindingRule ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
    drawLinearClipped(path->bounds(), angle, [path, rule](cairo_t* cr) {
        path->appendToCairo(cr);
        cairo_set_fill_rule(cr, rule);
    }, "drawGradientInPath");
}

void Gradient::drawFromCenter(Point startCenter, float startRadius, Point endCenter, float endRadius,
                              unsigned options) const {
    GraphicsContext* context = gradientRequireContext();
    if (context->logsOperations())
        context->logOperation("drawRadialGradient", {StringFromPoint(startCenter), numberText(startRadius), StringFromPoint(endCenter),
                                                     numberText(endRadius), std::to_string(options)});
    context->paint([&](cairo_t* cr) {
        cairo_pattern_t* pattern =
            cairo_pattern_create_radial(startCenter.x, startCenter.y, startRadius, endCenter.x, endCenter.y, endRadius);
        addStops(pattern);
        cairo_pattern_set_extend(pattern, extendFor(options));
        cairo_set_source(cr, pattern);
        cairo_pattern_destroy(pattern);
        cairo_paint(cr);
    });
}

void Gradient::drawRadialClipped(Rect bounds, Point relative, const std::function<void(cairo_t*)>& clip,
                                 const char* what) const {
    GraphicsContext* context = gradientRequireContext();
    if (context->logsOperations()) context->logOperation(what, {StringFromRect(bounds), StringFromPoint(relative)});
    // Clamping keeps the centre within the box. For a box of 200 by 100 at the origin and a
    // relative position of (0.5, 0) the centre is (150, 50), and the farthest corners, on the
    // left, give a radius of about 158.
    double cx = MidX(bounds) + std::clamp(relative.x, -1.f, 1.f) * bounds.size.width / 2;
    double cy = MidY(bounds) + std::clamp(relative.y, -1.f, 1.f) * bounds.size.height / 2;
    double radius = 0;
    for (double x : {MinX(bounds), MaxX(bounds)})
        for (double y : {MinY(bounds), MaxY(bounds)}) radius = std::max(radius, std::hypot(x - cx, y - cy));
    fillClipped(context, clip, cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius));
}

void Gradient::drawInRectRelativeCenterPosition(Rect rect, Point relativeCenter) const {
    drawRadialClipped(rect, relativeCenter, [rect](cairo_t* cr) {
        cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    }, "drawRadialGradientInRect");
}

// The centre and radius come from the path's bounds, not its outline, so a round path may end
// before the last colour is reached.
void Gradient::drawInBezierPathRelativeCenterPosition(const BezierPath* path, Point relativeCenter) const {
    if (!path) return;
    cairo_fill_rule_t rule = path->windingRule() == EvenOddWindingRule ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
    drawRadialClipped(path->bounds(), relativeCenter, [path, rule](cairo_t* cr) {
        path->appendToCairo(cr);
        cairo_set_fill_rule(cr, rule);
    }, "drawRadialGradientInPath");
}

} // namespace ns
