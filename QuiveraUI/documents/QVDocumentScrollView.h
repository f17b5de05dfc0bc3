#pragma once
// The scroll view of a document window: its clip view is of a class the
// window controller chooses (the centring clip view), its rulers are
// QVDocumentRulerViews, and its scrollers the page-number scrollers.
#include "QVKApplication/scrolling/KLTAccessoryScrollView.h"

class NS_EXPORT QVDocumentScrollView : public KLTAccessoryScrollView {
    NS_OBJECT(QVDocumentScrollView, KLTAccessoryScrollView)
    static void describeClass(ns::ClassBuilder<QVDocumentScrollView>& b);

    // Replaces the clip view by one of `cls`, keeping the document view and scroll point.
    void setClipViewClass(ns::Class* cls);

protected:
    QVDocumentScrollView() : QVDocumentScrollView(ns::Rect{}) {}
    explicit QVDocumentScrollView(ns::Rect frame);
};
