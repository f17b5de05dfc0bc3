#include "QuiveraEngine/graphics/ZNRRectangle.h"

#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <cmath>

NS_DEFINE_CLASS(ZNRRectangle)

void ZNRRectangle::describeClass(ns::ClassBuilder<ZNRRectangle>& b) {
    NS_METHODS(b, effectiveCornerRadius).property("cornerRadius", &ZNRRectangle::cornerRadius, &ZNRRectangle::setCornerRadius);
}

void ZNRRectangle::setCornerRadius(float radius) {
    radius = std::isfinite(radius) && radius > 0 ? radius : 0;
    if (radius == cornerRadius_) return;
    float old = cornerRadius_;
    registerUndo([this, old] { setCornerRadius(old); });
    cornerRadius_ = radius;
    setPathIsInvalid(true);
}

float ZNRRectangle::effectiveCornerRadius() const {
    ns::Size size = bounds().size;
    return std::min(cornerRadius_, std::min(size.width, size.height) / 2);
}

ns::Ref<ns::BezierPath> ZNRRectangle::constructPath() const {
    float radius = effectiveCornerRadius();
    if (radius <= 0) return ZNRShape::constructPath();
    return ns::BezierPath::bezierPathWithRoundedRect(bounds(), radius, radius);
}

void ZNRRectangle::encodeWithCoder(ns::Coder* coder) const {
    ZNRShape::encodeWithCoder(coder);
    if (cornerRadius_ != 0) coder->encodeFloat(cornerRadius_, "ZNRCornerRadius");
}

ns::Ref<ns::Object> ZNRRectangle::initWithCoder(ns::Coder* coder) {
    ZNRShape::initWithCoder(coder);
    float radius = coder->decodeFloatForKey("ZNRCornerRadius");
    if (!std::isfinite(radius) || radius < 0)
        ns::raise(ns::NSInvalidArgumentException, "%@: the archived corner radius is not a length", isa()->name());
    cornerRadius_ = radius;
    return ns::Ref<ns::Object>(this);
}
