#pragma once
// Locks a drag to the 45-degree direction of its first movement while
// Command alone is held: points keep their distance from the origin and
// take the locked direction.
#include "foundation/runtime/Object.h"
#include "foundation/values/Geometry.h"

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT QVMovementConstraint : public ns::Object {
    NS_OBJECT(QVMovementConstraint, ns::Object)
public:
    static void describeClass(ns::ClassBuilder<QVMovementConstraint>& b);
    static ns::Ref<QVMovementConstraint> constraintWithModifierFlags(unsigned flags, ns::Point initialLocation,
                                                                     ns::Point location);

    bool isConstrained() const { return constrained_; }
    // Radians, a multiple of 45 degrees in [-pi, pi).
    double angle() const { return angle_; }
    ns::Point constrainPoint(ns::Point point) const { return constrainPointRelativeToPoint(point, initialLocation_); }
    ns::Point constrainPointRelativeToPoint(ns::Point point, ns::Point origin) const;

protected:
    QVMovementConstraint(unsigned flags, ns::Point initialLocation, ns::Point location);

private:
    ns::Point initialLocation_;
    double angle_ = 0;
    bool constrained_ = false;
};
