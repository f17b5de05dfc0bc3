#pragma once
// The layer of the page's grid regions (graphics of the grid type). It may
// show another layer's graphics while the grid is edited.
#include "QuiveraEngine/pages/ZNRLayer.h"

class NS_EXPORT ZNRGridLayer : public ZNRLayer {
    NS_OBJECT(ZNRGridLayer, ZNRLayer)
    static void describeClass(ns::ClassBuilder<ZNRGridLayer>& b);

    bool isPermanentLayer() const override { return true; }
    bool acceptsGraphicsOfType(std::string_view graphicType) const override;
    ZNRLayer* displayedLayer() const { return displayedLayer_.get(); }
    void setDisplayedLayer(ZNRLayer* layer) { displayedLayer_ = layer; }
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRGridLayer>(*this); }

protected:
    ZNRGridLayer();
    ZNRGridLayer(const ZNRGridLayer& other) : ZNRLayer(other) {}

private:
    ns::Weak<ZNRLayer> displayedLayer_;
};
