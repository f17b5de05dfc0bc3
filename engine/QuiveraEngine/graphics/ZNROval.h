/*
 * Adds an elliptical outline to ZNRShape and names itself as its tool box class.
 */
#pragma once
// An ellipse inscribed in its bounds.
#include "QuiveraEngine/graphics/ZNRShape.h"

class NS_EXPORT ZNROval : public ZNRShape {
    NS_OBJECT(ZNROval, ZNRShape)
public:
    struct NS_EXPORT Meta : ZNRShape::Meta {
        ns::Class* toolBoxClass() const override { return self(); }
        float displayOrder() const override { return 3.0f; }
    };
    static void describeClass(ns::ClassBuilder<ZNROval>& b);
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNROval>(*this); }

protected:
    ZNROval() = default;
    // The default copy is enough, as the oval adds no fields to ZNRShape.
    ZNROval(const ZNROval& other) = default;
    ns::Ref<ns::BezierPath> constructPath() const override;
};
