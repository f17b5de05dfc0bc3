#pragma once
// Text that rides on a poly-curve: its x offset is the proportion (0 to 1)
// of the curve's length at which the text starts, and the curve keeps the
// label's bounds there as it changes.
#include "QuiveraEngine/graphics/ZNRShape.h"

class NS_EXPORT ZNRPolyCurveLabel : public ZNRShape {
    NS_OBJECT(ZNRPolyCurveLabel, ZNRShape)
public:
    static void describeClass(ns::ClassBuilder<ZNRPolyCurveLabel>& b);

    float labelXOffset() const { return xOffset_; }
    // Taken into [0, 1].
    void setLabelXOffset(float offset);
    bool isSelectable() const override { return false; }

    NS_CODING_OVERRIDES
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRPolyCurveLabel>(*this); }

protected:
    friend class ZNRPolyCurve;
    ZNRPolyCurveLabel() = default;
    // The curve places its label without an undo step: the place follows the curve.
    void place(ns::Rect bounds) { storeBounds(bounds); }
    ZNRPolyCurveLabel(const ZNRPolyCurveLabel& other) = default;
    void textDidChange() override;

private:
    float xOffset_ = 0;
};
