/*
 * Provides the plane geometry behind rotation, bounding boxes, limits on stored places and polygon
 * hits. Point rotation goes through the same matrix that drawing uses, so hits and pictures agree.
 * The polygon test looks for meeting edges first and only then for one polygon inside the other.
 */
#include "QuiveraEngine/graphics/ZNRGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ns::AffineTransformStruct znrRotationAbout(ns::Point center, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    // Turning (2, 1) by 90 degrees about (1, 1) has c = 0 and s = 1, a shift of (2, 0), and gives
    // (1, 2).
    const double c = std::cos(radians), s = std::sin(radians);
    // Translate the centre to the origin, turn, translate back.
    return {c, s, -s, c, center.x - c * center.x + s * center.y, center.y - s * center.x - c * center.y};
}

ns::Point znrRotatePointAbout(ns::Point p, ns::Point center, double degrees) {
    const ns::AffineTransformStruct m = znrRotationAbout(center, degrees);
    return {static_cast<float>(m.m11 * p.x + m.m21 * p.y + m.tX), static_cast<float>(m.m12 * p.x + m.m22 * p.y + m.tY)};
}

std::vector<ns::Point> znrRectCorners(ns::Rect r) {
    const float minX = r.origin.x, minY = r.origin.y;
    const float maxX = minX + r.size.width, maxY = minY + r.size.height;
    return {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
}

ns::Rect znrBoundingRect(const std::vector<ns::Point>& points) {
    if (points.empty()) return {};
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const auto& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

double znrDistance(ns::Point a, ns::Point b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

float znrLimitedCoordinate(float value, float otherwise) {
    // Tested first because clamp would let a NaN through; an infinity is clamped to the limit.
    if (std::isnan(value)) return otherwise;
    return std::clamp(value, -znrFarthestCoordinate, znrFarthestCoordinate);
}

ns::Rect znrLimitedBounds(ns::Rect bounds, ns::Rect otherwise) {
    // Sizes may be negative and reach twice as far, the distance between two places at opposite
    // limits.
    auto size = [](float value, float otherwise) {
        if (std::isnan(value)) return otherwise;
        return std::clamp(value, -2 * znrFarthestCoordinate, 2 * znrFarthestCoordinate);
    };
    return {{znrLimitedCoordinate(bounds.origin.x, otherwise.origin.x),
             znrLimitedCoordinate(bounds.origin.y, otherwise.origin.y)},
            {size(bounds.size.width, otherwise.size.width), size(bounds.size.height, otherwise.size.height)}};
}

bool znrPolygonContainsPoint(const std::vector<ns::Point>& polygon, ns::Point p) {
    bool inside = false;
    // For an empty polygon j wraps round, but the loop never runs and the answer is false.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const ns::Point a = polygon[i], b = polygon[j];
        // Counts edges crossed by a ray towards greater x. The uneven comparison counts a shared
        // corner once and skips level edges, so the division is never by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

namespace {
double cross(ns::Point o, ns::Point a, ns::Point b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

// Only a box test: it holds for a point already known to lie on the line through a and b.
bool onSegment(ns::Point a, ns::Point b, ns::Point p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool segmentsMeet(ns::Point a, ns::Point b, ns::Point c, ns::Point d) {
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    // A zero product means an end lies on the other segment's line, so touching and overlapping
    // edges count as meeting.
    return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) || (d3 == 0 && onSegment(a, b, c)) ||
           (d4 == 0 && onSegment(a, b, d));
}
} // namespace

bool znrPolygonsIntersect(const std::vector<ns::Point>& a, const std::vector<ns::Point>& b) {
    if (a.empty() || b.empty()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            if (segmentsMeet(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
    // With no edges meeting, a polygon lies wholly inside or wholly outside the other, so one
    // corner of each decides.
    return znrPolygonContainsPoint(a, b[0]) || znrPolygonContainsPoint(b, a[0]);
}
