#pragma once
// Plane geometry the graphics share: turning points about a centre, the
// corners and bounding boxes of rectangles, and polygon hits.
#include "appkit/AffineTransform.h"
#include "foundation/values/Geometry.h"

#include <vector>

// `p` turned counter-clockwise by `degrees` about `center`.
NS_EXPORT ns::Point znrRotatePointAbout(ns::Point p, ns::Point center, double degrees);
// The transform that turns the plane by `degrees` about `center`.
NS_EXPORT ns::AffineTransformStruct znrRotationAbout(ns::Point center, double degrees);
// (minX, minY), (maxX, minY), (maxX, maxY), (minX, maxY).
NS_EXPORT std::vector<ns::Point> znrRectCorners(ns::Rect r);
NS_EXPORT ns::Rect znrBoundingRect(const std::vector<ns::Point>& points);
// Whether two closed polygons overlap: an edge crosses, or one holds the other.
NS_EXPORT bool znrPolygonsIntersect(const std::vector<ns::Point>& a, const std::vector<ns::Point>& b);
NS_EXPORT bool znrPolygonContainsPoint(const std::vector<ns::Point>& polygon, ns::Point p);
NS_EXPORT double znrDistance(ns::Point a, ns::Point b);

// How far from a page's origin a graphic's place may lie: beyond it nothing
// means anything on a page, and two places further apart would make a width
// no float holds, which a saved document could not keep.
inline constexpr float znrFarthestCoordinate = 1e9f;
// `value` within that reach, or `otherwise` for what is not a number.
NS_EXPORT float znrLimitedCoordinate(float value, float otherwise);
// `bounds` within that reach (a size of at most twice it either way);
// a part that is not a number keeps the one of `otherwise`.
NS_EXPORT ns::Rect znrLimitedBounds(ns::Rect bounds, ns::Rect otherwise);
