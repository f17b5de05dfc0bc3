/*
 * Holds the colour behind a page's graphics and carries it through copies and archives. A change
 * made through the setter records its undo step and redraws the page; decoding sets the colour
 * directly and does neither.
 */
#include "QuiveraEngine/pages/ZNRBackgroundLayer.h"

#include "QuiveraEngine/pages/ZNRPage.h"

#include "appkit/Color.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRBackgroundLayer)

using namespace ns;

void ZNRBackgroundLayer::describeClass(ClassBuilder<ZNRBackgroundLayer>& b) {
    b.property("backgroundColor", &ZNRBackgroundLayer::backgroundColor, &ZNRBackgroundLayer::setBackgroundColor);
}

ZNRBackgroundLayer::ZNRBackgroundLayer() : ZNRLayer("Background") {}
ZNRBackgroundLayer::ZNRBackgroundLayer(const ZNRBackgroundLayer& other) : ZNRLayer(other), color_(other.color_) {}
ZNRBackgroundLayer::~ZNRBackgroundLayer() = default;

void ZNRBackgroundLayer::setBackgroundColor(Color* color) {
    // An equal colour in another object counts as no change, so it leaves no empty undo step.
    if (color == color_.get() || (color && color_ && color->isEqual(color_.get()))) return;
    // The step holds a reference to the old colour, which may be null, and runs this setter again,
    // so undoing records the way back.
    recordUndo([this, old = color_] { setBackgroundColor(old.get()); });
    color_ = color;
    if (ZNRPage* owner = page()) owner->setNeedsDisplay();
}

Ref<Object> ZNRBackgroundLayer::copy() const {
    return make<ZNRBackgroundLayer>(*this);
}

void ZNRBackgroundLayer::encodeWithCoder(Coder* coder) const {
    ZNRLayer::encodeWithCoder(coder);
    if (color_) coder->encodeObject(color_.get(), "ZNRBackgroundColor");
}

Ref<Object> ZNRBackgroundLayer::initWithCoder(Coder* coder) {
    ZNRLayer::initWithCoder(coder);
    // An object of another class leaves the layer without a colour.
    color_ = dynamicCast<Color>(coder->decodeObjectForKey("ZNRBackgroundColor"));
    return this;
}
