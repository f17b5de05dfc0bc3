/*
 * Picks a direction from two points and the modifiers once, at construction, then turns later
 * points onto it. Without Command alone the object exists but is not constrained and hands points
 * back unchanged. The angle does not change afterwards, so a new direction needs a new object.
 */
#include "QuiveraUI/tools/QVMovementConstraint.h"

#include "QuiveraUI/Support/QVToolEventMasks.h"

#include "appkit/Event.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cmath>
#include <numbers>

NS_DEFINE_CLASS(QVMovementConstraint)

using namespace ns;

void QVMovementConstraint::describeClass(ClassBuilder<QVMovementConstraint>& b) {
    NS_METHODS(b, isConstrained, angle)
        .classMethod("constraintWithModifierFlags:initialLocation:location:",
                     &QVMovementConstraint::constraintWithModifierFlags)
        .method("constrainPoint:", &QVMovementConstraint::constrainPoint)
        .method("constrainPoint:relativeToPoint:", &QVMovementConstraint::constrainPointRelativeToPoint);
}

Ref<QVMovementConstraint> QVMovementConstraint::constraintWithModifierFlags(unsigned flags, Point initialLocation,
                                                                           Point location) {
    return make<QVMovementConstraint>(flags, initialLocation, location);
}

// The mask keeps just the tool modifiers, so Command with another of them does not constrain.
QVMovementConstraint::QVMovementConstraint(unsigned flags, Point initialLocation, Point location)
    : initialLocation_(initialLocation), constrained_((flags & QVToolAllModifierFlags) == CommandKeyMask) {
    if (!constrained_) return;
    constexpr double eighth = std::numbers::pi / 4;
    double theta = std::atan2(double(location.y) - initialLocation.y, double(location.x) - initialLocation.x);
    // Adding pi makes the angle non-negative before rounding to eighths. A movement of (10, 1)
    // gives about 4.13 eighths, rounds to 4 and ends as 0. Straight left gives 8, which fmod turns
    // into 0, so it ends as -pi and not pi.
    angle_ = std::fmod(std::nearbyint((theta + std::numbers::pi) / eighth) * eighth, 2 * std::numbers::pi) -
             std::numbers::pi;
}

Point QVMovementConstraint::constrainPointRelativeToPoint(Point point, Point origin) const {
    if (!constrained_) return point;
    float dx = point.x - origin.x, dy = point.y - origin.y;
    // With the angle 0 and the origin at (0, 0), the point (3, 4) becomes (5, 0).
    float distance = std::sqrt(dx * dx + dy * dy);
    return {float(origin.x + distance * std::cos(angle_)), float(origin.y + distance * std::sin(angle_))};
}
