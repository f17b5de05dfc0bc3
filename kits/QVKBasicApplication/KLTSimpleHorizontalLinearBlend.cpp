/*
 * Lays the gradient at a fixed angle of 0, the same as the base's own drawGradient.
 */
#include "QVKBasicApplication/KLTSimpleHorizontalLinearBlend.h"

#include "appkit/Gradient.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTSimpleHorizontalLinearBlend)

void KLTSimpleHorizontalLinearBlend::drawGradient(const ns::Gradient* gradient, ns::Rect rect) const { gradient->drawInRect(rect, 0); }
