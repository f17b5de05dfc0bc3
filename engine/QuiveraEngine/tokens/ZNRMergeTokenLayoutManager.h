#pragma once
// The layout manager of the token text views: it draws every merge token in
// the text with the token look (a tinted, outlined box behind its glyphs),
// and draws the same look for others (type badges, drag images) through its
// class operations.
//
// Background layout and screen fonts are kept for owners that configure them:
// layout here is always made on demand, at first use after a change, and
// glyphs are drawn from outlines at any scale, so neither changes what is drawn.
#include "appkit/LayoutManager.h"

namespace ns {
class Color;
}

class NS_EXPORT ZNRMergeTokenLayoutManager : public ns::LayoutManager {
    NS_OBJECT(ZNRMergeTokenLayoutManager, ns::LayoutManager)
    static void describeClass(ns::ClassBuilder<ZNRMergeTokenLayoutManager>& b);

    // The token look, on the current graphics context: the tinted fill, the
    // outline of `width` inside the rectangle, and the two together (outline 1.0).
    static void drawMergeTokenBackgroundInRect(ns::Rect rect);
    static void drawMergeTokenOutlineInRect(ns::Rect rect, float width);
    static void drawMergeTokenAppearanceInRect(ns::Rect rect);
    static ns::Color* mergeTokenBackgroundColor();
    static ns::Color* mergeTokenOutlineColor();

    bool backgroundLayoutEnabled() const { return backgroundLayout_; }
    void setBackgroundLayoutEnabled(bool flag) { backgroundLayout_ = flag; }
    bool usesScreenFonts() const { return screenFonts_; }
    void setUsesScreenFonts(bool flag) { screenFonts_ = flag; }

    // Background colours, then the look of each token the range touches, on
    // every line its characters take.
    void drawBackgroundForGlyphRange(ns::Range range, ns::Point origin) const override;

protected:
    ZNRMergeTokenLayoutManager() = default;

private:
    bool backgroundLayout_ = true;
    bool screenFonts_ = false;
};
