#pragma once
// The layer of the page's grid regions (graphics of the grid type). It may
// show another layer's graphics while the grid is edited.
#include "QuiveraEngine/pages/ZNRLayer.h"

namespace ns {
class Color;
}

class NS_EXPORT ZNRGridLayer : public ZNRLayer {
    NS_OBJECT(ZNRGridLayer, ZNRLayer)
    static void describeClass(ns::ClassBuilder<ZNRGridLayer>& b);

    bool isPermanentLayer() const override { return true; }
    bool acceptsGraphicsOfType(std::string_view graphicType) const override;
    ZNRLayer* displayedLayer() const { return displayedLayer_.get(); }
    void setDisplayedLayer(ZNRLayer* layer) { displayedLayer_ = layer; }
    // The colour the page's grid is drawn in, kept with the page (nil: the
    // grid manager's default). The grid manager records the undo step.
    ns::Color* gridColour() const { return gridColour_.get(); }
    void setGridColour(ns::Color* colour);
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRGridLayer>(*this); }
    NS_CODING_OVERRIDES

    ~ZNRGridLayer() override;

protected:
    ZNRGridLayer();
    ZNRGridLayer(const ZNRGridLayer& other);

private:
    ns::Weak<ZNRLayer> displayedLayer_;
    ns::Ref<ns::Color> gridColour_;
};
