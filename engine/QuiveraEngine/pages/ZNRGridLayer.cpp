/*
 * Holds the page's grid graphics together with the colour of the grid. The colour goes into copies
 * and archives, but the layer shown in this one's place belongs to the editing session and goes
 * into neither.
 */
#include "QuiveraEngine/pages/ZNRGridLayer.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"

#include "appkit/Color.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

NS_DEFINE_CLASS(ZNRGridLayer)

void ZNRGridLayer::describeClass(ns::ClassBuilder<ZNRGridLayer>& b) {
    b.property("displayedLayer", &ZNRGridLayer::displayedLayer, &ZNRGridLayer::setDisplayedLayer);
}

ZNRGridLayer::ZNRGridLayer() : ZNRLayer("Grid") {}
// displayedLayer_ is not passed on, so a copy starts out showing no other layer.
ZNRGridLayer::ZNRGridLayer(const ZNRGridLayer& other) : ZNRLayer(other), gridColour_(other.gridColour_) {}
ZNRGridLayer::~ZNRGridLayer() = default;

void ZNRGridLayer::setGridColour(ns::Color* colour) { gridColour_ = colour; }

void ZNRGridLayer::encodeWithCoder(ns::Coder* coder) const {
    ZNRLayer::encodeWithCoder(coder);
    // A layer without its own colour writes no key, and initWithCoder takes the missing key to
    // mean that.
    if (gridColour_) coder->encodeObject(gridColour_.get(), "ZNRGridColour");
}

ns::Ref<ns::Object> ZNRGridLayer::initWithCoder(ns::Coder* coder) {
    ZNRLayer::initWithCoder(coder);
    if (coder->containsValueForKey("ZNRGridColour")) {
        gridColour_ = ns::dynamicCast<ns::Color>(coder->decodeObjectForKey("ZNRGridColour"));
        // A key that is present must hold a colour; falling back to the default here would hide a
        // damaged archive.
        if (!gridColour_) ns::raise(ns::NSInvalidArgumentException, "ZNRGridLayer: the archived grid colour is not a colour");
    }
    return ns::Ref<ns::Object>(this);
}

bool ZNRGridLayer::acceptsGraphicsOfType(std::string_view graphicType) const {
    return graphicType == ZNRGraphicTypeGrid;
}
