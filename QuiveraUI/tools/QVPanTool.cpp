// The hand's drags. The visible rectangle is read once at the press and
// moved by every step of the pointer, so the steps add up against it and
// the scroll view clamps what it cannot show.
#include "QuiveraUI/tools/QVPanTool.h"
#include "QuiveraUI/Support/QVLocalizedString.h"

#include "QuiveraUI/documents/page-editor/QVPageWindowController.h"
#include "QuiveraUI/tools/QVToolContextMenu.h"
#include "QuiveraUI/tools/ZNRDocumentView+PanTool.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/Application.h"
#include "appkit/Cursor.h"
#include "appkit/ScrollView.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runloop/RunLoopMode.h"

NS_DEFINE_CLASS(QVPanTool)

using namespace ns;

namespace {

// One step of the hand: the pointer moved from `from` to `to` (both in the
// document view) and the document follows it.
void panStep(View* documentView, Rect& visible, Point from, Point to) {
    // The rectangle moves against the pointer: if that goes from x 150 to 140, an origin of 100
    // becomes 110 and the content shifts left by 10. The caller's rectangle is changed in place
    // and serves the next step.
    visible.origin.x -= to.x - from.x;
    visible.origin.y -= to.y - from.y;
    documentView->scrollRectToVisible(visible);
}

} // namespace

std::string QVPanTool::Meta::toolDisplayName() const {
    return QVLocalizedString("QVPanTool", "Tools", "Pan");
}

void QVPanTool::describeClass(ClassBuilder<QVPanTool>& b) {
    b.method("_menuForEvent:inPageOrDocumentView:", &QVPanTool::menuForEventInPageOrDocumentView);
}

bool QVDocumentViewHasMoreThanShows(const View* documentView) {
    // A view outside a scroll view has nothing to scroll, so it counts as fully shown.
    if (!documentView || !documentView->enclosingScrollView()) return false;
    return QVEdgesDiffer(documentView->visibleRect(), documentView->bounds());
}

Image* QVPanTool::toolImage() {
    Cursor* hand = metaclassCast<QVTool>(isa())->openHandCursor();
    // A cursor the window system draws itself has no picture: the shipped one.
    if (Image* picture = hand ? hand->image() : nullptr) return picture;
    return QVTool::toolImage();
}

Cursor* QVPanTool::cursor() const {
    return metaclassCast<QVTool>(isa())->openHandCursor();
}

bool QVPanTool::isEnabledForDocumentWindow(ZNRDocument*, Window* window) const {
    QVPageWindowController* controller = QVPageWindowController::ofWindow(window);
    // A window without a page controller leaves the tool disabled.
    return controller && QVDocumentViewHasMoreThanShows(controller->documentView());
}

void QVPanTool::mouseDownInPageView(Event* event, ZNRPageView* view) {
    // Without an enclosing scroll view there is nothing to pan, and the press is dropped before a
    // cursor is pushed or a loop begun.
    ScrollView* scrollView = view ? dynamicCast<ScrollView>(view->enclosingScrollView()) : nullptr;
    View* documentView = scrollView ? scrollView->documentView() : nullptr;
    if (!event || !documentView) return;
    Rect visible = documentView->visibleRect();
    Point from = documentView->convertPointFromView(event->locationInWindow(), nullptr);
    Cursor* hand = metaclassCast<QVTool>(isa())->closedHandCursor();
    // Pushed after the early return and popped after the loop, so the cursor stack stays balanced.
    hand->push();
    {
        EventLoopGuard loopGuard;
        beginEventLoop(event, LeftMouseDraggedMask, view);
        setCoalesceDrags(true);
        // The first turn works on the press itself, before another event is fetched, and so moves
        // nothing.
        while (continueEventLoop()) {
            const Point window = currentEventInfo()->locationInWindow();
            panStep(documentView, visible, from, documentView->convertPointFromView(window, nullptr));
            // Converted again after the scroll, since the same window point now lies elsewhere in
            // the document. After a scroll by 10 the pointer that was at 140 is at 150 again;
            // keeping 140 would make the next step count that scroll as pointer movement.
            from = documentView->convertPointFromView(window, nullptr);
            getNextLoopEvent();
        }
        endEventLoop();
    }
    hand->pop();
    toolWasUsed();
}

void QVPanTool::mouseDownInDocumentView(Event* event, View* documentView) {
    // Between pages there is no page view to give to beginEventLoop, so this method fetches the
    // events itself, with the same steps as mouseDownInPageView.
    if (!event || !documentView || !documentView->enclosingScrollView()) return;
    Rect visible = documentView->visibleRect();
    Point from = documentView->convertPointFromView(event->locationInWindow(), nullptr);
    Cursor* hand = metaclassCast<QVTool>(isa())->closedHandCursor();
    hand->push();
    Application* app = Application::sharedApplication();
    for (;;) {
        // Waits without a time limit and takes the event off the queue. The mask leaves other
        // kinds of event queued until the drag is over.
        Ref<Event> next = app->nextEventMatchingMask(LeftMouseUpMask | LeftMouseDraggedMask, RunLoop::DistantFuture,
                                                     NSEventTrackingRunLoopMode, true);
        // The release ends the drag without a step of its own, so the document stays where the
        // last drag event put it.
        if (!next || next->type() == EventType::LeftMouseUp) break;
        const Point window = next->locationInWindow();
        panStep(documentView, visible, from, documentView->convertPointFromView(window, nullptr));
        // As in mouseDownInPageView, the pointer is read anew because the scroll has moved the
        // document under it.
        from = documentView->convertPointFromView(window, nullptr);
    }
    hand->pop();
    toolWasUsed();
}

Ref<Menu> QVPanTool::menuForEventInPageView(Event* event, ZNRPageView* view) {
    return menuForEventInPageOrDocumentView(event, view);
}

Ref<Menu> QVPanTool::menuForEventInDocumentView(Event* event, View* documentView) {
    return menuForEventInPageOrDocumentView(event, documentView);
}

Ref<Menu> QVPanTool::menuForEventInPageOrDocumentView(Event*, View*) {
    // Neither the event nor the view is looked at, so a page and the space between pages offer the
    // same commands.
    return QVToolContextMenu("Pan Context Menu",
                             {{"Pan Left", "panLeft:"},
                              {"Pan Right", "panRight:"},
                              {"Pan Up", "panUp:"},
                              {"Pan Down", "panDown:"},
                              {},
                              {"Pan to Page Center", "panToPageCenter:"}},
                             true);
}
