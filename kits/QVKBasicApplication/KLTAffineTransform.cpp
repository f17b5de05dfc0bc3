/*
 * Adds turning about a point and the mapping of rectangles and paths to the platform's transform.
 * The mapping methods leave the transform and their arguments unchanged, while the rotation
 * changes the receiver.
 */
#include "QVKBasicApplication/KLTAffineTransform.h"

#include "appkit/BezierPath.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

NS_DEFINE_CLASS(KLTAffineTransform)

void KLTAffineTransform::describeClass(ns::ClassBuilder<KLTAffineTransform>& b) {
    NS_METHODS(b, transform, transformWithTransform)
        .method("rotateByDegrees:aboutPoint:", &KLTAffineTransform::rotateByDegreesAboutPoint)
        NS_MEMBERS(transformRect, transformBezierPath);
}

ns::Ref<KLTAffineTransform> KLTAffineTransform::transformWithTransform(const ns::AffineTransform* other) {
    // A null transform gives a fresh one from the plain factory.
    return other ? ns::make<KLTAffineTransform>(other->transformStruct()) : transform();
}

void KLTAffineTransform::rotateByDegreesAboutPoint(double degrees, ns::Point center) {
    // Each call acts before what is already there, so a point meets these three in reverse.
    // Turning by 90 degrees about (10, 0) takes (15, 0) to (5, 0), then (0, 5), then (10, 5).
    translateXBy(center.x, center.y);
    rotateByDegrees(degrees);
    translateXBy(-center.x, -center.y);
}

ns::Rect KLTAffineTransform::transformRect(ns::Rect rect) const {
    ns::Point corners[4] = {rect.origin,
                            {rect.origin.x + rect.size.width, rect.origin.y},
                            {rect.origin.x, rect.origin.y + rect.size.height},
                            {rect.origin.x + rect.size.width, rect.origin.y + rect.size.height}};
    // The bounds start from a real corner; starting from zero would pull the origin into every
    // result. A 4 by 2 rectangle at the origin, turned by 90 degrees, gives origin (-2, 0) and
    // size 2 by 4.
    ns::Point first = transformPoint(corners[0]);
    float minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
    for (const ns::Point& corner : corners) {
        ns::Point p = transformPoint(corner);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

ns::Ref<ns::BezierPath> KLTAffineTransform::transformBezierPath(const ns::BezierPath* path) const {
    if (!path) return nullptr;
    // The caller's path stays as it was, since only the copy is transformed.
    auto copy = ns::dynamicCast<ns::BezierPath>(path->copy());
    copy->transformUsingAffineTransform(this);
    return copy;
}

ns::Ref<ns::Object> KLTAffineTransform::copy() const { return ns::make<KLTAffineTransform>(transformStruct()); }
