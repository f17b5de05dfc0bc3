#pragma once
// The layer that shows the page's margins. It holds no graphics.
#include "QuiveraEngine/pages/ZNRLayer.h"

class NS_EXPORT ZNRMarginLayer : public ZNRLayer {
    NS_OBJECT(ZNRMarginLayer, ZNRLayer)

    bool isPermanentLayer() const override { return true; }
    bool acceptsGraphicsOfType(std::string_view) const override { return false; }
    bool canSelectLayer() const override { return false; }
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRMarginLayer>(*this); }

protected:
    ZNRMarginLayer();
    ZNRMarginLayer(const ZNRMarginLayer& other) = default;
};
