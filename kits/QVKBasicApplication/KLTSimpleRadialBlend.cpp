/*
 * Draws the gradient in unit-circle coordinates, leaving the changed transform for the base's
 * drawInRect to restore.
 */
#include "QVKBasicApplication/KLTSimpleRadialBlend.h"

#include "appkit/AffineTransform.h"
#include "appkit/Gradient.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTSimpleRadialBlend)

void KLTSimpleRadialBlend::drawGradient(const ns::Gradient* gradient, ns::Rect rect) const {
    // A unit circle scaled onto the rectangle gives the inscribed ellipse.
    auto transform = ns::AffineTransform::transform();
    // Moving precedes scaling, so the offset stays unscaled: a 100 by 50 rectangle at (10, 20)
    // puts unit point (1, 0) at (110, 45).
    transform->translateXBy(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
    transform->scaleXBy(rect.size.width / 2, rect.size.height / 2);
    transform->concat();
    gradient->drawFromCenter({0, 0}, 0, {0, 0}, 1, ns::GradientDrawsAfterEndingLocation);
}
