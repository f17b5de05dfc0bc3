#pragma once
// A fill of the path's interior in one colour, by the non-zero or even-odd
// winding rule (the values of ns::WindingRule).
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "appkit/Color.h"

class NS_EXPORT ZNRGraphicFillStyle : public ZNRGraphicStyle {
    NS_OBJECT(ZNRGraphicFillStyle, ZNRGraphicStyle)
    struct NS_EXPORT Meta : ZNRGraphicStyle::Meta {
        // Light greys that tell neighbouring columns apart.
        ns::Ref<ZNRGraphicStyle> tableColumnOddStyle() const override;
        ns::Ref<ZNRGraphicStyle> tableColumnEvenStyle() const override;
    };
    static void describeClass(ns::ClassBuilder<ZNRGraphicFillStyle>& b);

    // White, non-zero.
    static ns::Ref<ZNRGraphicFillStyle> fillStyle();
    // Nil `ink` gives white.
    static ns::Ref<ZNRGraphicFillStyle> fillStyleWithColor(ns::Color* ink);
    // New styles equal to `style` but for one attribute; a nil style starts
    // from the default one.
    static ns::Ref<ZNRGraphicFillStyle> fillStyleWithStyleInk(const ZNRGraphicFillStyle* style, ns::Color* ink);
    static ns::Ref<ZNRGraphicFillStyle> fillStyleWithStyleWindingRule(const ZNRGraphicFillStyle* style, int windingRule);

    ns::Color* ink() const override { return ink_.get(); }
    ns::Color* color() const { return ink_.get(); }
    int windingRule() const { return windingRule_; }

    std::string typeDescription() const override;
    bool isFillType() const override { return true; }
    ns::Ref<ZNRGraphicStyle> styleWithInk(ns::Color* ink) const override;
    void drawPath(const ns::BezierPath* path, ns::Object* graphic = nullptr, ns::Color* ink = nullptr) const override;

    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;
    // Keyed: "ZNRInk", "ZNRWindingRule"; sequential: the ink, then an int.
    NS_CODING_OVERRIDES

protected:
    ZNRGraphicFillStyle();
    ZNRGraphicFillStyle(const ZNRGraphicFillStyle& other)
        : ZNRGraphicStyle(other), ink_(other.ink_), windingRule_(other.windingRule_) {}
    ns::Ref<ZNRGraphicStyle> duplicate() const override { return ns::make<ZNRGraphicFillStyle>(*this); }

private:
    ns::Ref<ns::Color> ink_;
    int windingRule_ = 0;
};
