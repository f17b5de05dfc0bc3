#pragma once
// A shape that points one of eight ways: its outline is an arrow in its
// bounds, aimed at the edge or corner its orientation names, and its text
// sits in the bounds as in any shape. Each shape allows a subset of the
// directions (its class's by default), and keeps to it.
#include "QuiveraEngine/graphics/ZNRShape.h"

// The directions, as codes that archives and inspectors share.
enum ZNRShapeOrientation : int {
    ZNRShapeOrientationRight = 0,
    ZNRShapeOrientationBottom = 1,
    ZNRShapeOrientationLeft = 2,
    ZNRShapeOrientationTop = 3,
    ZNRShapeOrientationBottomRight = 4,
    ZNRShapeOrientationBottomLeft = 5,
    ZNRShapeOrientationTopLeft = 6,
    ZNRShapeOrientationTopRight = 7,
};
inline constexpr int ZNRShapeOrientationCount = 8;
// Masks of allowed directions: bit n allows code n.
inline constexpr unsigned ZNRShapeOrientationSidesMask = 0x0F;
inline constexpr unsigned ZNRShapeOrientationAllMask = 0xFF;

class NS_EXPORT ZNROrientatedShape : public ZNRShape {
    NS_OBJECT(ZNROrientatedShape, ZNRShape)
public:
    struct NS_EXPORT Meta : ZNRShape::Meta {
        // What a new shape of the class allows.
        virtual unsigned defaultAllowedOrientations() const { return ZNRShapeOrientationAllMask; }
        std::string graphicName() const override;
    };
    static void describeClass(ns::ClassBuilder<ZNROrientatedShape>& b);

    int orientation() const;
    // One undo step; NSInvalidArgumentException for a code the shape does not allow.
    void setOrientation(int orientation);
    bool allowsOrientation(int orientation) const;
    unsigned numberOfAllowedOrientations() const;
    unsigned allowedOrientations() const;
    // One undo step. NSInvalidArgumentException for an empty mask or bits
    // beyond the eight directions; a shape pointing a way no longer allowed
    // turns to the lowest allowed code.
    void setAllowedOrientations(unsigned mask);
    // The unit step towards the direction's edge or corner (y up).
    static ns::Point directionOfOrientation(int orientation);

    std::string summaryDescription() const override;
    NS_CODING_OVERRIDES
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNROrientatedShape>(*this); }

protected:
    ZNROrientatedShape() = default;
    ZNROrientatedShape(const ZNROrientatedShape& other);
    ns::Ref<ns::BezierPath> constructPath() const override;

private:
    void store(int orientation, unsigned allowed);

    // Until set, a shape allows its class's directions and points the
    // first of them (the class is known only once the shape is made).
    int orientation_ = -1;
    unsigned allowed_ = 0;
};
