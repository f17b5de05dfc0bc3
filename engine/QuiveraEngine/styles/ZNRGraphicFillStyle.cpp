/*
 * Paints the inside of a path with one colour. A style's attributes are chosen on a new object:
 * the factories copy the given style, or make the default one, then set a single attribute on the
 * result, so a style already in use by a graphic keeps its look. Drawing settles which winding
 * rule applies, then fills with the caller's ink or, failing that, the style's own. Both the
 * winding rule factory and the decoder narrow the rule to the two known values, which lets the
 * drawing code cast it without a check.
 */
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/styles/ZNRStyleCoding.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRGraphicFillStyle)

void ZNRGraphicFillStyle::describeClass(ns::ClassBuilder<ZNRGraphicFillStyle>& b) {
    NS_METHODS(b, fillStyle, fillStyleWithColor, color, windingRule)
        .classMethod("fillStyleWithStyle:ink:", &ZNRGraphicFillStyle::fillStyleWithStyleInk)
        .classMethod("fillStyleWithStyle:windingRule:", &ZNRGraphicFillStyle::fillStyleWithStyleWindingRule);
}

ns::Ref<ZNRGraphicStyle> ZNRGraphicFillStyle::Meta::tableColumnOddStyle() const {
    return fillStyleWithColor(ns::Color::colorWithCalibratedWhite(0.95, 1).get());
}

ns::Ref<ZNRGraphicStyle> ZNRGraphicFillStyle::Meta::tableColumnEvenStyle() const {
    return fillStyleWithColor(ns::Color::colorWithCalibratedWhite(0.9, 1).get());
}

// Colours never change, so every default style shares one ink: a page of
// many graphics would otherwise hold, and save, a colour per graphic.
static ns::Color* defaultFillInk() {
    static ns::Color* const ink = ns::Color::colorWithCalibratedWhite(1, 1).detach();
    return ink;
}

// Starting from a real ink matters, since drawing, comparing and hashing use ink_ without a nil
// test.
ZNRGraphicFillStyle::ZNRGraphicFillStyle() : ink_(defaultFillInk()) {}

ns::Ref<ZNRGraphicFillStyle> ZNRGraphicFillStyle::fillStyle() { return ns::make<ZNRGraphicFillStyle>(); }

ns::Ref<ZNRGraphicFillStyle> ZNRGraphicFillStyle::fillStyleWithColor(ns::Color* ink) {
    return fillStyleWithStyleInk(nullptr, ink);
}

ns::Ref<ZNRGraphicFillStyle> ZNRGraphicFillStyle::fillStyleWithStyleInk(const ZNRGraphicFillStyle* style, ns::Color* ink) {
    auto result = style ? ns::make<ZNRGraphicFillStyle>(*style) : fillStyle();
    // A nil ink leaves what the copy brought along: the given style's ink, or white when the style
    // is nil too.
    if (ink) result->ink_ = ns::Ref<ns::Color>(ink);
    return result;
}

ns::Ref<ZNRGraphicFillStyle> ZNRGraphicFillStyle::fillStyleWithStyleWindingRule(const ZNRGraphicFillStyle* style,
                                                                                int windingRule) {
    auto result = style ? ns::make<ZNRGraphicFillStyle>(*style) : fillStyle();
    // Anything but the even-odd value counts as non-zero, so a stray 7 gives a non-zero style.
    result->windingRule_ = windingRule == ns::EvenOddWindingRule ? ns::EvenOddWindingRule : ns::NonZeroWindingRule;
    return result;
}

std::string ZNRGraphicFillStyle::typeDescription() const { return QuiveraEngineLocalizedString("Fill", "Fill"); }

ns::Ref<ZNRGraphicStyle> ZNRGraphicFillStyle::styleWithInk(ns::Color* ink) const { return fillStyleWithStyleInk(this, ink); }

void ZNRGraphicFillStyle::drawPath(const ns::BezierPath* path, ns::Object*, ns::Color* ink) const {
    if (!path || path->isEmpty()) return;
    // The graphic's own path is filled as it is unless its winding rule differs.
    ns::Ref<ns::BezierPath> copied;
    const ns::BezierPath* filled = path;
    // The caller's path is const, so a differing rule is set on a copy. The reference is declared
    // outside this block because the fill below still uses the copy.
    if (path->windingRule() != static_cast<ns::WindingRule>(windingRule_)) {
        copied = ns::dynamicCast<ns::BezierPath>(path->copy());
        copied->setWindingRule(static_cast<ns::WindingRule>(windingRule_));
        filled = copied.get();
    }
    // The fill colour is set between save and restore so that it doesn't carry over into whatever
    // is drawn next.
    ns::GraphicsContext::saveGraphicsState();
    (ink ? ink : ink_.get())->setFill();
    filled->fill();
    ns::GraphicsContext::restoreGraphicsState();
}

bool ZNRGraphicFillStyle::isEqual(const Object* other) const {
    // Must come first: the cast below holds only once the base comparison has turned away nil and
    // other classes.
    if (!ZNRGraphicStyle::isEqual(other)) return false;
    auto* fill = static_cast<const ZNRGraphicFillStyle*>(other);
    return fill->windingRule_ == windingRule_ && fill->ink_->isEqual(ink_.get());
}

std::size_t ZNRGraphicFillStyle::hash() const { return ZNRGraphicStyle::hash() ^ ink_->hash() ^ windingRule_; }

void ZNRGraphicFillStyle::encodeWithCoder(ns::Coder* coder) const {
    ZNREncodeStylePart(coder, ink_.get(), "ZNRInk");
    ZNREncodeStyleInt(coder, windingRule_, "ZNRWindingRule");
}

ns::Ref<ns::Object> ZNRGraphicFillStyle::initWithCoder(ns::Coder* coder) {
    // Read in the order encodeWithCoder writes, as a sequential archive has no keys to find the
    // values by.
    ink_ = ZNRDecodeStylePart<ns::Color>(coder, "ZNRInk", isa());
    windingRule_ = ZNRDecodeStyleInt(coder, "ZNRWindingRule") == ns::EvenOddWindingRule ? ns::EvenOddWindingRule
                                                                                        : ns::NonZeroWindingRule;
    return ns::Ref<Object>(this);
}
