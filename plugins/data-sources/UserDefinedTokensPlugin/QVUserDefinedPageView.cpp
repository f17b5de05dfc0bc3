/*
 * Paints the whole rectangle it is asked to draw, as a view that declares itself opaque must.
 */
#include "QVUserDefinedPageView.h"

#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVUserDefinedPageView)

void QVUserDefinedPageView::drawRect(ns::Rect rect) {
    ns::Color::windowBackgroundColor()->set();
    ns::RectFill(rect);
}
