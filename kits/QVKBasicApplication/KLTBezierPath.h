#pragma once
// The windowing layer's path with the helpers the applications' drawing
// code shares: rounded rectangles with one corner radius, and taking over
// another path's elements and settings.
#include "appkit/BezierPath.h"

class NS_EXPORT KLTBezierPath : public ns::BezierPath {
    NS_OBJECT(KLTBezierPath, ns::BezierPath)
    static void describeClass(ns::ClassBuilder<KLTBezierPath>& b);

    static ns::Ref<KLTBezierPath> bezierPath() { return ns::make<KLTBezierPath>(); }
    static ns::Ref<KLTBezierPath> bezierPathWithRect(ns::Rect rect);
    static ns::Ref<KLTBezierPath> bezierPathWithOvalInRect(ns::Rect rect);
    static ns::Ref<KLTBezierPath> bezierPathWithRoundedRect(ns::Rect rect, float cornerRadius);
    // A new path with `path`'s elements and settings.
    static ns::Ref<KLTBezierPath> bezierPathWithPath(const ns::BezierPath* path);

    // Fill / intersect the current context's clip with a rounded rectangle,
    // or with a rectangle (clipRect, inherited).
    static void fillRoundedRect(ns::Rect rect, float cornerRadius);
    static void clipRoundedRect(ns::Rect rect, float cornerRadius);

    // The width of one device pixel in the current context's user space: the
    // thinnest line it shows (1 without a context).
    static float deviceHairlineWidth();

    // A closed subpath around `rect` whose corners are quarter circles of
    // `cornerRadius`, cut to half the shorter side; 0 or less gives a plain
    // rectangle. Starts at the middle of the bottom edge, counter-clockwise.
    void appendBezierPathWithRoundedRectangle(ns::Rect rect, float cornerRadius);
    // Replaces the receiver's elements and settings (width, cap, join, miter
    // limit, flatness, winding rule, dash) by `path`'s; nil empties it and
    // keeps the settings.
    void configureFromPath(const ns::BezierPath* path);

    ns::Ref<Object> copy() const override;

protected:
    KLTBezierPath() = default;
};
