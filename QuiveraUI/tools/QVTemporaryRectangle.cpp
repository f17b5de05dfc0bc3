/*
 * Shows a dragged-out area as a box with a dashed outline that shifts each time the box changes. A
 * tool builds the rectangle from a list of styles and then calls setBoundsShownIn on each move,
 * which swaps the bounds, steps the dash and marks both areas for redraw. Drawing happens later,
 * when the page view has the focus: strokes go through strokePathInRect, other styles draw the
 * plain path. The outline is fitted to the pixels only while drawing, so the stored bounds stay
 * exactly as given.
 */
#include "QuiveraUI/tools/QVTemporaryRectangle.h"

#include "QuiveraEngine/styles/ZNRDash.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cmath>

NS_DEFINE_CLASS(QVTemporaryRectangle)

using namespace ns;

std::string QVTemporaryRectangle::Meta::graphicType() const {
    return ZNRGraphicTypeSystem;
}

void QVTemporaryRectangle::describeClass(ClassBuilder<QVTemporaryRectangle>& b) {
    NS_METHODS(b, marchDashPattern)
        .method("strokePathInRect:forStyle:ink:inPageView:", &QVTemporaryRectangle::strokePathInRect);
}

Ref<QVTemporaryRectangle> QVTemporaryRectangle::rectangleWithStyles(const std::vector<Ref<ZNRGraphicStyle>>& styles) {
    return make<QVTemporaryRectangle>(styles, nullptr);
}

void QVTemporaryRectangle::marchDashPattern() {
    if (styles().empty()) return;
    // Just the last style is looked at, so a stroke with a fill after it keeps its dash still.
    auto* stroke = dynamicCast<ZNRGraphicLineStyle>(styles().back().get());
    if (!stroke || !stroke->isStrokeStyle()) return;
    replaceLastStyleWithStyle(
        ZNRGraphicLineStyle::strokeStyleWithStyleDash(stroke, stroke->dash()->dashBySteppingPatternPhase().get())
            .get());
}

void QVTemporaryRectangle::setBoundsShownIn(Rect bounds, ZNRPageView* view) {
    // The outline lies on pixel centres inside a device pixel of the box.
    auto showIn = [this, view] {
        if (view) view->setNeedsDisplayInRect(InsetRect(view->baseBoundingBoxForGraphic(this), -2, -2));
    };
    // The lambda reads the bounds when it is called, so this call has to come before setBounds;
    // afterwards the old area could no longer be worked out and a trace of the band would stay on
    // screen.
    showIn();
    setBounds(bounds);
    marchDashPattern();
    showIn();
}

Rect QVTemporaryRectangle::pixelCentredRect(Rect bounds, float viewScale) {
    // In device pixels an edge at v lies at s·v; rounding s·v + 0.5 and going
    // back half a pixel puts it on the nearest pixel centre.
    auto centred = [viewScale](float v) { return (std::rintf(viewScale * v + 0.5f) - 0.5f) / viewScale; };
    // At scale 2 an edge at 10.3 lies at 20.6 device pixels; 21.1 rounds to 21, less a half is
    // 20.5, and the edge comes back as 10.25.
    float minX = centred(MinX(bounds));
    float minY = centred(MinY(bounds));
    float maxX = centred(MaxX(bounds));
    float maxY = centred(MaxY(bounds));
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

void QVTemporaryRectangle::strokePathInRect(Rect, ZNRGraphicLineStyle* style, Color* ink,
                                            ZNRPageView* pageView) const {
    // The scale divides below, so zero is refused; written as a negated comparison, the test
    // refuses NaN too.
    if (!style || !pageView || !(pageView->viewScale() > 0)) return;
    const float scale = pageView->viewScale();
    Ref<BezierPath> outline = BezierPath::bezierPathWithRect(pixelCentredRect(bounds(), scale));
    // One device pixel at any zoom.
    style->configurePathWithWidth(outline.get(), 1 / scale);
    GraphicsContext::saveGraphicsState();
    style->setInkAttributesWithInk(ink);
    outline->stroke();
    GraphicsContext::restoreGraphicsState();
}

void QVTemporaryRectangle::drawStylesAndContents() const {
    // When the focused view is not a page view the cast gives null: strokes are then left out,
    // while the other styles still draw.
    auto* pageView = dynamicCast<ZNRPageView>(View::focusView());
    for (const auto& style : styles()) {
        if (auto* stroke = dynamicCast<ZNRGraphicLineStyle>(style.get()))
            strokePathInRect(bounds(), stroke, nullptr, pageView);
        else
            style->drawPath(bezierPath(), const_cast<QVTemporaryRectangle*>(this));
    }
}
