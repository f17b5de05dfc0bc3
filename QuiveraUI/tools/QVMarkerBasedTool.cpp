/*
 * Keeps the axis that a tool works about and has its marker redrawn when the axis, the main window
 * or the current tool changes. While useCurrentAxis_ is false the subclass's default counts;
 * otherwise currentAxis_ does. Redraw requests go through drawMarkerInWindow to the selected page
 * view and end in the subclass's drawMarkerInPageView. While the tool or its window steps down, a
 * Resigning scope makes drawsMarkerInPageView answer false, so a subclass that asks it can tell
 * removal from drawing.
 */
#include "QuiveraUI/tools/QVMarkerBasedTool.h"

#include "QuiveraUI/QuiveraUIFramework.h"
#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/page-editor/QVPageWindowController.h"

#include "QVKFoundation/Object+KLTObjectAdditions.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "QuiveraUI/Support/QVToolEventMasks.h"

#include "appkit/Application.h"
#include "appkit/Cursor.h"
#include "appkit/Window.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Log.h"

#include <cmath>

NS_DEFINE_CLASS(QVMarkerBasedTool)

using namespace ns;

void QVMarkerBasedTool::describeClass(ClassBuilder<QVMarkerBasedTool>& b) {
    NS_METHODS(b, drawMarkerIfNeeded, windowDidBecomeMain, windowDidResignMain, windowIsResigning)
        .method("currentAxisInPageView:", &QVMarkerBasedTool::currentAxisInPageView)
        .method("setCurrentAxis:inPageView:", &QVMarkerBasedTool::setCurrentAxisInPageView)
        NS_MEMBERS(useDefaultAxisInPageView, usesDefaultAxisInPageView, defaultAxisInPageView,
                   drawMarkerInPageView, drawMarkerInWindow, moveLeftInPageView, moveRightInPageView,
                   moveUpInPageView, moveDownInPageView)
        .method("_moveCurrentAxisBy:inPageView:", &QVMarkerBasedTool::moveCurrentAxisByInPageView);
}

QVMarkerBasedTool::~QVMarkerBasedTool() {
    // Covers a tool destroyed while it is still current, before toolWillResignCurrent could take
    // the observers away.
    NotificationCenter::defaultCenter()->removeObserver(this);
}

Point QVMarkerBasedTool::currentAxisInPageView(ZNRPageView* view) const {
    return useCurrentAxis_ ? currentAxis_ : defaultAxisInPageView(view);
}

void QVMarkerBasedTool::setCurrentAxisInPageView(Point axis, ZNRPageView* view) {
    if (useCurrentAxis_ && axis.x == currentAxis_.x && axis.y == currentAxis_.y) return;
    // Placing the axis exactly where the default shows it leaves the default in force. With a
    // default of (50, 50), setting (50, 50) changes nothing, and the axis goes on following the
    // default when that moves.
    if (!useCurrentAxis_) {
        Point shown = defaultAxisInPageView(view);
        if (axis.x == shown.x && axis.y == shown.y) return;
    }
    // Called before and after the change, so that the subclass is asked once with the old axis and
    // once with the new one. Dropping the first call would give it no chance to deal with the old
    // place.
    drawMarkerInPageView(view);
    currentAxis_ = axis;
    useCurrentAxis_ = true;
    drawMarkerInPageView(view);
}

void QVMarkerBasedTool::useDefaultAxisInPageView(ZNRPageView* view) {
    if (!useCurrentAxis_) return;
    drawMarkerInPageView(view);
    currentAxis_ = {};
    useCurrentAxis_ = false;
    drawMarkerInPageView(view);
}

bool QVMarkerBasedTool::usesDefaultAxisInPageView(ZNRPageView*) const {
    return !useCurrentAxis_;
}

// A subclass has to override this: currentAxisInPageView comes here whenever the user has placed
// no axis, which is the state after each toolDidBecomeCurrent.
Point QVMarkerBasedTool::defaultAxisInPageView(ZNRPageView*) const {
    KLTSubclassResponsibility(this, SEL("defaultAxisInPageView:"));
}

void QVMarkerBasedTool::drawMarkerInPageView(ZNRPageView*) {
    KLTSubclassResponsibility(this, SEL("drawMarkerInPageView:"));
}

void QVMarkerBasedTool::drawMarkerInWindow(Window* window) {
    if (!window) return;
    // This moves the keyboard focus to the selected page view as a side effect, so the arrow keys
    // reach it. A window without a page controller keeps its first responder, which is then tested
    // below.
    if (QVPageWindowController* controller = QVPageWindowController::ofWindow(window))
        window->makeFirstResponder(controller->selectedPageView());
    Responder* responder = window->firstResponder();
    auto* view = dynamicCast<ZNRPageEditorView>(responder);
    if (!view) {
        Log("%@ fr %@", "drawMarkerInWindow:", responder ? responder->isa()->name() : std::string("nil"));
        return;
    }
    drawMarkerInPageView(view);
}

void QVMarkerBasedTool::drawMarkerIfNeeded() {
    if (Window* main = Application::sharedApplication()->mainWindow()) drawMarkerInWindow(main);
}

void QVMarkerBasedTool::moveCurrentAxisByInPageView(Point offset, ZNRPageView* view) {
    // Starts from the axis in force, so the first arrow key turns a default axis into a placed
    // one: a default of (50, 50) moved right becomes a user axis at (51, 50).
    Point axis = currentAxisInPageView(view);
    setCurrentAxisInPageView({axis.x + offset.x, axis.y + offset.y}, view);
}

void QVMarkerBasedTool::windowDidBecomeMain(Notification* notification) {
    drawMarkerInWindow(notification ? dynamicCast<Window>(notification->object()) : nullptr);
}

void QVMarkerBasedTool::windowDidResignMain(Notification* notification) {
    // The window may still count as the main one at this moment; the raised counter makes
    // drawsMarkerInPageView false regardless.
    Resigning resigning(this);
    drawMarkerInWindow(notification ? dynamicCast<Window>(notification->object()) : nullptr);
}

void QVMarkerBasedTool::toolDidBecomeCurrent() {
    QVTool::toolDidBecomeCurrent();
    NotificationCenter* center = NotificationCenter::defaultCenter();
    // The null object means notifications from any window; the handler takes the window from the
    // notification.
    center->addObserver(this, SEL("windowDidBecomeMain:"), NSWindowDidBecomeMainNotification, nullptr);
    center->addObserver(this, SEL("windowDidResignMain:"), NSWindowDidResignMainNotification, nullptr);
    // Cleared before drawing, so the first marker stands at the default. The old currentAxis_ can
    // stay, since it is not read while the flag is false.
    useCurrentAxis_ = false;
    drawMarkerIfNeeded();
}

void QVMarkerBasedTool::toolWillResignCurrent() {
    {
        // The scope has to enclose the drawing: once it closes, the main window's page would count
        // as showing the marker again.
        Resigning resigning(this);
        drawMarkerIfNeeded();
    }
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->removeObserver(this, NSWindowDidBecomeMainNotification, nullptr);
    center->removeObserver(this, NSWindowDidResignMainNotification, nullptr);
    QVTool::toolWillResignCurrent();
}

Size QVMarkerBasedTool::pageViewMovementFromInvertGridManagerEnabled(Point from, bool) {
    return pageViewMovementIgnoringGridFrom(from);
}

Point QVMarkerBasedTool::pixelCentredPoint(Point point, ZNRPageView* view) {
    if (!view) return point;
    Point window = view->convertPointToView(point, nullptr);
    // Rounded in window coordinates, because the zoom scales page-view units and a whole number
    // there need not be a whole window unit.
    window = {std::round(window.x) + 0.5f, std::round(window.y) + 0.5f};
    return view->convertPointFromView(window, nullptr);
}

float QVMarkerBasedTool::screenPixels(float pixels, const ZNRPageView* view) {
    // At a scale of 2, 4 screen pixels are 2 page-view units. Without a view or a positive scale
    // the number comes back as it is.
    return view && view->viewScale() > 0 ? pixels / view->viewScale() : pixels;
}

bool QVMarkerBasedTool::drawsMarkerInPageView(const ZNRPageView* view) const {
    if (windowIsResigning() || !view || !view->window()) return false;
    return view->window() == Application::sharedApplication()->mainWindow();
}

bool QVMarkerBasedTool::selectionLayerIsLocked(ZNRPageView* view) {
    ZNRLayer* layer = view ? view->selectedLayer() : nullptr;
    // An unlocked view with no selected layer does not count as locked.
    return !view || view->isLocked() || (layer && !layer->isUnlocked());
}

std::string QVMarkerBasedTool::toolsText(const char* key) { return QVLocalizedString(key, "Tools"); }

// ---- Dragging the axis

Point QVMarkerBasedTool::axisOffsetForPageViewMovement(Size d, ZNRPageView*) const {
    return {d.width, d.height};
}

bool QVMarkerBasedTool::beginAxisDragLoopInPageView(Event* event, ZNRPageView* view) {
    beginEventLoop(event, LeftMouseDraggedMask, view);
    setCoalesceDrags(true);
    // Tested after the loop has begun, so the locked case has to end it before answering false;
    // callers then must not end it again.
    if (!selectionLayerIsLocked(view)) return true;
    Beep();
    endEventLoop();
    return false;
}

void QVMarkerBasedTool::dragAxisAtInPageView(Event* event, Point axis, ZNRPageView* view) {
    EventLoopGuard loopGuard;
    if (!beginAxisDragLoopInPageView(event, view)) return;
    // Pushed after the lock test, so the early return above has no cursor to pop. Both ways out
    // below pop it.
    Cursor::arrowCursor()->push();
    updateAxisTipAtPointInPageView(axis, view);
    getNextLoopEvent();
    // The loop is over after one further event: the press was released without a drag.
    if (!continueEventLoop()) {
        useDefaultAxisInPageView(view);
        Cursor::popCursor();
        endEventLoop();
        return;
    }
    // After one fetched event the previous one is the press, so this is where the drag began.
    const Point from = previousEventInfo()->locationInPageView();
    while (continueEventLoop()) {
        const Size d = pageViewMovementFrom(from);
        if (d.width != 0 || d.height != 0) {
            const Point offset = axisOffsetForPageViewMovement(d, view);
            // The offset is added to the axis at the press, not to the last one, so rounding does
            // not build up. With an axis at (100, 50) and a total movement of (10, 5), it lies at
            // (110, 55) however many steps that took.
            setCurrentAxisInPageView({axis.x + offset.x, axis.y + offset.y}, view);
            updateAxisTipAtPointInPageView(currentAxisInPageView(view), view);
        }
        updateInEventLoop();
        getNextLoopEvent();
    }
    popXCursor();
    Cursor::popCursor();
    endEventLoop();
}
