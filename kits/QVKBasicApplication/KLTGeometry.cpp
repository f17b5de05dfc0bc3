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
