#pragma once
// A place in a graphic's style list that draws nothing (a style being
// dragged out of the list leaves one behind until the drag ends).
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"

class NS_EXPORT ZNRGraphicNoStyle : public ZNRGraphicStyle {
    NS_OBJECT(ZNRGraphicNoStyle, ZNRGraphicStyle)
    static void describeClass(ns::ClassBuilder<ZNRGraphicNoStyle>& b);

    static ns::Ref<ZNRGraphicNoStyle> noStyle() { return ns::make<ZNRGraphicNoStyle>(); }
    std::string typeDescription() const override;
    void drawSampleInRect(ns::Rect) const override {}

protected:
    ZNRGraphicNoStyle() = default;
    ZNRGraphicNoStyle(const ZNRGraphicNoStyle& other) : ZNRGraphicStyle(other) {}
    ns::Ref<ZNRGraphicStyle> duplicate() const override { return ns::make<ZNRGraphicNoStyle>(*this); }
};
