#pragma once
// The bottom layer: the page's background colour (none: the paper shows).
#include "QuiveraEngine/pages/ZNRLayer.h"

namespace ns {
class Color;
}

class NS_EXPORT ZNRBackgroundLayer : public ZNRLayer {
    NS_OBJECT(ZNRBackgroundLayer, ZNRLayer)
    static void describeClass(ns::ClassBuilder<ZNRBackgroundLayer>& b);

    ~ZNRBackgroundLayer() override;

    bool isPermanentLayer() const override { return true; }
    bool acceptsGraphicsOfType(std::string_view) const override { return false; }
    bool canSelectLayer() const override { return false; }
    // The paper colour is part of the page, not a layer one hides.
    bool canDisableDisplay() const override { return false; }
    ns::Color* backgroundColor() const { return color_.get(); }
    void setBackgroundColor(ns::Color* color);

    ns::Ref<ns::Object> copy() const override;
    NS_CODING_OVERRIDES

protected:
    ZNRBackgroundLayer();
    ZNRBackgroundLayer(const ZNRBackgroundLayer& other);

private:
    ns::Ref<ns::Color> color_;
};
