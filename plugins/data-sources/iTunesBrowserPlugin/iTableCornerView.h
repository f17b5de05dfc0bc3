#pragma once
// The corner above the vertical scroller of the browser's upper tables:
// the header's metal picture with a dark line along its right edge.
#include "appkit/View.h"

namespace ns {
class Image;
}

class iTableCornerView : public ns::View {
    NS_OBJECT(iTableCornerView, ns::View)
    static void describeClass(ns::ClassBuilder<iTableCornerView>& b);

    bool isFlipped() const override { return true; }
    void drawRect(ns::Rect rect) override;

protected:
    iTableCornerView() : iTableCornerView(ns::Rect{}) {}
    explicit iTableCornerView(ns::Rect frame);

private:
    ns::Ref<ns::Image> metalBg_;
};
