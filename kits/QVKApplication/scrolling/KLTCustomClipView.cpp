/*
 * Centres a small document by adjusting the scroll point that the base class has already
 * constrained, and swaps the clip view of an existing scroll view. The swap carries the document,
 * background settings and scroll point across to the new clip view.
 */
#include "QVKApplication/scrolling/KLTCustomClipView.h"

#include "appkit/Color.h"
#include "appkit/ScrollView.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <cmath>

NS_DEFINE_CLASS(KLTCustomClipView)

void KLTCustomClipView::describeClass(ns::ClassBuilder<KLTCustomClipView>& b) {
    b.property("centersDocumentView", &KLTCustomClipView::centersDocumentView,
               &KLTCustomClipView::setCentersDocumentView);
}

void KLTCustomClipView::setCentersDocumentView(bool flag) {
    centersDocumentView_ = flag;
    // Scrolls to the origin it already has, rather than leaving the new setting until the next
    // scroll.
    scrollToPoint(bounds().origin);
}

ns::Point KLTCustomClipView::constrainScrollPoint(ns::Point point) const {
    ns::Point constrained = ClipView::constrainScrollPoint(point);
    ns::View* document = documentView();
    if (!centersDocumentView_ || !document) return constrained;
    ns::Rect doc = documentRect();
    ns::Size visible = bounds().size;
    // Each axis is judged alone, so a tall, narrow page is centred sideways and still scrolls
    // vertically. A document 201 wide at x 0 in a view 500 wide gives -149.5, which `floor` turns
    // into the whole origin -150.
    if (doc.size.width < visible.width)
        constrained.x = std::floor(doc.origin.x - (visible.width - doc.size.width) / 2);
    if (doc.size.height < visible.height)
        constrained.y = std::floor(doc.origin.y - (visible.height - doc.size.height) / 2);
    return constrained;
}

void KLTScrollViewSetContentViewClass(ns::ScrollView* scrollView, ns::Class* clipViewClass) {
    if (!scrollView) return;
    if (!clipViewClass || !clipViewClass->isSubclassOfClass(ns::ClipView::classObject()))
        ns::raise(ns::NSInvalidArgumentException, "%@ is no clip view class",
                  clipViewClass ? clipViewClass->name() : "nil");
    ns::ClipView* old = scrollView->contentView();
    // The classes must match exactly; a clip view of a subclass is replaced too.
    if (old && old->isa() == clipViewClass) return;
    auto clip = ns::dynamicCast<ns::ClipView>(clipViewClass->createInstance());
    // The reference keeps the document alive between leaving the old clip view and joining the new
    // one. The scroll point is likewise read before the old view loses its document.
    ns::Ref<ns::View> document = old ? ns::Ref<ns::View>(old->documentView()) : nullptr;
    ns::Point scrolled = old ? old->bounds().origin : ns::Point{};
    if (old) {
        if (old->backgroundColor()) clip->setBackgroundColor(old->backgroundColor());
        clip->setDrawsBackground(old->drawsBackground());
        old->setDocumentView(nullptr);
    }
    scrollView->setContentView(clip.get());
    // The document goes in before the scroll, because the permitted scroll points depend on it.
    if (document) clip->setDocumentView(document.get());
    clip->scrollToPoint(scrolled);
    scrollView->reflectScrolledClipView(clip.get());
}
