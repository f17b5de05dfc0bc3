#pragma once
// The magnifier: a click zooms in by the square root of 2 about the click
// (out with Option alone), a drag zooms so that the dragged rectangle fills
// what shows. The window controller does the zooming and keeps it within
// its limits; this tool only works out the factor and the centre.
#include "QuiveraUI/tools/QVTemporaryRectangle.h"
#include "QuiveraUI/tools/QVTool.h"

#include "foundation/runtime/ClassBuilder.h"

class NS_EXPORT QVZoomTool : public QVTool {
    NS_OBJECT(QVZoomTool, QVTool)
public:
    QV_TOOL_META(QVTool, "Zoom")
    static void describeClass(ns::ClassBuilder<QVZoomTool>& b);
    ~QVZoomTool() override;

    // A drag shorter than this in either direction (window points) is a click.
    static constexpr float minimumRectangleSide = 6.0f;

    ns::Cursor* cursor() const override;
    // The minify cursor for Option alone, else the magnify cursor.
    ns::Cursor* cursorForModifierFlags(unsigned flags) const;
    bool wantsPeriodicEvents() const override { return zoomGraphic_ != nullptr; }
    void flagsChangedInPageView(ns::Event* event, ZNRPageView* view) override;

    void zoomByInDocumentView(float factor, ns::View* documentView);
    void zoomInInPageView(ZNRPageView* view);
    void zoomOutInPageView(ZNRPageView* view);
    void zoomInInDocumentView(ns::View* documentView);
    void zoomOutInDocumentView(ns::View* documentView);

    void mouseDownInPageView(ns::Event* event, ZNRPageView* view) override;
    void mouseDownInDocumentView(ns::Event* event, ns::View* documentView) override;
    ns::Ref<ns::Menu> menuForEventInPageView(ns::Event* event, ZNRPageView* view) override;
    ns::Ref<ns::Menu> menuForEventInDocumentView(ns::Event* event, ns::View* documentView) override;
    ns::Ref<ns::Menu> menuForEventInPageOrDocumentView(ns::Event* event, ns::View* view);

    // A white solid and a red dashed hairline, editing begun.
    ns::Ref<QVTemporaryRectangle> zoomRectangle() const;
    // Reshapes the rectangle from the press to the pointer (centred on the
    // press with Option) and steps its dash.
    void updateZoomRectangle();
    QVTemporaryRectangle* zoomGraphic() const { return zoomGraphic_.get(); }

    // The zoom that makes `rect` (page-view coordinates, either orientation)
    // fit an area of `available` at zoom `zoom`.
    static float zoomToFitRect(float zoom, ns::Rect rect, ns::Size available);

protected:
    QVZoomTool() : QVTool(QVToolBoxPlace{.displayOrder = 0.5f, .keyEquivalent = "z"}) {}

private:
    // The direction of a click: Option alone zooms out.
    static float clickZoom(float zoom, unsigned flags);
    void beginZoomRectangle(ZNRPageView* view);
    void removeZoomRectangle(ZNRPageView* view);

    ns::Ref<QVTemporaryRectangle> zoomGraphic_;
};
