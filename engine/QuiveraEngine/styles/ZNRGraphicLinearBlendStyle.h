#pragma once
// A fill of the path's interior with a colour blend laid at an angle in
// degrees (0 left to right, 90 bottom to top) across the path's bounds.
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QVKBasicApplication/KLTSimpleBlend.h"

class NS_EXPORT ZNRGraphicLinearBlendStyle : public ZNRGraphicStyle {
    NS_OBJECT(ZNRGraphicLinearBlendStyle, ZNRGraphicStyle)
    static void describeClass(ns::ClassBuilder<ZNRGraphicLinearBlendStyle>& b);

    // White to black, left to right, non-zero.
    static ns::Ref<ZNRGraphicLinearBlendStyle> linearBlendStyle();
    // New styles equal to `style` but for one attribute; a nil style starts
    // from the default one, a nil blend keeps the old one.
    static ns::Ref<ZNRGraphicLinearBlendStyle> linearBlendStyleWithStyleBlend(const ZNRGraphicLinearBlendStyle* style,
                                                                              KLTSimpleBlend* blend);
    static ns::Ref<ZNRGraphicLinearBlendStyle> linearBlendStyleWithStyleAngle(const ZNRGraphicLinearBlendStyle* style,
                                                                              float angle);
    static ns::Ref<ZNRGraphicLinearBlendStyle> linearBlendStyleWithStyleWindingRule(
        const ZNRGraphicLinearBlendStyle* style, int windingRule);

    // The colours and positions (of whatever kind the editor gave); the
    // style's angle decides how they lie.
    KLTSimpleBlend* blend() const { return blend_.get(); }
    float angle() const { return angle_; }
    int windingRule() const { return windingRule_; }

    std::string typeDescription() const override;
    bool isFillType() const override { return true; }
    // A non-nil `ink` fills plainly in that colour.
    void drawPath(const ns::BezierPath* path, ns::Object* graphic = nullptr, ns::Color* ink = nullptr) const override;

    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;
    // Keyed: "ZNRBlend", "ZNRAngle", "ZNRWindingRule"; sequential: the same in order.
    NS_CODING_OVERRIDES

protected:
    ZNRGraphicLinearBlendStyle();
    ZNRGraphicLinearBlendStyle(const ZNRGraphicLinearBlendStyle& other)
        : ZNRGraphicStyle(other), blend_(other.blend_), angle_(other.angle_), windingRule_(other.windingRule_) {}
    ns::Ref<ZNRGraphicStyle> duplicate() const override { return ns::make<ZNRGraphicLinearBlendStyle>(*this); }

private:
    static ns::Ref<ZNRGraphicLinearBlendStyle> copyOf(const ZNRGraphicLinearBlendStyle* style);

    ns::Ref<KLTSimpleBlend> blend_;
    // The blend laid out for drawing, made on first use (the style never changes).
    mutable ns::Ref<KLTSimpleBlend> laid_;
    float angle_ = 0;
    int windingRule_ = 0;
};
