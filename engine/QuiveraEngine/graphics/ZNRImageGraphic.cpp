#include "QuiveraEngine/graphics/ZNRImageGraphic.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"

#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

NS_DEFINE_CLASS(ZNRImageGraphic)

void ZNRImageGraphic::describeClass(ns::ClassBuilder<ZNRImageGraphic>& b) {
    NS_METHODS(b, imageRect, sizeToFit, graphicWithImageResource)
        .property("imageResource", &ZNRImageGraphic::imageResource, &ZNRImageGraphic::setImageResource)
        .property("imageScaling", &ZNRImageGraphic::imageScaling, &ZNRImageGraphic::setImageScaling);
}

std::string ZNRImageGraphic::Meta::graphicName() const { return QuiveraEngineLocalizedString("Image", "Image"); }

ns::Ref<ZNRImageGraphic> ZNRImageGraphic::graphicWithImageResource(ZNRImageResource* resource) {
    auto graphic = ns::make<ZNRImageGraphic>();
    graphic->setImageResource(resource);
    graphic->sizeToFit();
    return graphic;
}

void ZNRImageGraphic::setImageResource(ZNRImageResource* resource) {
    if (resource == resource_.get()) return;
    ns::Ref<ZNRImageResource> old = resource_;
    registerUndo([this, old] { setImageResource(old.get()); });
    resource_ = ns::Ref<ZNRImageResource>(resource);
}

void ZNRImageGraphic::setImageScaling(int scaling) {
    if (scaling < ZNRImageScaleProportionally || scaling > ZNRImageScaleNone)
        ns::raise(ns::NSInvalidArgumentException, "setImageScaling: %@ is no scaling", scaling);
    if (scaling == scaling_) return;
    const int old = scaling_;
    registerUndo([this, old] { setImageScaling(old); });
    scaling_ = scaling;
}

ns::Rect ZNRImageGraphic::imageRect() const {
    const ns::Rect box = bounds();
    const ns::Size size = resource_ ? resource_->originalImageSize() : ns::Size{};
    if (scaling_ == ZNRImageScaleToFit || size.width <= 0 || size.height <= 0) return box;
    ns::Size shown = size;
    if (scaling_ == ZNRImageScaleProportionally) {
        const float scale = std::min(box.size.width / size.width, box.size.height / size.height);
        shown = {size.width * scale, size.height * scale};
    }
    // Centred in the bounds.
    return {{box.origin.x + (box.size.width - shown.width) / 2, box.origin.y + (box.size.height - shown.height) / 2}, shown};
}

void ZNRImageGraphic::sizeToFit() {
    if (!resource_ || !resource_->image()) return;
    const ns::Size size = resource_->originalImageSize();
    const ns::Rect box = bounds();
    const float top = box.origin.y + box.size.height;
    setBounds({{box.origin.x, top - size.height}, size});
}

void ZNRImageGraphic::drawContents() const {
    if (resource_ && resource_->image()) {
        ns::GraphicsContext::saveGraphicsState();
        bezierPath()->addClip();
        resource_->drawInRect(imageRect());
        ns::GraphicsContext::restoreGraphicsState();
    }
    ZNRRectangle::drawContents();
}

std::string ZNRImageGraphic::summaryDescription() const {
    return ZNRRectangle::summaryDescription() + (resource_ ? " " + resource_->name() : std::string(" (no image)"));
}

void ZNRImageGraphic::encodeWithCoder(ns::Coder* coder) const {
    ZNRRectangle::encodeWithCoder(coder);
    if (resource_) coder->encodeObject(resource_.get(), "ZNRImageResource");
    coder->encodeInt(scaling_, "ZNRImageScaling");
}

ns::Ref<ns::Object> ZNRImageGraphic::initWithCoder(ns::Coder* coder) {
    ZNRRectangle::initWithCoder(coder);
    if (coder->containsValueForKey("ZNRImageResource")) {
        resource_ = ns::dynamicCast<ZNRImageResource>(coder->decodeObjectForKey("ZNRImageResource"));
        if (!resource_) ns::raise(ns::NSInvalidArgumentException, "%@: the archived resource is not an image resource", isa()->name());
    }
    scaling_ = coder->decodeIntForKey("ZNRImageScaling");
    if (scaling_ < ZNRImageScaleProportionally || scaling_ > ZNRImageScaleNone)
        ns::raise(ns::NSInvalidArgumentException, "%@: %@ is no scaling", isa()->name(), scaling_);
    return ns::Ref<ns::Object>(this);
}
