/*
 * Sets the ruler class as a scroll view is built and leaves the clip view class to a later call,
 * made directly or through the runtime method.
 */
#include "QuiveraUI/documents/QVDocumentScrollView.h"

#include "QuiveraUI/documents/QVDocumentRulerView.h"

#include "QVKApplication/scrolling/KLTCustomClipView.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVDocumentScrollView)

void QVDocumentScrollView::describeClass(ns::ClassBuilder<QVDocumentScrollView>& b) {
    NS_METHODS(b, setClipViewClass);
}

QVDocumentScrollView::QVDocumentScrollView(ns::Rect frame) : KLTAccessoryScrollView(frame) {
    // The setting belongs to the class, not to this instance, so each construction repeats it.
    setRulerViewClass(classObject(), QVDocumentRulerView::classObject());
}

void QVDocumentScrollView::setClipViewClass(ns::Class* cls) {
    KLTScrollViewSetContentViewClass(this, cls);
}
