/*
 * Lays the gradient at a fixed 90 degrees, so position 0 is at the bottom.
 */
#include "QVKBasicApplication/KLTSimpleVerticalLinearBlend.h"

#include "appkit/Gradient.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTSimpleVerticalLinearBlend)

void KLTSimpleVerticalLinearBlend::drawGradient(const ns::Gradient* gradient, ns::Rect rect) const { gradient->drawInRect(rect, 90); }
