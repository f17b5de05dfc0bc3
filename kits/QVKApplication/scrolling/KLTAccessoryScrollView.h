#pragma once
// A scroll view whose content can be zoomed: the content unit-square scaled
// size is how large one unit of the document shows (2 x 2: twice the size).
// Zooming keeps the middle of what is visible in the middle.
#include "appkit/ScrollView.h"

class NS_EXPORT KLTAccessoryScrollView : public ns::ScrollView {
    NS_OBJECT(KLTAccessoryScrollView, ns::ScrollView)
    static void describeClass(ns::ClassBuilder<KLTAccessoryScrollView>& b);

    ns::Size contentUnitSquareScaledSize() const;
    // Refuses (NSInvalidArgumentException) a size that is not positive.
    void setContentUnitSquareScaledSize(ns::Size size);
    void setFrame(ns::Rect frame) override;

protected:
    KLTAccessoryScrollView() : KLTAccessoryScrollView(ns::Rect{}) {}
    explicit KLTAccessoryScrollView(ns::Rect frame) : ScrollView(frame) {}

private:
    void applyScale();

    ns::Size scale_{1, 1};
};
