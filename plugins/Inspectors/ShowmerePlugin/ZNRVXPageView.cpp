/*
 * Filters a page's layers, paints the page colour beneath the base class's drawing, and hands
 * right clicks up the responder chain.
 */
#include "ZNRVXPageView.h"

#include "QuiveraEngine/pages/ZNRBackgroundLayer.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"
#include "QuiveraEngine/pages/ZNRMarginLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

NS_DEFINE_CLASS(ZNRVXPageView)

void ZNRVXPageView::describeClass(ClassBuilder<ZNRVXPageView>&) {}

bool ZNRVXPageView::shouldDisplayLayerForPage(ZNRLayer* layer, ZNRPage*) const {
    if (!layer) return false;
    if (ns::isa<ZNRMarginLayer>(layer) || ns::isa<ZNRGridLayer>(layer) || ns::isa<ZNRBackgroundLayer>(layer))
        return layer->isPrintable();
    return true;
}

void ZNRVXPageView::drawRect(Rect rect) {
    if (ZNRPage* shown = page()) {
        ZNRBackgroundLayer* background = shown->backgroundLayer();
        // The view is not opaque, so a translucent colour blends with what lies behind it, and
        // without a background layer or colour nothing is filled.
        if (Color* colour = background ? background->backgroundColor() : nullptr) {
            // The colour set here would otherwise stay current for the base class's drawing.
            GraphicsContext::saveGraphicsState();
            colour->set();
            RectFillUsingOperation(bounds(), CompositeSourceOver);
            GraphicsContext::restoreGraphicsState();
        }
    }
    ZNRPageView::drawRect(rect);
}

void ZNRVXPageView::rightMouseDown(Event* event) {
    if (Responder* next = nextResponder()) next->rightMouseDown(event);
}
