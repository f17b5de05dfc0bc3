#pragma once
// A rectangle, with corners shaped by a radius that never exceeds half its
// shorter side. The radius is either fixed or follows that maximum as the
// rectangle is resized; the corners are rounded, bevelled, inset or notched;
// and its text keeps clear of the corners as much as its text-bounds mode asks.
#include "QuiveraEngine/graphics/ZNRShape.h"

#include <string>
#include <vector>

enum ZNRRectangleCornerType : int {
    ZNRRectangleCornerRounded = 0,
    ZNRRectangleCornerBevelled = 1,
    ZNRRectangleCornerInset = 2,
    ZNRRectangleCornerNotched = 3,
};

enum ZNRRectangleTextBoundsMode : int {
    // The whole bounds.
    ZNRRectangleTextBoundsFull = 0,
    // Clear of the corners' curves: the bounds inset by the part of the radius they take.
    ZNRRectangleTextBoundsClearOfCorners = 1,
    // Within the straight edges: the bounds inset by the radius.
    ZNRRectangleTextBoundsWithinEdges = 2,
};

class NS_EXPORT ZNRRectangle : public ZNRShape {
    NS_OBJECT(ZNRRectangle, ZNRShape)
public:
    struct NS_EXPORT Meta : ZNRShape::Meta {
        ns::Class* toolBoxClass() const override { return self(); }
        float displayOrder() const override { return 2.0f; }
        // The user's words for each corner type and text-bounds mode, by value.
        virtual std::vector<std::string> cornerTypeDescriptions() const;
        virtual std::vector<std::string> textBoundsModeDescriptions() const;
    };
    static void describeClass(ns::ClassBuilder<ZNRRectangle>& b);

    // The radius set last (as set, however large); setting one fixes the
    // radius, ending a maximum radius, in one undo step. Negative radii are taken as 0.
    float cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(float radius);
    // Half the shorter side: the largest radius the outline can take.
    float maximumUsableCornerRadius() const;
    // The radius the outline uses at the current size.
    float usableCornerRadius() const;
    float effectiveCornerRadius() const { return usableCornerRadius(); }
    // Whether the radius follows the maximum as the rectangle is resized.
    bool hasMaxCornerRadius() const { return hasMaxCornerRadius_; }
    void setHasMaxCornerRadius(bool flag = true);
    // A ZNRRectangleCornerType; other values are refused with NSInvalidArgumentException.
    int cornerType() const { return cornerType_; }
    void setCornerType(int type);
    // A ZNRRectangleTextBoundsMode; other values are refused with NSInvalidArgumentException.
    int textBoundsMode() const { return textBoundsMode_; }
    void setTextBoundsMode(int mode);
    ns::Rect textAreaOfBox(ns::Rect box) const override;

    NS_CODING_OVERRIDES
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRRectangle>(*this); }

protected:
    ZNRRectangle() = default;
    using ZNRShape::ZNRShape;
    ZNRRectangle(const ZNRRectangle& other) = default;
    ns::Ref<ns::BezierPath> constructPath() const override;

private:
    // Records one undo step that puts all three back.
    void setRadiusState(float radius, bool hasMax);

    float cornerRadius_ = 0;
    bool hasMaxCornerRadius_ = false;
    int cornerType_ = ZNRRectangleCornerRounded;
    int textBoundsMode_ = ZNRRectangleTextBoundsFull;
};
