/*
 * Fills a path with a colour blend running at an angle. The style keeps the blend, the angle and
 * the winding rule as its lasting attributes, and the factories set one of them on a copy. From
 * the first two, drawing derives an angled blend, which it makes when first needed and holds in
 * laid_. The shared blend fill helper is given the path, rule and ink, and hands back the path
 * over whose bounds the blend is drawn. Only the lasting attributes are compared and archived.
 */
#include "QuiveraEngine/styles/ZNRGraphicLinearBlendStyle.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/styles/ZNRBlendFill.h"
#include "QuiveraEngine/styles/ZNRStyleCoding.h"
#include "QVKBasicApplication/KLTSimpleAngledLinearBlend.h"
#include "appkit/BezierPath.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cmath>

NS_DEFINE_CLASS(ZNRGraphicLinearBlendStyle)

void ZNRGraphicLinearBlendStyle::describeClass(ns::ClassBuilder<ZNRGraphicLinearBlendStyle>& b) {
    NS_METHODS(b, linearBlendStyle, blend, angle, windingRule)
        .classMethod("linearBlendStyleWithStyle:blend:", &ZNRGraphicLinearBlendStyle::linearBlendStyleWithStyleBlend)
        .classMethod("linearBlendStyleWithStyle:angle:", &ZNRGraphicLinearBlendStyle::linearBlendStyleWithStyleAngle)
        .classMethod("linearBlendStyleWithStyle:windingRule:",
                     &ZNRGraphicLinearBlendStyle::linearBlendStyleWithStyleWindingRule);
}

// Gives each new style a blend to work with, as drawing, comparing and hashing go through blend_
// untested.
ZNRGraphicLinearBlendStyle::ZNRGraphicLinearBlendStyle() : blend_(ZNRDefaultStyleBlend()) {}

ns::Ref<ZNRGraphicLinearBlendStyle> ZNRGraphicLinearBlendStyle::linearBlendStyle() {
    return ns::make<ZNRGraphicLinearBlendStyle>();
}

ns::Ref<ZNRGraphicLinearBlendStyle> ZNRGraphicLinearBlendStyle::copyOf(const ZNRGraphicLinearBlendStyle* style) {
    return style ? ns::make<ZNRGraphicLinearBlendStyle>(*style) : linearBlendStyle();
}

ns::Ref<ZNRGraphicLinearBlendStyle> ZNRGraphicLinearBlendStyle::linearBlendStyleWithStyleBlend(
    const ZNRGraphicLinearBlendStyle* style, KLTSimpleBlend* blend) {
    auto result = copyOf(style);
    // A nil blend keeps the copied style's blend, or the default one if there was no style.
    if (blend) result->blend_ = ns::Ref<KLTSimpleBlend>(blend);
    return result;
}

ns::Ref<ZNRGraphicLinearBlendStyle> ZNRGraphicLinearBlendStyle::linearBlendStyleWithStyleAngle(
    const ZNRGraphicLinearBlendStyle* style, float angle) {
    auto result = copyOf(style);
    // NaN must not get in: it is unequal to itself, so the style would no longer equal its own
    // copy. Finite angles are stored as given, without wrapping, so 0 and 360 make unequal styles.
    if (std::isfinite(angle)) result->angle_ = angle;
    return result;
}

ns::Ref<ZNRGraphicLinearBlendStyle> ZNRGraphicLinearBlendStyle::linearBlendStyleWithStyleWindingRule(
    const ZNRGraphicLinearBlendStyle* style, int windingRule) {
    auto result = copyOf(style);
    result->windingRule_ = windingRule == ns::EvenOddWindingRule ? ns::EvenOddWindingRule : ns::NonZeroWindingRule;
    return result;
}

std::string ZNRGraphicLinearBlendStyle::typeDescription() const {
    return QuiveraEngineLocalizedString("Linear Blend", "Linear Blend");
}

void ZNRGraphicLinearBlendStyle::drawPath(const ns::BezierPath* path, ns::Object*, ns::Color* ink) const {
    ZNRFillPathWithBlend(path, windingRule_, ink, [this](const ns::BezierPath* filled) {
        // Built once from the angle and the stops and then reused, so both must be settled before
        // this style first draws. Nothing of the path goes into it, which lets one object serve
        // paths of different sizes.
        if (!laid_) laid_ = ns::Ref<KLTSimpleBlend>(ns::make<KLTSimpleAngledLinearBlend>(angle_, blend_->stops()).get());
        laid_->drawInRect(filled->bounds(), filled);
    });
}

bool ZNRGraphicLinearBlendStyle::isEqual(const Object* other) const {
    if (!ZNRGraphicStyle::isEqual(other)) return false;
    auto* style = static_cast<const ZNRGraphicLinearBlendStyle*>(other);
    return style->angle_ == angle_ && style->windingRule_ == windingRule_ && style->blend_->isEqual(blend_.get());
}

std::size_t ZNRGraphicLinearBlendStyle::hash() const {
    // The winding rule is not mixed in; styles that differ only in it share a hash and are
    // separated by isEqual.
    return ZNRGraphicStyle::hash() ^ blend_->hash() ^ std::hash<float>{}(angle_);
}

void ZNRGraphicLinearBlendStyle::encodeWithCoder(ns::Coder* coder) const {
    ZNREncodeStylePart(coder, blend_.get(), "ZNRBlend");
    ZNREncodeStyleFloat(coder, angle_, "ZNRAngle");
    ZNREncodeStyleInt(coder, windingRule_, "ZNRWindingRule");
}

ns::Ref<ns::Object> ZNRGraphicLinearBlendStyle::initWithCoder(ns::Coder* coder) {
    // The order of the reads follows encodeWithCoder, which a sequential archive depends on.
    blend_ = ZNRDecodeStylePart<KLTSimpleBlend>(coder, "ZNRBlend", isa());
    float angle = ZNRDecodeStyleFloat(coder, "ZNRAngle");
    // A damaged angle such as NaN or infinity is read as 0.
    angle_ = std::isfinite(angle) ? angle : 0;
    windingRule_ = ZNRDecodeStyleInt(coder, "ZNRWindingRule") == ns::EvenOddWindingRule ? ns::EvenOddWindingRule
                                                                                        : ns::NonZeroWindingRule;
    return ns::Ref<Object>(this);
}
