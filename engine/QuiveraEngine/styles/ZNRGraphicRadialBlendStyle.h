#pragma once
// A fill of the path's interior with a colour blend spreading in circles from
// a centre given in the unit square of the path's bounds ((0, 0) the
// bottom-left corner, (0.5, 0.5) the middle) out to the farthest corner.
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QVKBasicApplication/KLTSimpleBlend.h"

class NS_EXPORT ZNRGraphicRadialBlendStyle : public ZNRGraphicStyle {
    NS_OBJECT(ZNRGraphicRadialBlendStyle, ZNRGraphicStyle)
    static void describeClass(ns::ClassBuilder<ZNRGraphicRadialBlendStyle>& b);

    // White in the middle to black, non-zero.
    static ns::Ref<ZNRGraphicRadialBlendStyle> radialBlendStyle();
    // New styles equal to `style` but for one attribute; a nil style starts
    // from the default one, a nil blend keeps the old one.
    static ns::Ref<ZNRGraphicRadialBlendStyle> radialBlendStyleWithStyleBlend(const ZNRGraphicRadialBlendStyle* style,
                                                                              KLTSimpleBlend* blend);
    static ns::Ref<ZNRGraphicRadialBlendStyle> radialBlendStyleWithStyleCenter(const ZNRGraphicRadialBlendStyle* style,
                                                                               ns::Point center);
    static ns::Ref<ZNRGraphicRadialBlendStyle> radialBlendStyleWithStyleWindingRule(
        const ZNRGraphicRadialBlendStyle* style, int windingRule);

    KLTSimpleBlend* blend() const { return blend_.get(); }
    ns::Point styleCenter() const { return center_; }
    int windingRule() const { return windingRule_; }

    std::string typeDescription() const override;
    bool isFillType() const override { return true; }
    // A non-nil `ink` fills plainly in that colour.
    void drawPath(const ns::BezierPath* path, ns::Object* graphic = nullptr, ns::Color* ink = nullptr) const override;

    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;
    // Keyed: "ZNRBlend", "ZNRCenterX", "ZNRCenterY", "ZNRWindingRule";
    // sequential: the same in order.
    NS_CODING_OVERRIDES

protected:
    ZNRGraphicRadialBlendStyle();
    ZNRGraphicRadialBlendStyle(const ZNRGraphicRadialBlendStyle& other)
        : ZNRGraphicStyle(other), blend_(other.blend_), center_(other.center_), windingRule_(other.windingRule_) {}
    ns::Ref<ZNRGraphicStyle> duplicate() const override { return ns::make<ZNRGraphicRadialBlendStyle>(*this); }

private:
    static ns::Ref<ZNRGraphicRadialBlendStyle> copyOf(const ZNRGraphicRadialBlendStyle* style);

    ns::Ref<KLTSimpleBlend> blend_;
    // The blend laid out for drawing, made on first use (the style never changes).
    mutable ns::Ref<KLTSimpleBlend> laid_;
    ns::Point center_{0.5f, 0.5f};
    int windingRule_ = 0;
};
