/*
 * Adds a centre in unit-square coordinates to the base blend and converts it to the platform's
 * relative form only when drawing. The stops, their checks and the gradient stay with the base,
 * which calls the overrides here to draw, compare and archive.
 */
#include "QVKBasicApplication/KLTSimpleCenteredRadialBlend.h"

#include "appkit/Gradient.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cmath>

NS_DEFINE_CLASS(KLTSimpleCenteredRadialBlend)

void KLTSimpleCenteredRadialBlend::describeClass(ns::ClassBuilder<KLTSimpleCenteredRadialBlend>& b) {
    NS_METHODS(b, blendCenter)
        .method("initWithCenter:colors:positions:", &KLTSimpleCenteredRadialBlend::initWithCenterColorsPositions);
}

KLTSimpleCenteredRadialBlend* KLTSimpleCenteredRadialBlend::initWithCenterColorsPositions(ns::Point center,
                                                                                         const ns::Array* colors,
                                                                                         const ns::Array* positions) {
    // Raises for bad lists before center_ is touched. The centre itself is stored unchecked and
    // may lie outside the unit square.
    initWithColorsAndPositions(colors, positions);
    center_ = center;
    return this;
}

// Maps 0 to 1 onto -1 to 1 on each axis: a centre of (0.25, 0.5) becomes (-0.5, 0), halfway from
// the middle to the left edge.
void KLTSimpleCenteredRadialBlend::drawGradient(const ns::Gradient* gradient, ns::Rect rect) const {
    // The platform's relative centre runs from -1 to 1 across the rectangle.
    gradient->drawInRectRelativeCenterPosition(rect, {center_.x * 2 - 1, center_.y * 2 - 1});
}

bool KLTSimpleCenteredRadialBlend::hasSameGeometry(const KLTSimpleBlend* other) const {
    // The cast holds because isEqual compares the classes first.
    ns::Point c = static_cast<const KLTSimpleCenteredRadialBlend*>(other)->center_;
    return c.x == center_.x && c.y == center_.y;
}

void KLTSimpleCenteredRadialBlend::encodeGeometry(ns::Coder* coder) const {
    if (coder->allowsKeyedCoding()) {
        coder->encodeFloat(center_.x, "KLTBlendCenterX");
        coder->encodeFloat(center_.y, "KLTBlendCenterY");
        return;
    }
    // Sequential archives store x, then y, after the base's stops; decodeGeometry must keep that
    // order or the axes swap.
    float xy[2] = {center_.x, center_.y};
    for (float& value : xy) coder->encodeValueOfObjCType("f", &value);
}

void KLTSimpleCenteredRadialBlend::decodeGeometry(ns::Coder* coder) {
    if (coder->allowsKeyedCoding()) {
        center_ = {coder->decodeFloatForKey("KLTBlendCenterX"), coder->decodeFloatForKey("KLTBlendCenterY")};
    } else {
        coder->decodeValueOfObjCType("f", &center_.x);
        coder->decodeValueOfObjCType("f", &center_.y);
    }
    // An archive is outside data: a centre that is no point sits in the middle.
    if (!std::isfinite(center_.x) || !std::isfinite(center_.y)) center_ = {0.5f, 0.5f};
}
