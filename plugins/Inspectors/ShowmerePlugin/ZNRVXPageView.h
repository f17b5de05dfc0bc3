#pragma once
// A page drawn for showing rather than editing: no knobbies, no selection
// or drop highlights, the margin, grid and background layers only when they
// print, and every other layer whatever its display and print flags. The
// page's background colour fills the view before the page is drawn.
#include "QuiveraEngine/views/ZNRPageView.h"

class ZNRVXPageView : public ZNRPageView {
    NS_OBJECT(ZNRVXPageView, ZNRPageView)
    static void describeClass(ns::ClassBuilder<ZNRVXPageView>& b);

    bool isOpaque() const override { return false; }
    bool shouldDrawControlPointsForGraphics() const override { return false; }
    bool shouldDrawHighlightsForGraphics() const override { return false; }
    bool shouldDisplayLayerForPage(ZNRLayer* layer, ZNRPage* page) const override;
    void drawRect(ns::Rect rect) override;
    // Right clicks go to the control view behind, which pages back.
    void rightMouseDown(ns::Event* event) override;
    // A click on the page pages on even when it brings its window forward.
    bool acceptsFirstMouse(ns::Event*) override { return true; }

protected:
    ZNRVXPageView() = default;
};
