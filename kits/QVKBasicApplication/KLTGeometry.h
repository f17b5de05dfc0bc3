#pragma once
// Plane geometry shared by the applications' tools and graphics.
#include "foundation/runtime/Export.h"
#include "foundation/values/Geometry.h"

// `point` turned about `center` by `radians` (counter-clockwise for y up).
NS_EXPORT ns::Point KLTRotatePointAboutBy(ns::Point point, ns::Point center, double radians);
// The same by `degrees`.
NS_EXPORT ns::Point KLTRotatePointAboutByDegrees(ns::Point point, ns::Point center, double degrees);
// `point` at its distance from `origin` in the nearest of the eight
// 45-degree directions around it (a Shift-constrained drag); a point within
// 0.01 of the origin is answered unchanged.
NS_EXPORT ns::Point KLTConstrainPointRelativeToPoint(ns::Point point, ns::Point origin);
