/*
 * Adds one angle to the base blend. The base checks, sorts and caches the colours and calls the
 * overrides here when it draws, compares or archives, so this class handles nothing but angle_.
 */
#include "QVKBasicApplication/KLTSimpleAngledLinearBlend.h"

#include "appkit/Gradient.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cmath>

NS_DEFINE_CLASS(KLTSimpleAngledLinearBlend)

void KLTSimpleAngledLinearBlend::describeClass(ns::ClassBuilder<KLTSimpleAngledLinearBlend>& b) {
    NS_METHODS(b, angle).method("initWithAngle:colors:positions:", &KLTSimpleAngledLinearBlend::initWithAngleColorsPositions);
}

KLTSimpleAngledLinearBlend* KLTSimpleAngledLinearBlend::initWithAngleColorsPositions(float angle, const ns::Array* colors,
                                                                                     const ns::Array* positions) {
    // The base runs first because it raises for unusable lists; angle_ then changes only together
    // with accepted stops.
    initWithColorsAndPositions(colors, positions);
    angle_ = angle;
    return this;
}

void KLTSimpleAngledLinearBlend::drawGradient(const ns::Gradient* gradient, ns::Rect rect) const {
    gradient->drawInRect(rect, angle_);
}

bool KLTSimpleAngledLinearBlend::hasSameGeometry(const KLTSimpleBlend* other) const {
    // The downcast relies on isEqual having found both classes identical before it asks.
    return static_cast<const KLTSimpleAngledLinearBlend*>(other)->angle_ == angle_;
}

void KLTSimpleAngledLinearBlend::encodeGeometry(ns::Coder* coder) const {
    if (coder->allowsKeyedCoding()) {
        coder->encodeFloat(angle_, "KLTBlendAngle");
        return;
    }
    float angle = angle_;
    // Without keys only the order identifies a value: this float follows the base's stops, and
    // decodeGeometry reads it there.
    coder->encodeValueOfObjCType("f", &angle);
}

void KLTSimpleAngledLinearBlend::decodeGeometry(ns::Coder* coder) {
    if (coder->allowsKeyedCoding())
        angle_ = coder->decodeFloatForKey("KLTBlendAngle");
    else
        coder->decodeValueOfObjCType("f", &angle_);
    // An archive is outside data: an angle that is no number lies flat.
    if (!std::isfinite(angle_)) angle_ = 0;
}
