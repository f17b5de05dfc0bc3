/*
 * Narrows the base cell's text and drawing area vertically, trimming the drawing rect after the
 * base computes it and the frame before the base draws.
 */
#include "QVKExpressionUI/KLTExpressionTextFieldCell.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTExpressionTextFieldCell)

void KLTExpressionTextFieldCell::describeClass(ns::ClassBuilder<KLTExpressionTextFieldCell>&) {}

namespace {
// A rect at y 0 and 17 high becomes y 1 and 15 high.
ns::Rect insetTopAndBottom(ns::Rect rect) {
    return ns::InsetRect(rect, 0.0f, 1.0f);
}
} // namespace

ns::Rect KLTExpressionTextFieldCell::drawingRectForBounds(ns::Rect bounds) const {
    return insetTopAndBottom(TextFieldCell::drawingRectForBounds(bounds));
}

void KLTExpressionTextFieldCell::drawWithFrame(ns::Rect frame, ns::View* view) {
    TextFieldCell::drawWithFrame(insetTopAndBottom(frame), view);
}
