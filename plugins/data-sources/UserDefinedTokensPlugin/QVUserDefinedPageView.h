#pragma once
// The user-defined page's own view: opaque, in the window's background
// colour, so that the page covers whatever page the palette showed before
// where its controls leave gaps.
#include "appkit/View.h"

class QVUserDefinedPageView : public ns::View {
    NS_OBJECT(QVUserDefinedPageView, ns::View)
    static void describeClass(ns::ClassBuilder<QVUserDefinedPageView>&) {}

    bool isOpaque() const override { return true; }
    void drawRect(ns::Rect rect) override;

protected:
    QVUserDefinedPageView() = default;
    explicit QVUserDefinedPageView(ns::Rect frame) : View(frame) {}
};
