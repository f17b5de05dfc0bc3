#pragma once
// A clip view that centres a document smaller than itself instead of
// pinning it to the top left (a page zoomed out sits in the middle of its
// window), and that a scroll view can take in place of its own
// (KLTScrollViewSetContentViewClass).
#include "appkit/ClipView.h"

class NS_EXPORT KLTCustomClipView : public ns::ClipView {
    NS_OBJECT(KLTCustomClipView, ns::ClipView)
    static void describeClass(ns::ClassBuilder<KLTCustomClipView>& b);

    bool centersDocumentView() const { return centersDocumentView_; }
    void setCentersDocumentView(bool flag);
    ns::Point constrainScrollPoint(ns::Point point) const override;

protected:
    KLTCustomClipView() : KLTCustomClipView(ns::Rect{}) {}
    explicit KLTCustomClipView(ns::Rect frame) : ClipView(frame) {}

private:
    bool centersDocumentView_ = true;
};

namespace ns {
class ScrollView;
}
// Replaces the scroll view's clip view by a new one of `clipViewClass` (a
// clip view class), keeping the document view, colours and scroll point.
NS_EXPORT void KLTScrollViewSetContentViewClass(ns::ScrollView* scrollView, ns::Class* clipViewClass);
