#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/styles/ZNRDash.h"
#include "QuiveraEngine/styles/ZNRStyleCoding.h"
#include "QVKBasicApplication/KLTBezierPath.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(ZNRGraphicLineStyle)

void ZNRGraphicLineStyle::describeClass(ns::ClassBuilder<ZNRGraphicLineStyle>& b) {
    NS_METHODS(b, strokeStyle, minimumUserStrokeWidth, color, width, dash, cap, join, clip, setInkAttributesWithInk)
        .classMethod("strokeStyleWithInk:width:dash:", &ZNRGraphicLineStyle::strokeStyleWithInkWidthDash)
        .classMethod("strokeStyleWithStyle:ink:", &ZNRGraphicLineStyle::strokeStyleWithStyleInk)
        .classMethod("strokeStyleWithStyle:width:", &ZNRGraphicLineStyle::strokeStyleWithStyleWidth)
        .classMethod("strokeStyleWithStyle:dash:", &ZNRGraphicLineStyle::strokeStyleWithStyleDash)
        .classMethod("strokeStyleWithStyle:cap:", &ZNRGraphicLineStyle::strokeStyleWithStyleCap)
        .classMethod("strokeStyleWithStyle:join:", &ZNRGraphicLineStyle::strokeStyleWithStyleJoin)
        .classMethod("strokeStyleWithStyle:clip:", &ZNRGraphicLineStyle::strokeStyleWithStyleClip)
        .method("configureContext:withWidth:", &ZNRGraphicLineStyle::configureContextWithWidth)
        .method("configurePath:withWidth:", &ZNRGraphicLineStyle::configurePathWithWidth);
}

// Shared by every default style, as the fill style's ink is.
static ns::Color* defaultLineInk() {
    static ns::Color* const ink = ns::Color::colorWithCalibratedWhite(0, 1).detach();
    return ink;
}

ZNRGraphicLineStyle::ZNRGraphicLineStyle() : ink_(defaultLineInk()), dash_(ZNRDash::solidLine()) {}

ns::Ref<ZNRGraphicLineStyle> ZNRGraphicLineStyle::strokeStyle() { return ns::make<ZNRGraphicLineStyle>(); }

ns::Ref<ZNRGraphicLineStyle> ZNRGraphicLineStyle::copyOf(const ZNRGraphicLineStyle* style) {
    return style ? ns::make<ZNRGraphicLineStyle>(*style) : strokeStyle();
}

ns::Ref<ZNRGraphicLineStyle> ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(ns::Color* ink, float width, ZNRDash* dash) {
    auto style = strokeStyleWithStyleInk(nullptr, ink);
    style->width_ = std::max(width, 0.0f);
    if (dash) style->dash_ = ns::Ref<ZNRDash>(dash);
    return style;
}

ns::Ref<ZNRGraphicLineStyle> ZNRGraphicLineStyle::strokeStyleWithStyleInk(const ZNRGraphicLineStyle* style, ns::Color* ink) {
    auto result = copyOf(style);
    if (ink) result->ink_ = ns::Ref<ns::Color>(ink);
    return result;
}

ns::Ref<ZNRGraphicLineStyle> ZNRGraphicLineStyle::strokeStyleWithStyleWidth(const ZNRGraphicLineStyle* style, float width) {
    auto result = copyOf(style);
    result->width_ = std::isfinite(width) ? std::max(width, 0.0f) : result->width_;
    return result;
}

ns::Ref<ZNRGraphicLineStyle> ZNRGraphicLineStyle::strokeStyleWithStyleDash(const ZNRGraphicLineStyle* style, ZNRDash* dash) {
    auto result = copyOf(style);
    if (dash) result->dash_ = ns::Ref<ZNRDash>(dash);
    return result;
}

ns::Ref<ZNRGraphicLineStyle> ZNRGraphicLineStyle::strokeStyleWithStyleCap(const ZNRGraphicLineStyle* style, int cap) {
    auto result = copyOf(style);
    result->cap_ = cap >= 0 && cap <= 2 ? cap : 0;
    return result;
}

ns::Ref<ZNRGraphicLineStyle> ZNRGraphicLineStyle::strokeStyleWithStyleJoin(const ZNRGraphicLineStyle* style, int join) {
    auto result = copyOf(style);
    result->join_ = join >= 0 && join <= 2 ? join : 0;
    return result;
}

ns::Ref<ZNRGraphicLineStyle> ZNRGraphicLineStyle::strokeStyleWithStyleClip(const ZNRGraphicLineStyle* style, bool clip) {
    auto result = copyOf(style);
    result->clip_ = clip;
    return result;
}

std::string ZNRGraphicLineStyle::typeDescription() const { return QuiveraEngineLocalizedString("Stroke", "Stroke"); }

ns::Ref<ZNRGraphicStyle> ZNRGraphicLineStyle::styleWithInk(ns::Color* ink) const {
    return strokeStyleWithStyleInk(this, ink);
}

void ZNRGraphicLineStyle::setInkAttributesWithInk(ns::Color* ink) const { (ink ? ink : ink_.get())->setStroke(); }

void ZNRGraphicLineStyle::configurePathWithWidth(ns::BezierPath* path, float width) const {
    if (!path) return;
    path->setLineWidth(width);
    path->setLineCapStyle(static_cast<ns::LineCapStyle>(cap_));
    path->setLineJoinStyle(static_cast<ns::LineJoinStyle>(join_));
    dash_->applyToPath(path, width);
}

void ZNRGraphicLineStyle::configureContextWithWidth(ns::GraphicsContext* context, float width) const {
    if (!context) return;
    // A scratch path carries the settings so both forms agree.
    auto settings = ns::BezierPath::bezierPath();
    configurePathWithWidth(settings.get(), width);
    settings->applyLineSettings(context->graphicsPort());
}

void ZNRGraphicLineStyle::drawPath(const ns::BezierPath* path, ns::Object*, ns::Color* ink) const {
    ns::GraphicsContext* context = ns::GraphicsContext::currentContext();
    if (!path || path->isEmpty() || !context) return;
    // The line's settings ride on a path of their own, set afresh for each
    // stroke, so that the graphic's path is stroked without a copy.
    static ns::BezierPath* const settings = ns::make<ns::BezierPath>().detach();
    settings->setMiterLimit(path->miterLimit());
    settings->setFlatness(path->flatness());
    configurePathWithWidth(settings, width_ > 0 ? width_ : KLTBezierPath::deviceHairlineWidth());
    ns::GraphicsContext::saveGraphicsState();
    if (clip_) path->addClip();
    setInkAttributesWithInk(ink);
    path->strokeWithLineSettingsOf(settings);
    ns::GraphicsContext::restoreGraphicsState();
}

void ZNRGraphicLineStyle::drawSampleInRect(ns::Rect rect) const {
    if (clip_) {
        strokeStyleWithStyleClip(this, false)->drawSampleInRect(rect);
        return;
    }
    ZNRGraphicStyle::drawSampleInRect(rect);
}

float ZNRGraphicLineStyle::drawingOutset() const {
    // Miter joins reach further than half the width at sharp corners; the
    // platform's miter limit of 10 bounds them.
    float half = std::max(width_, 1.0f) / 2;
    if (clip_) return 0;
    return join_ == ns::MiterLineJoinStyle ? half * 10 : half;
}

bool ZNRGraphicLineStyle::isEqual(const Object* other) const {
    if (!ZNRGraphicStyle::isEqual(other)) return false;
    auto* line = static_cast<const ZNRGraphicLineStyle*>(other);
    return line->width_ == width_ && line->cap_ == cap_ && line->join_ == join_ && line->clip_ == clip_ &&
           line->ink_->isEqual(ink_.get()) && line->dash_->isEqual(dash_.get());
}

std::size_t ZNRGraphicLineStyle::hash() const {
    return ZNRGraphicStyle::hash() ^ ink_->hash() ^ std::hash<float>{}(width_) ^ dash_->hash();
}

void ZNRGraphicLineStyle::encodeWithCoder(ns::Coder* coder) const {
    ZNREncodeStylePart(coder, ink_.get(), "ZNRInk");
    ZNREncodeStyleFloat(coder, width_, "ZNRWidth");
    ZNREncodeStylePart(coder, dash_.get(), "ZNRDash");
    ZNREncodeStyleInt(coder, cap_, "ZNRCap");
    ZNREncodeStyleInt(coder, join_, "ZNRJoin");
    ZNREncodeStyleInt(coder, clip_ ? 1 : 0, "ZNRClip");
}

ns::Ref<ns::Object> ZNRGraphicLineStyle::initWithCoder(ns::Coder* coder) {
    ink_ = ZNRDecodeStylePart<ns::Color>(coder, "ZNRInk", isa());
    float width = ZNRDecodeStyleFloat(coder, "ZNRWidth");
    width_ = std::isfinite(width) ? std::max(width, 0.0f) : 1;
    dash_ = ZNRDecodeStylePart<ZNRDash>(coder, "ZNRDash", isa());
    int cap = ZNRDecodeStyleInt(coder, "ZNRCap"), join = ZNRDecodeStyleInt(coder, "ZNRJoin");
    cap_ = cap >= 0 && cap <= 2 ? cap : 0;
    join_ = join >= 0 && join <= 2 ? join : 0;
    clip_ = ZNRDecodeStyleInt(coder, "ZNRClip") != 0;
    return ns::Ref<Object>(this);
}
