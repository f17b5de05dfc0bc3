#include "QuiveraEngine/pages/ZNRGridLayer.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRGridLayer)

void ZNRGridLayer::describeClass(ns::ClassBuilder<ZNRGridLayer>& b) {
    b.property("displayedLayer", &ZNRGridLayer::displayedLayer, &ZNRGridLayer::setDisplayedLayer);
}

ZNRGridLayer::ZNRGridLayer() : ZNRLayer("Grid") {}

bool ZNRGridLayer::acceptsGraphicsOfType(std::string_view graphicType) const {
    return graphicType == ZNRGraphicTypeGrid;
}
