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
