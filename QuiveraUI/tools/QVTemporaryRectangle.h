#pragma once
// The rectangle a tool shows on a page while the user drags out an area (the
// rubber band). It is the system's own graphic: changing it records no undo,
// it ignores the grid and size limits, takes fills and translucent colours,
// and strokes its outline one device pixel wide on pixel centres, so that
// the band stays crisp at every zoom. Each step of its dash moves the dash
// on by one phase, so a band updated on every move appears to march.
#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"

class ZNRGraphicLineStyle;

class NS_EXPORT QVTemporaryRectangle : public ZNRPlainRectangle {
    NS_OBJECT(QVTemporaryRectangle, ZNRPlainRectangle)
public:
    struct NS_EXPORT Meta : ZNRPlainRectangle::Meta {
        ns::Class* toolBoxClass() const override { return nullptr; }
        std::string graphicType() const override;
    };
    static void describeClass(ns::ClassBuilder<QVTemporaryRectangle>& b);

    static ns::Ref<QVTemporaryRectangle> rectangleWithStyles(const std::vector<ns::Ref<ZNRGraphicStyle>>& styles);

    bool acceptsFillStyles() const override { return true; }
    bool allowsAlphaChannelColours() const override { return true; }
    ns::Size limitedSizeWithSize(ns::Size size) const override { return size; }
    ns::UndoManager* undoManager() const override { return nullptr; }
    ns::Point gridPoint(ns::Point p) const override { return p; }

    // Advances the dash of the last style, when that is a stroke, by one phase step.
    void marchDashPattern();
    // Takes `bounds` and the next dash phase, and has `view` redraw where the
    // rectangle was and where it now is: it belongs to no layer, so nothing
    // else tells the view it moved.
    void setBoundsShownIn(ns::Rect bounds, ZNRPageView* view);
    // Strokes the outline of `bounds` pixel-centred at the page view's scale
    // (nothing without a page view); `rect` is not used.
    void strokePathInRect(ns::Rect rect, ZNRGraphicLineStyle* style, ns::Color* ink, ZNRPageView* pageView) const;
    // `bounds`' edges moved onto the centres of device pixels at `viewScale`.
    static ns::Rect pixelCentredRect(ns::Rect bounds, float viewScale);

    ns::Ref<ns::Object> copy() const override { return ns::make<QVTemporaryRectangle>(*this); }

protected:
    QVTemporaryRectangle() = default;
    using ZNRPlainRectangle::ZNRPlainRectangle;
    QVTemporaryRectangle(const QVTemporaryRectangle& other) = default;
    // Fills as any graphic; strokes through strokePathInRect with the page
    // view being drawn.
    void drawStylesAndContents() const override;
};
