/*
 * Keeps the tool's cursor in step with a document view and scrolls that view during drags. A
 * change of document or tool sets no cursor itself: it invalidates the view's cursor rects, and
 * the window then has them rebuilt through resetCursorRects, which asks the event route for the
 * cursor of that moment. Autoscrolling is separate from this and keeps no state between calls.
 */
#include "QuiveraUI/documents/page-editor/ZNRDocumentView+CursorRects.h"

#include "QuiveraUI/documents/page-editor/QVPageEventRoute.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "appkit/Cursor.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Window.h"
#include "foundation/runtime/Category.h"

using namespace ns;

namespace {

// Screen points: the edge band that starts scrolling, and half the square scrolled into view.
constexpr float autoscrollEdge = 8;
constexpr float autoscrollReach = 32;

void resetDocumentViewCursorRects(ZNRDocumentView* view) {
    Rect visible = view->visibleRect();
    if (IsEmptyRect(visible)) return;
    if (Cursor* cursor = QVPageEventRoute::route().cursor())
        view->addCursorRect(IntersectionRect(view->bounds(), visible), cursor);
}

void invalidateDocumentViewCursorRects(ZNRDocumentView* view) {
    if (Window* window = view->window()) window->invalidateCursorRectsForView(view);
}

} // namespace

void ZNRDocumentViewDocumentDidBecomeSelected(ZNRDocumentView* view) {
    invalidateDocumentViewCursorRects(view);
}

void ZNRDocumentViewAutoscrollForDraggingInfo(ZNRDocumentView* view, DraggingInfo* info, TimeInterval) {
    ZNRDocument* doc = view->document();
    Rect visible = view->visibleRect();
    // A view whose whole bounds are visible has nowhere to scroll. A missing document counts as
    // unlocked.
    if (!info || (doc && doc->isLocked()) || visible == view->bounds()) return;
    float sx = view->viewScale(), sy = view->viewScale();
    if (!(sx > 0) || !(sy > 0)) return;
    // The constants are screen points, so dividing by the scale turns them into view units: at
    // scale 2 the band is 4 units and the reach 16, giving a square 32 units wide that still
    // covers 64 points on screen.
    Rect inner = InsetRect(visible, autoscrollEdge / sx, autoscrollEdge / sy);
    Point location = view->convertPointFromView(info->draggingLocation(), nullptr);
    if (PointInRect(location, inner)) return;
    float dx = autoscrollReach / sx, dy = autoscrollReach / sy;
    view->scrollRectToVisible(MakeRect(location.x - dx, location.y - dy, 2 * dx, 2 * dy));
}

NS_DEFINE_CATEGORY(ZNRRegisterDocumentViewCursorRects) {
    Category<ZNRDocumentView>()
        .method("resetCursorRects", &resetDocumentViewCursorRects)
        .method("documentDidBecomeSelected", &ZNRDocumentViewDocumentDidBecomeSelected)
        .method(
            "documentDidSelectTool:",
            +[](ZNRDocumentView* view, Object*) { invalidateDocumentViewCursorRects(view); })
        .method("_autoscrollForDraggingInfo:timeDelta:", &ZNRDocumentViewAutoscrollForDraggingInfo);
}
