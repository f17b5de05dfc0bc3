#pragma once
// A rectangle, with corners rounded by a radius that never exceeds half its
// shorter side.
#include "QuiveraEngine/graphics/ZNRShape.h"

class NS_EXPORT ZNRRectangle : public ZNRShape {
    NS_OBJECT(ZNRRectangle, ZNRShape)
public:
    struct NS_EXPORT Meta : ZNRShape::Meta {
        ns::Class* toolBoxClass() const override { return self(); }
        float displayOrder() const override { return 2.0f; }
    };
    static void describeClass(ns::ClassBuilder<ZNRRectangle>& b);

    float cornerRadius() const { return cornerRadius_; }
    // Negative radii are taken as 0.
    void setCornerRadius(float radius);
    // The radius the outline uses at the current size.
    float effectiveCornerRadius() const;

    void encodeWithCoder(ns::Coder* coder) const override;
    ns::Ref<ns::Object> initWithCoder(ns::Coder* coder) override;
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRRectangle>(*this); }

protected:
    ZNRRectangle() = default;
    using ZNRShape::ZNRShape;
    ZNRRectangle(const ZNRRectangle& other) = default;
    ns::Ref<ns::BezierPath> constructPath() const override;

private:
    float cornerRadius_ = 0;
};
