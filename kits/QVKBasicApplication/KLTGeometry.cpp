/*
 * Stateless point arithmetic: the degree rotation converts its angle and hands on to the radian
 * one, while the constraint works from its own polar angle. Sums run in double and narrow to float
 * only in the result.
 */
#include "QVKBasicApplication/KLTGeometry.h"

#include <cmath>
#include <numbers>

ns::Point KLTRotatePointAboutBy(ns::Point point, ns::Point center, double radians) {
    double c = std::cos(radians), s = std::sin(radians);
    double dx = point.x - center.x, dy = point.y - center.y;
    return {static_cast<float>(center.x + dx * c - dy * s), static_cast<float>(center.y + dx * s + dy * c)};
}

ns::Point KLTRotatePointAboutByDegrees(ns::Point point, ns::Point center, double degrees) {
    return KLTRotatePointAboutBy(point, center, degrees * std::numbers::pi / 180.0);
}

ns::Point KLTConstrainPointRelativeToPoint(ns::Point point, ns::Point origin) {
    double dx = double(point.x) - origin.x, dy = double(point.y) - origin.y;
    double distance = std::sqrt(dx * dx + dy * dy);
    if (distance <= 0.01) return point;
    constexpr double eighth = std::numbers::pi / 4;
    // Halves round to even, so a direction exactly between two snaps alike every time.
    long k = std::lrint((std::atan2(dy, dx) + std::numbers::pi) / eighth) & 7;
    // k counts eighths of a turn from -pi, and the mask folds 8 onto 0, since both mean straight
    // left. Offset (3, 1): 0.32 + pi is 4.41 eighths, k = 4, angle 0, result offset (3.16, 0).
    double angle = std::fmod(double(k) * eighth, 2 * std::numbers::pi) - std::numbers::pi;
    return {static_cast<float>(origin.x + distance * std::cos(angle)),
            static_cast<float>(origin.y + distance * std::sin(angle))};
}
