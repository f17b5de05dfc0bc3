#pragma once
// The content of every pop-up window: a rounded outline filled with the
// window's background colour and edged in the window-frame colour and white,
// whose 4-point border band drags the window. The outline is kept and built
// again only when the bounds change.
#include "QVKBasicApplication/KLTBezierPath.h"
#include "appkit/View.h"

class NS_EXPORT KLTPopUpWindowContentView : public ns::View {
    NS_OBJECT(KLTPopUpWindowContentView, ns::View)
    static void describeClass(ns::ClassBuilder<KLTPopUpWindowContentView>& b);

    void drawRect(ns::Rect rect) override;
    // On the border band, drags the window until the mouse goes up; elsewhere nothing.
    void mouseDown(ns::Event* event) override;

    // The outline as last built (nil before the first drawing).
    KLTBezierPath* path() const { return path_.get(); }

    // The width of the band that drags the window, about the outline.
    static constexpr float dragBandWidth = 4.0f;

protected:
    explicit KLTPopUpWindowContentView(ns::Rect frame) : View(frame) {}

private:
    ns::Ref<KLTBezierPath> path_;
    ns::Rect lastBounds_{};
};
