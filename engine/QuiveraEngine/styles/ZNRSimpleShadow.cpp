/*
 * Makes, applies, compares and archives a shadow value. The factories start from the default
 * shadow or a copy of an existing one and fill in fields before handing the result out; decoding
 * fills the same fields from an archive. Equality and the description call through ink_ without a
 * nil check, so a change here has to keep ink_ set.
 */
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"

#include "QuiveraEngine/styles/ZNRStyleCoding.h"
#include "appkit/Color.h"
#include "appkit/Shadow.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cmath>

NS_DEFINE_CLASS(ZNRSimpleShadow)

void ZNRSimpleShadow::describeClass(ns::ClassBuilder<ZNRSimpleShadow>& b) {
    NS_METHODS(b, shadow, shadowOffset, shadowBlurRadius, ink, shadowWithInk, set, shadowBoundsForRect)
        .classMethod("shadowWithOffset:blurRadius:ink:", &ZNRSimpleShadow::shadowWithOffsetBlurRadiusInk);
}

static ns::Ref<ns::Color> defaultInk() { return ns::Color::colorWithCalibratedWhite(0, 0.5); }

ZNRSimpleShadow::ZNRSimpleShadow() : ink_(defaultInk()) {}

ns::Ref<ZNRSimpleShadow> ZNRSimpleShadow::shadow() { return ns::make<ZNRSimpleShadow>(); }

ns::Ref<ZNRSimpleShadow> ZNRSimpleShadow::shadowWithOffsetBlurRadiusInk(ns::Size offset, float blurRadius, ns::Color* ink) {
    auto result = shadow();
    result->offset_ = offset;
    // NaN fails this comparison too, so it becomes 0 along with the negatives.
    result->blurRadius_ = blurRadius > 0 ? blurRadius : 0;
    if (ink) result->ink_ = ns::Ref<ns::Color>(ink);
    return result;
}

ns::Ref<ZNRSimpleShadow> ZNRSimpleShadow::shadowWithInk(ns::Color* ink) const {
    auto result = ns::make<ZNRSimpleShadow>(*this);
    if (ink) result->ink_ = ns::Ref<ns::Color>(ink);
    return result;
}

void ZNRSimpleShadow::set() const {
    auto shadow = ns::make<ns::Shadow>();
    shadow->setShadowOffset(offset_);
    shadow->setShadowBlurRadius(blurRadius_);
    shadow->setShadowColor(ink_.get());
    shadow->set();
}

ns::Rect ZNRSimpleShadow::shadowBoundsForRect(ns::Rect rect) const {
    // The negative inset grows the offset rect by the blur on each side: with the default shadow,
    // a 10 x 10 rect at the origin moves to (3, -3, 10, 10) and grows to (-1, -7, 18, 18).
    ns::Rect cast = ns::InsetRect(ns::OffsetRect(rect, offset_.width, offset_.height), -blurRadius_, -blurRadius_);
    return ns::UnionRect(rect, cast);
}

bool ZNRSimpleShadow::isEqual(const Object* other) const {
    auto* shadow = ns::dynamicCast<const ZNRSimpleShadow>(other);
    return shadow && shadow->offset_ == offset_ && shadow->blurRadius_ == blurRadius_ && shadow->ink_->isEqual(ink_.get());
}

std::size_t ZNRSimpleShadow::hash() const {
    // The ink is left out: equal shadows still hash alike, and those differing only in ink collide
    // and are told apart by isEqual.
    return std::hash<float>{}(offset_.width) ^ std::hash<float>{}(offset_.height) ^ std::hash<float>{}(blurRadius_);
}

std::string ZNRSimpleShadow::description() const {
    return "<ZNRSimpleShadow: " + ns::StringFromSize(offset_) + " blur " + std::to_string(blurRadius_) + " " +
           ink_->description() + ">";
}

void ZNRSimpleShadow::encodeWithCoder(ns::Coder* coder) const {
    // A sequential coder knows these values only by position, so initWithCoder must read them in
    // this order.
    ZNREncodeStyleFloat(coder, offset_.width, "ZNROffsetX");
    ZNREncodeStyleFloat(coder, offset_.height, "ZNROffsetY");
    ZNREncodeStyleFloat(coder, blurRadius_, "ZNRBlurRadius");
    ZNREncodeStylePart(coder, ink_.get(), "ZNRInk");
}

ns::Ref<ns::Object> ZNRSimpleShadow::initWithCoder(ns::Coder* coder) {
    float x = ZNRDecodeStyleFloat(coder, "ZNROffsetX"), y = ZNRDecodeStyleFloat(coder, "ZNROffsetY");
    float blur = ZNRDecodeStyleFloat(coder, "ZNRBlurRadius");
    // One non-finite coordinate discards both: x = 5 with y = NaN does not keep the 5.
    offset_ = std::isfinite(x) && std::isfinite(y) ? ns::Size{x, y} : ns::Size{};
    blurRadius_ = std::isfinite(blur) && blur > 0 ? blur : 0;
    ink_ = ZNRDecodeStylePart<ns::Color>(coder, "ZNRInk", isa());
    return ns::Ref<Object>(this);
}
