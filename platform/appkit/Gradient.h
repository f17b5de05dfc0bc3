#pragma once
// A blend of colours at locations from 0 to 1, drawn as a linear or radial
// cairo pattern. Colours blend in calibrated RGB; colours that cannot be
// converted (patterns) are refused when the blend is made.
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"

#include <functional>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace ns {

class BezierPath;

enum GradientDrawingOptions : unsigned {
    GradientDrawsBeforeStartingLocation = 1,
    GradientDrawsAfterEndingLocation = 2,
};

class NS_EXPORT Gradient : public Object {
    NS_OBJECT(Gradient, Object)
    static void describeClass(ClassBuilder<Gradient>& b);

    // Nil with fewer than two colours (one colour is used at both ends), with
    // locations not matching the colours, or with a colour that has no RGB form.
    static Ref<Gradient> gradientWithStartingColor(Color* start, Color* end);
    static Ref<Gradient> gradientWithColors(const std::vector<Ref<Color>>& colors);
    static Ref<Gradient> gradientWithColorsAtLocations(const std::vector<Ref<Color>>& colors,
                                                      const std::vector<double>& locations);

    int numberOfColorStops() const { return static_cast<int>(stops_.size()); }
    // Raises NSRangeException for an index outside the stops.
    Color* colorAtIndex(int index, double* location = nullptr) const;
    Ref<Color> interpolatedColorAtLocation(double location) const;

    // Linear blends: along the line between two points; across a rectangle or
    // path at an angle in degrees (0 left to right, 90 bottom to top), covering it.
    void drawFromPoint(Point start, Point end, unsigned options) const;
    void drawInRect(Rect rect, float angle) const;
    void drawInBezierPath(const BezierPath* path, float angle) const;
    // Radial blends: between two circles; and from a centre placed relative to
    // a rectangle's or path's middle (-1..1 on each axis) out to its farthest corner.
    void drawFromCenter(Point startCenter, float startRadius, Point endCenter, float endRadius, unsigned options) const;
    void drawInRectRelativeCenterPosition(Rect rect, Point relativeCenter) const;
    void drawInBezierPathRelativeCenterPosition(const BezierPath* path, Point relativeCenter) const;

    // Gradients never change once made.
    Ref<Object> copy() const override { return Ref<Object>(const_cast<Gradient*>(this)); }

private:
    struct Stop {
        Ref<Color> color;
        RGBA rgba;
        double location;
    };
    void addStops(void* cairoPattern) const;
    void drawLinearClipped(Rect bounds, float angle, const std::function<void(cairo_t*)>& clip, const char* what) const;
    // Fills the clip with the pattern (given the stops, padded) and frees it.
    void fillClipped(GraphicsContext* context, const std::function<void(cairo_t*)>& clip, cairo_pattern_t* pattern) const;
    void drawRadialClipped(Rect bounds, Point relativeCenter, const std::function<void(cairo_t*)>& clip,
                           const char* what) const;

    std::vector<Stop> stops_;
};

} // namespace ns
