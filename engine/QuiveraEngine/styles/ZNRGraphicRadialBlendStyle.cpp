/*
 * Builds, compares, archives and draws radial blend fills. The factories copy a style and change
 * the copy before handing it out, so a style already shared stays as it was. Drawing turns the
 * stored blend's stops and the centre into a centred radial blend, which the style keeps for later
 * draws. Encoding and decoding must go through the same fields in the same order.
 */
#include "QuiveraEngine/styles/ZNRGraphicRadialBlendStyle.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/styles/ZNRBlendFill.h"
#include "QuiveraEngine/styles/ZNRStyleCoding.h"
#include "QVKBasicApplication/KLTSimpleCenteredRadialBlend.h"
#include "appkit/BezierPath.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cmath>

NS_DEFINE_CLASS(ZNRGraphicRadialBlendStyle)

void ZNRGraphicRadialBlendStyle::describeClass(ns::ClassBuilder<ZNRGraphicRadialBlendStyle>& b) {
    NS_METHODS(b, radialBlendStyle, blend, styleCenter, windingRule)
        .classMethod("radialBlendStyleWithStyle:blend:", &ZNRGraphicRadialBlendStyle::radialBlendStyleWithStyleBlend)
        .classMethod("radialBlendStyleWithStyle:center:", &ZNRGraphicRadialBlendStyle::radialBlendStyleWithStyleCenter)
        .classMethod("radialBlendStyleWithStyle:windingRule:",
                     &ZNRGraphicRadialBlendStyle::radialBlendStyleWithStyleWindingRule);
}

ZNRGraphicRadialBlendStyle::ZNRGraphicRadialBlendStyle() : blend_(ZNRDefaultStyleBlend()) {}

ns::Ref<ZNRGraphicRadialBlendStyle> ZNRGraphicRadialBlendStyle::radialBlendStyle() {
    return ns::make<ZNRGraphicRadialBlendStyle>();
}

// The copy constructor leaves out `laid_`, so a copy given a new blend or centre lays its own out
// instead of drawing with the old one.
ns::Ref<ZNRGraphicRadialBlendStyle> ZNRGraphicRadialBlendStyle::copyOf(const ZNRGraphicRadialBlendStyle* style) {
    return style ? ns::make<ZNRGraphicRadialBlendStyle>(*style) : radialBlendStyle();
}

ns::Ref<ZNRGraphicRadialBlendStyle> ZNRGraphicRadialBlendStyle::radialBlendStyleWithStyleBlend(
    const ZNRGraphicRadialBlendStyle* style, KLTSimpleBlend* blend) {
    auto result = copyOf(style);
    if (blend) result->blend_ = ns::Ref<KLTSimpleBlend>(blend);
    return result;
}

ns::Ref<ZNRGraphicRadialBlendStyle> ZNRGraphicRadialBlendStyle::radialBlendStyleWithStyleCenter(
    const ZNRGraphicRadialBlendStyle* style, ns::Point center) {
    auto result = copyOf(style);
    // Both coordinates must be finite or the old centre stays whole: (0.2, NaN) changes neither. A
    // NaN would also make the style unequal to itself in `isEqual`.
    if (std::isfinite(center.x) && std::isfinite(center.y)) result->center_ = center;
    return result;
}

ns::Ref<ZNRGraphicRadialBlendStyle> ZNRGraphicRadialBlendStyle::radialBlendStyleWithStyleWindingRule(
    const ZNRGraphicRadialBlendStyle* style, int windingRule) {
    auto result = copyOf(style);
    // Any value but the even-odd rule becomes non-zero, so the field holds one of the two.
    result->windingRule_ = windingRule == ns::EvenOddWindingRule ? ns::EvenOddWindingRule : ns::NonZeroWindingRule;
    return result;
}

std::string ZNRGraphicRadialBlendStyle::typeDescription() const {
    return QuiveraEngineLocalizedString("Radial Blend", "Radial Blend");
}

void ZNRGraphicRadialBlendStyle::drawPath(const ns::BezierPath* path, ns::Object*, ns::Color* ink) const {
    ZNRFillPathWithBlend(path, windingRule_, ink, [this](const ns::BezierPath* filled) {
        // The centre is in unit coordinates and the bounds are passed at each draw, so one
        // laid-out blend serves paths of any size.
        if (!laid_) laid_ = ns::Ref<KLTSimpleBlend>(ns::make<KLTSimpleCenteredRadialBlend>(center_, blend_->stops()).get());
        laid_->drawInRect(filled->bounds(), filled);
    });
}

bool ZNRGraphicRadialBlendStyle::isEqual(const Object* other) const {
    // The base check passes only for the very same class, which makes the static cast below valid.
    if (!ZNRGraphicStyle::isEqual(other)) return false;
    auto* style = static_cast<const ZNRGraphicRadialBlendStyle*>(other);
    return style->center_.x == center_.x && style->center_.y == center_.y && style->windingRule_ == windingRule_ &&
           style->blend_->isEqual(blend_.get());
}

// The centre's y and the winding rule are left out: styles differing only there share a hash,
// while equal styles still hash alike.
std::size_t ZNRGraphicRadialBlendStyle::hash() const {
    return ZNRGraphicStyle::hash() ^ blend_->hash() ^ std::hash<float>{}(center_.x);
}

void ZNRGraphicRadialBlendStyle::encodeWithCoder(ns::Coder* coder) const {
    ZNREncodeStylePart(coder, blend_.get(), "ZNRBlend");
    ZNREncodeStyleFloat(coder, center_.x, "ZNRCenterX");
    ZNREncodeStyleFloat(coder, center_.y, "ZNRCenterY");
    ZNREncodeStyleInt(coder, windingRule_, "ZNRWindingRule");
}

ns::Ref<ns::Object> ZNRGraphicRadialBlendStyle::initWithCoder(ns::Coder* coder) {
    blend_ = ZNRDecodeStylePart<KLTSimpleBlend>(coder, "ZNRBlend", isa());
    // The declarators run left to right, so x is read before y, as a sequential archive needs.
    float x = ZNRDecodeStyleFloat(coder, "ZNRCenterX"), y = ZNRDecodeStyleFloat(coder, "ZNRCenterY");
    // There is no earlier centre to keep here, so a non-finite coordinate falls back to the middle
    // for both.
    center_ = std::isfinite(x) && std::isfinite(y) ? ns::Point{x, y} : ns::Point{0.5f, 0.5f};
    windingRule_ = ZNRDecodeStyleInt(coder, "ZNRWindingRule") == ns::EvenOddWindingRule ? ns::EvenOddWindingRule
                                                                                        : ns::NonZeroWindingRule;
    return ns::Ref<Object>(this);
}
