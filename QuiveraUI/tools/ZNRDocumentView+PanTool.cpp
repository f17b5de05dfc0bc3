/*
 * Pans a document view by fractions of what it shows, and scrolls the selected page so that its
 * centre comes into view. The directional commands each pass a signed step to one pan function,
 * which shifts the visible rectangle and asks the view to scroll there. Each has a validator that
 * tests the edge the step moves towards, so the command is enabled only while there is something
 * left on that side. The category at the end binds commands and validators to ZNRDocumentView.
 */
#include "QuiveraUI/tools/ToolCommands.h"
#include "QuiveraUI/tools/ZNRDocumentView+PanTool.h"

#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/CommandBinding.h"
#include "appkit/MenuItem.h"
#include "foundation/runtime/Category.h"

#include <cmath>

using namespace ns;

namespace {

// Below this the visible area counts as already reaching an edge.
constexpr float panEdgeTolerance = 0.1f;

// Left raises x: the visible rectangle moves towards the view's maximum x, so the contents shift
// left. The validators must test the matching edge, and changing a sign here means changing the
// edge there.
void panLeft(ZNRDocumentView* view, Object*) {
    ZNRDocumentViewPan(view, {QVPanStepFraction, 0});
}
void panRight(ZNRDocumentView* view, Object*) {
    ZNRDocumentViewPan(view, {-QVPanStepFraction, 0});
}
void panUp(ZNRDocumentView* view, Object*) {
    ZNRDocumentViewPan(view, {0, QVPanStepFraction});
}
void panDown(ZNRDocumentView* view, Object*) {
    ZNRDocumentViewPan(view, {0, -QVPanStepFraction});
}
void panToPageCenter(ZNRDocumentView* view, Object*) {
    ZNRDocumentViewPanToPageCenter(view);
}

bool edgesApart(float a, float b) {
    return std::abs(a - b) >= panEdgeTolerance;
}

bool validatePanLeft(ZNRDocumentView* view, MenuItem*) {
    const Rect v = view->visibleRect(), b = view->bounds();
    // With bounds ending at x 800 and the visible area at 799.95, the gap of 0.05 is under the
    // tolerance and the command is disabled.
    return edgesApart(MaxX(b), MaxX(v));
}
bool validatePanRight(ZNRDocumentView* view, MenuItem*) {
    return edgesApart(MinX(view->bounds()), MinX(view->visibleRect()));
}
bool validatePanUp(ZNRDocumentView* view, MenuItem*) {
    const Rect v = view->visibleRect(), b = view->bounds();
    return edgesApart(MaxY(b), MaxY(v));
}
bool validatePanDown(ZNRDocumentView* view, MenuItem*) {
    return edgesApart(MinY(view->bounds()), MinY(view->visibleRect()));
}
bool validatePanToPageCenter(ZNRDocumentView* view, MenuItem*) {
    ZNRPageView* page = view->selectedPageView();
    // Enabled when an edge of the selected page is out of view, and disabled when no page is
    // selected.
    return page && QVEdgesDiffer(page->visibleRect(), page->bounds());
}

} // namespace

bool QVEdgesDiffer(Rect shown, Rect whole) {
    return edgesApart(MinX(shown), MinX(whole)) || edgesApart(MaxX(shown), MaxX(whole)) ||
           edgesApart(MinY(shown), MinY(whole)) || edgesApart(MaxY(shown), MaxY(whole));
}

void ZNRDocumentViewPan(ZNRDocumentView* view, Size fraction) {
    if (!view) return;
    Rect visible = view->visibleRect();
    // Only the origin moves and the size stays. A visible area 300 wide at x 100, panned left by
    // two thirds, asks for x 300.
    visible.origin.x += fraction.width * visible.size.width;
    visible.origin.y += fraction.height * visible.size.height;
    view->scrollRectToVisible(visible);
}

// Width and height are settled separately, so a page can fit one way and be centred the other. For
// a page 600 wide at x 0, a view showing 400 gives x 300 - 200 = 100 and width 400, while one
// showing 800 gives x 0 and width 600. Only the size of documentVisible is used, because its
// origin belongs to the document view's coordinates and the result to the page's.
Rect ZNRPageCenterRect(Rect pageBounds, Rect documentVisible) {
    // The window's extent, not the part of the page showing now: a page
    // scrolled out of sight would otherwise only have its centre brought to
    // the window's edge.
    Rect r;
    if (Width(documentVisible) >= Width(pageBounds)) {
        r.origin.x = MinX(pageBounds);
        r.size.width = Width(pageBounds);
    } else {
        r.origin.x = MidX(pageBounds) - 0.5f * Width(documentVisible);
        r.size.width = Width(documentVisible);
    }
    if (Height(documentVisible) >= Height(pageBounds)) {
        r.origin.y = MinY(pageBounds);
        r.size.height = Height(pageBounds);
    } else {
        r.origin.y = MidY(pageBounds) - 0.5f * Height(documentVisible);
        r.size.height = Height(documentVisible);
    }
    return r;
}

void ZNRDocumentViewPanToPageCenter(ZNRDocumentView* view) {
    ZNRPageView* page = view ? view->selectedPageView() : nullptr;
    if (!page) return;
    page->scrollRectToVisible(ZNRPageCenterRect(page->bounds(), view->visibleRect()));
}

NS_DEFINE_CATEGORY(ZNRRegisterDocumentViewPanTool) {
    Category<ZNRDocumentView> group;
    // kPan takes a fraction where the others take a sender, and it is bound without a validator.
    bindCommands(group)
        .command(kPan, &ZNRDocumentViewPan)
        .command(kPanLeft, &panLeft, &validatePanLeft)
        .command(kPanRight, &panRight, &validatePanRight)
        .command(kPanUp, &panUp, &validatePanUp)
        .command(kPanDown, &panDown, &validatePanDown)
        .command(kPanToPageCenter, &panToPageCenter, &validatePanToPageCenter);
}
