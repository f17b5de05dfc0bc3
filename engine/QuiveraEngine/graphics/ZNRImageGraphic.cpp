/*
 * Draws a picture clipped to the rectangle's path, then the rectangle's own contents over it. The
 * picture comes from the current merge record when the image token yields one, otherwise from the
 * image resource, and imageRectForSize places either of them. The setters for resource, scaling
 * and token return early when nothing changes and register their own reverse before they store the
 * new value.
 */
#include "QuiveraEngine/graphics/ZNRImageGraphic.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/tokens/ZNRMergePhotos.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"

NS_DEFINE_CLASS(ZNRImageGraphic)

void ZNRImageGraphic::describeClass(ns::ClassBuilder<ZNRImageGraphic>& b) {
    NS_METHODS(b, imageRect, sizeToFit, graphicWithImageResource)
        NS_PROPERTIES((imageResource, setImageResource), (imageToken, setImageToken),
                      (imageScaling, setImageScaling));
}

std::string ZNRImageGraphic::Meta::graphicName() const { return QuiveraEngineLocalizedString("Image", "Image"); }

ns::Ref<ZNRImageGraphic> ZNRImageGraphic::graphicWithImageResource(ZNRImageResource* resource) {
    auto graphic = ns::make<ZNRImageGraphic>();
    // The resource must be set first: sizeToFit takes the size from it and does nothing without
    // one.
    graphic->setImageResource(resource);
    graphic->sizeToFit();
    return graphic;
}

void ZNRImageGraphic::setImageResource(ZNRImageResource* resource) {
    if (resource == resource_.get()) return;
    // The undo step holds a strong reference, so the old resource lives as long as the step can
    // bring it back.
    ns::Ref<ZNRImageResource> old = resource_;
    registerUndo([this, old] { setImageResource(old.get()); });
    resource_ = ns::Ref<ZNRImageResource>(resource);
}

void ZNRImageGraphic::setImageScaling(int scaling) {
    // Two comparisons are enough because the scaling values run from 0 to 3 without gaps.
    if (scaling < ZNRImageScaleProportionally || scaling > ZNRImageScaleProportionallyUpOrDown)
        ns::raise(ns::NSInvalidArgumentException, "setImageScaling: %@ is no scaling", scaling);
    if (scaling == scaling_) return;
    const int old = scaling_;
    registerUndo([this, old] { setImageScaling(old); });
    scaling_ = scaling;
}

ns::Rect ZNRImageGraphic::imageRect() const {
    return imageRectForSize(resource_ ? resource_->originalImageSize() : ns::Size{});
}

ns::Rect ZNRImageGraphic::imageRectForSize(ns::Size size) const {
    const ns::Rect box = bounds();
    // A picture without area gets the whole bounds too, which keeps the divisions below from
    // dividing by zero.
    if (scaling_ == ZNRImageScaleToFit || size.width <= 0 || size.height <= 0) return box;
    // With ZNRImageScaleNone this size stands. A picture larger than the bounds then starts
    // outside them, and drawContents clips what spills over.
    ns::Size shown = size;
    if (scaling_ == ZNRImageScaleProportionally || scaling_ == ZNRImageScaleProportionallyUpOrDown) {
        // The smaller ratio makes both sides fit: a 200 x 100 picture in a 100 x 100 box gets
        // min(0.5, 1) = 0.5, so it shows at 100 x 50, 25 above the box's lower edge.
        float scale = std::min(box.size.width / size.width, box.size.height / size.height);
        // Without this cap a 50 x 50 picture in a 100 x 100 box would be doubled; here it stays at
        // 50 x 50.
        if (scaling_ == ZNRImageScaleProportionally) scale = std::min(scale, 1.0f);
        shown = {size.width * scale, size.height * scale};
    }
    // Centred in the bounds.
    return {{box.origin.x + (box.size.width - shown.width) / 2, box.origin.y + (box.size.height - shown.height) / 2}, shown};
}

void ZNRImageGraphic::setImageToken(ZNRMergeToken* token) {
    if (token == imageToken_.get()) return;
    ns::Ref<ZNRMergeToken> old = imageToken_;
    registerUndo([this, old] { setImageToken(old.get()); });
    imageToken_ = token;
}

ns::Ref<ns::Array> ZNRImageGraphic::mergeTokens() const {
    ns::Ref<ns::Array> tokens = ZNRRectangle::mergeTokens();
    // Compares by identity, so a token object the rectangle already lists is not added a second
    // time.
    if (!imageToken_ || tokens->indexOfObjectIdenticalTo(imageToken_.get()) != ns::NotFound) return tokens;
    auto all = ns::dynamicCast<ns::MutableArray>(tokens->mutableCopy());
    all->insertObject(imageToken_.get(), 0);
    return all;
}

bool ZNRImageGraphic::replaceMergeToken(ZNRMergeToken* token, ZNRMergeToken* replacement) {
    // The rectangle's own tokens are replaced first, and its result is kept even when the image
    // token does not match. An equal token counts as a match, not just the same object, and the
    // change goes through setImageToken so that it can be undone.
    bool replaced = ZNRRectangle::replaceMergeToken(token, replacement);
    if (imageToken_ && token && replacement && (imageToken_.get() == token || imageToken_->isEqual(token))) {
        setImageToken(replacement);
        replaced = true;
    }
    return replaced;
}

ns::Ref<ns::Image> ZNRImageGraphic::imageForRecord() const {
    // Without an image token or a current page set there is no record to ask, and the null result
    // makes drawContents fall back to the resource.
    ZNRMergePageSet* pageSet = imageToken_ ? ZNRMergePageSet::currentPageSetForDocument(document()) : nullptr;
    if (!pageSet) return nullptr;
    ns::Ref<ns::Object> value = pageSet->valueForMergeToken(imageToken_.get());
    // The index counts from zero, so page set 0 is passed on as 1.
    return ZNRMergePhotos::imageForValue(value.get(), document(), pageSet->index() + 1);
}

void ZNRImageGraphic::sizeToFit() {
    if (!resource_ || !resource_->hasImage()) return;
    const ns::Size size = resource_->originalImageSize();
    const ns::Rect box = bounds();
    // The top edge is held while the height changes: a box at y = 100 and 50 high has its top at
    // 150, so a picture 80 high moves the origin to 70.
    const float top = box.origin.y + box.size.height;
    setBounds({{box.origin.x, top - size.height}, size});
}

void ZNRImageGraphic::drawContents() const {
    // A record's own picture, else the resource (drawn as vectors when it is a PDF).
    if (ns::Ref<ns::Image> merged = imageForRecord()) {
        // The clip must not outlast the picture, or it would also cut what the rectangle draws
        // afterwards.
        ns::GraphicsContext::saveGraphicsState();
        bezierPath()->addClip();
        merged->drawInRect(imageRectForSize(merged->size()), {}, ns::CompositeSourceOver, 1.0f);
        ns::GraphicsContext::restoreGraphicsState();
    } else if (resource_ && resource_->hasImage()) {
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
    if (imageToken_) coder->encodeObject(imageToken_.get(), "ZNRImageToken");
}

ns::Ref<ns::Object> ZNRImageGraphic::initWithCoder(ns::Coder* coder) {
    ZNRRectangle::initWithCoder(coder);
    // A missing key is fine, as a graphic without a resource writes none. A key with an object of
    // another class raises.
    if (coder->containsValueForKey("ZNRImageResource")) {
        resource_ = ns::dynamicCast<ZNRImageResource>(coder->decodeObjectForKey("ZNRImageResource"));
        if (!resource_) ns::raise(ns::NSInvalidArgumentException, "%@: the archived resource is not an image resource", isa()->name());
    }
    scaling_ = coder->decodeIntForKey("ZNRImageScaling");
    // Decoding stores the value without the setter, which would register an undo step, so the
    // range check is repeated here.
    if (scaling_ < ZNRImageScaleProportionally || scaling_ > ZNRImageScaleProportionallyUpOrDown)
        ns::raise(ns::NSInvalidArgumentException, "%@: %@ is no scaling", isa()->name(), scaling_);
    if (coder->containsValueForKey("ZNRImageToken")) {
        imageToken_ = ns::dynamicCast<ZNRMergeToken>(coder->decodeObjectForKey("ZNRImageToken"));
        if (!imageToken_) ns::raise(ns::NSInvalidArgumentException, "%@: the archived image token is not a merge token", isa()->name());
    }
    return ns::Ref<ns::Object>(this);
}
