#pragma once
// The clip view of a document window: a document smaller than the window
// sits in its middle.
#include "QVKApplication/scrolling/KLTCustomClipView.h"

class NS_EXPORT QVDocumentClipView : public KLTCustomClipView {
    NS_OBJECT(QVDocumentClipView, KLTCustomClipView)
    static void describeClass(ns::ClassBuilder<QVDocumentClipView>&) {}

protected:
    QVDocumentClipView() : QVDocumentClipView(ns::Rect{}) {}
    explicit QVDocumentClipView(ns::Rect frame) : KLTCustomClipView(frame) {}
};
