#pragma once
// A box that frames and titles a group of controls without painting behind
// them and without taking clicks itself: a press on the box outside its
// controls goes to what lies beneath.
#include "appkit/Box.h"

class NS_EXPORT KLTTransparentBox : public ns::Box {
    NS_OBJECT(KLTTransparentBox, ns::Box)
    static void describeClass(ns::ClassBuilder<KLTTransparentBox>& b);

    ns::View* hitTest(ns::Point point) override;
    bool isOpaque() const override { return false; }

protected:
    KLTTransparentBox() : KLTTransparentBox(ns::Rect{}) {}
    explicit KLTTransparentBox(ns::Rect frame);
};
