/*
 * Builds the outline afresh from the current bounds whenever it is asked for.
 */
#include "QuiveraEngine/graphics/ZNROval.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNROval)

void ZNROval::describeClass(ns::ClassBuilder<ZNROval>&) {}

ns::Ref<ns::BezierPath> ZNROval::constructPath() const { return ns::BezierPath::bezierPathWithOvalInRect(bounds()); }
