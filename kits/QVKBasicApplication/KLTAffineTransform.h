#pragma once
// The windowing layer's transform with the operations the drawing code of the
// applications repeats: turning about a point, and mapping rectangles and paths.
#include "appkit/AffineTransform.h"

namespace ns {
class BezierPath;
}

class NS_EXPORT KLTAffineTransform : public ns::AffineTransform {
    NS_OBJECT(KLTAffineTransform, ns::AffineTransform)
    static void describeClass(ns::ClassBuilder<KLTAffineTransform>& b);

    static ns::Ref<KLTAffineTransform> transform() { return ns::make<KLTAffineTransform>(); }
    static ns::Ref<KLTAffineTransform> transformWithTransform(const ns::AffineTransform* other);

    // Rotation about `center` instead of the origin, before what the
    // transform already does (as rotateByDegrees).
    void rotateByDegreesAboutPoint(double degrees, ns::Point center);
    // The smallest rectangle holding the four transformed corners.
    ns::Rect transformRect(ns::Rect rect) const;
    // A transformed copy of `path` (of the path's own class).
    ns::Ref<ns::BezierPath> transformBezierPath(const ns::BezierPath* path) const;

    ns::Ref<Object> copy() const override;

protected:
    KLTAffineTransform() = default;
    explicit KLTAffineTransform(const ns::AffineTransformStruct& m) : AffineTransform(m) {}
};
