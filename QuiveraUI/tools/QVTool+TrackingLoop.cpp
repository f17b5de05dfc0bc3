// The modal loop a tool runs inside the mouse-down that started it.
#include "QuiveraUI/tools/QVTool.h"

#include "QuiveraEngine/graphics/ZNRControlPoint.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "QVKApplication/windows/KLTTipWindow.h"

#include "appkit/Application.h"
#include "appkit/ScrollView.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

#include <algorithm>
#include <vector>

using namespace ns;

namespace {

// A left mouse-up ends every loop and periodic events drive autoscroll:
// both are always taken, whatever mask the tool asked for.
constexpr unsigned alwaysTakenEvents = LeftMouseUpMask | PeriodicMask;
// In seconds: the first tick comes a fifth of a second after the start, then about twenty follow
// each second.
constexpr TimeInterval autoscrollDelay = 0.2;
constexpr TimeInterval autoscrollPeriod = 0.05;

// The tools whose loops run, innermost last: a tool that another tool asks
// to drag its graphic runs its loop inside the first one's mouse-down.
std::vector<Weak<QVTool>>& runningLoops() {
    // Weak entries do not keep a tool alive, so an entry can turn null while it is listed; the
    // guard and endEventLoop both drop such entries.
    static std::vector<Weak<QVTool>> loops;
    return loops;
}

// Without a window the point is passed through unchanged.
Point screenPoint(Window* window, Point windowPoint) {
    return window ? window->convertBaseToScreen(windowPoint) : windowPoint;
}

} // namespace

void QVTool::registerTrackingLoopMethods(ClassBuilder<QVTool>& b) {
    NS_METHODS(b, pageView, window, eventLoopGraphic, eventLoopLimitingGraphic, setEventLoopGraphic,
               setEventLoopControlPoint, setEventLoopLimitingGraphic, setCoalesceDrags, continueEventLoop,
               updateInEventLoop, wantsPeriodicEvents, peekNextLoopEvent, peekNextLoopEventBeforeDate,
               updateUIInEventLoop, updateCurrentEventInfoWithEvent, getNextLoopEvent,
               getNextLoopEventBeforeDate, initialEventInfo, previousEventInfo, currentEventInfo,
               currentEventModifierFlags, initialEffectiveLocation, pageViewMovementIgnoringGridFrom,
               pageViewMovementFrom, pageViewMovement, pageViewMovementOnCurrentEvent, endEventLoop,
               windowMovementOnCurrentEvent)
        .method("setEvent:eventMask:inPageView:", &QVTool::setEventEventMaskInPageView)
        .method("beginEventLoop:eventMask:inPageView:", &QVTool::beginEventLoop)
        .method("setEventLoopGraphic:controlPoint:", &QVTool::setEventLoopGraphicControlPoint)
        .method("_startPeriodicEvents", &QVTool::startPeriodicEvents)
        .method("_stopPeriodicEvents", &QVTool::stopPeriodicEvents)
        .method("pageViewMovementFrom:invertGridManagerEnabled:",
                &QVTool::pageViewMovementFromInvertGridManagerEnabled)
        .method("constrainPoint:relativeToPoint:", &QVTool::constrainPointRelativeToPoint);
}

// Notes how many loops run now. On leaving the scope, by return or by exception, the loops begun
// since are ended, innermost first: with a depth of 1 and three entries, two are ended and the
// outer one goes on.
QVTool::EventLoopGuard::EventLoopGuard() : depth_(runningLoops().size()) {}

QVTool::EventLoopGuard::~EventLoopGuard() {
    auto& loops = runningLoops();
    // Every pass has to shorten the list or this would not finish. A dead or already ended tool is
    // popped here, a running one removes itself in endEventLoop, and the handler below removes it
    // when that raises.
    while (loops.size() > depth_) {
        // A strong reference, so the tool outlives its own ending and can still be named in the
        // log.
        Ref<QVTool> tool(loops.back().get());
        if (!tool || !tool->isHandlingEventLoop()) {
            loops.pop_back();
            continue;
        }
        // An exception that escaped from this destructor would terminate the program.
        try {
            tool->endEventLoop();
        } catch (const Exception& exception) {
            // Unwinding already: the loop is over whatever its ending raised.
            Log("%@ - %@ while ending the loop of %@", exception.name(), exception.reason(),
                tool->isa()->name());
            // Does by hand what endEventLoop may not have reached, so that the next pass does not
            // meet the same tool as still running.
            tool->handlingEventLoop_ = false;
            std::erase_if(loops, [&](const Weak<QVTool>& t) { return t.get() == tool.get(); });
        }
    }
}

void QVTool::checkInLoop(const char* operation) const {
    if (!handlingEventLoop_)
        raise(NSInvalidArgumentException,
              "Attempt to %@ without an initial beginEventLoop:eventMask:inPageView:", operation);
}

// The three records start as one object, so movement is zero until the next mouse event, and a
// change to one, such as its modifier flags, shows in all. No running loop is required here,
// unlike in the accessors that call checkInLoop.
void QVTool::setEventEventMaskInPageView(Event* event, unsigned mask, ZNRPageView* view) {
    Ref<QVEventLoopInfo> record = QVEventLoopInfo::eventLoopInfoWithEventTool(event, this);
    initialEventInfo_ = record;
    previousEventInfo_ = record;
    currentEventInfo_ = record;
    pageView_ = Ref<ZNRPageView>(view);
    window_ = Ref<Window>(view ? view->window() : nullptr);
    nextEventMask_ = mask | alwaysTakenEvents;
}

// One tool cannot nest its own loop, though another tool may start one inside it. The flag goes up
// first because the loop's setters raise while it is down.
void QVTool::beginEventLoop(Event* event, unsigned mask, ZNRPageView* view) {
    if (handlingEventLoop_)
        raise(NSInvalidArgumentException, "Attempt to nest %@", "beginEventLoop:eventMask:inPageView:");
    handlingEventLoop_ = true;
    runningLoops().emplace_back(this);
    setEventEventMaskInPageView(event, mask, view);
    setEventLoopGraphic(nullptr);
    coalesceDrags_ = false;
    KLTTipWindow* tip = KLTTipWindow::sharedTipWindow();
    tip->setHidesOnDeactivate(true);
    if (event) tip->updateTipAtPoint(screenPoint(window_.get(), event->locationInWindow()));
}

ZNRPageView* QVTool::pageView() const {
    checkInLoop("pageView");
    return pageView_.get();
}

Window* QVTool::window() const {
    checkInLoop("window");
    return window_.get();
}

// Fixes where the drag is taken to start. With a control point that is the point itself, not the
// pointer: a press 3 units beside a handle still counts from the handle. Without one it is the
// pressed location.
void QVTool::setEventLoopGraphicControlPoint(ZNRGraphic* graphic, ZNRControlPoint* point) {
    checkInLoop("setEventLoopGraphic:controlPoint:");
    graphic_ = Ref<ZNRGraphic>(graphic);
    // Comes before the location is read below, because a change of limiting graphic discards the
    // locations kept in the records.
    setEventLoopLimitingGraphic(graphic ? graphic->containingGraphic() : nullptr);
    if (!graphic) return;
    Point local = point ? point->location() : initialEventInfo_->locationInGraphic();
    // Stored in base coordinates; initialEffectiveLocation converts it back through the graphic
    // each time it is asked.
    initialEventInfo_->setEffectiveLocation(graphic->convertPointToBase(local));
    if (pageView_) pageView_->drawRulerlinesWithGraphic(graphic);
}

// A null point takes the graphic away from the loop as well.
void QVTool::setEventLoopControlPoint(ZNRControlPoint* point) {
    checkInLoop("setEventLoopControlPoint:");
    setEventLoopGraphicControlPoint(point ? point->graphic() : nullptr, point);
}

void QVTool::setEventLoopLimitingGraphic(ZNRGraphic* graphic) {
    checkInLoop("setEventLoopLimitingGraphic:");
    // An unchanged graphic keeps the locations already worked out.
    if (limitingGraphic_.get() == graphic) return;
    limitingGraphic_ = graphic;
    // A location kept for the old limiting graphic would be in the wrong space.
    for (QVEventLoopInfo* record :
         {initialEventInfo_.get(), previousEventInfo_.get(), currentEventInfo_.get()})
        if (record) record->invalidateLocations();
}

// Also false without a record, so a loop that tests this stops once endEventLoop has cleared the
// records.
bool QVTool::continueEventLoop() const {
    return currentEventInfo_ && currentEventInfo_->type() != unsigned(EventType::LeftMouseUp);
}

// The flag is set only when this tool itself starts the events, so stopPeriodicEvents cannot cut
// off those another loop relies on.
void QVTool::startPeriodicEvents() {
    if (generatingPeriodic_) return;
    EventQueue& queue = Application::sharedApplication()->eventQueue();
    // Another loop's periodic events (a drag session's) serve this one as well.
    if (queue.periodicEventsRunning()) return;
    queue.startPeriodicEvents(autoscrollDelay, autoscrollPeriod);
    generatingPeriodic_ = true;
}

void QVTool::stopPeriodicEvents() {
    if (!generatingPeriodic_) return;
    generatingPeriodic_ = false;
    if (Application* app = Application::existing()) app->eventQueue().stopPeriodicEvents();
}

// Decides after an event whether the view should scroll. The ticks begin when the pointer leaves
// the visible part and end when it is back, unless the tool wants them throughout.
void QVTool::updateInEventLoop() {
    if (!pageView_) {
        Log("**** updateInEventLoop with no _pageView");
        return;
    }
    if (!currentEventInfo_ || !currentEventInfo_->isMouseEventType()) return;
    Point p = currentEventInfo_->locationInPageView();
    Rect bounds = pageView_->bounds();
    // The pointer is first brought to the nearest point of the page view. With the left edge at 0
    // in sight, a pointer at x = -40 counts as 0 and asks for no scrolling, as there is nothing
    // further left to show. The inner max keeps the upper limit from falling below the lower one,
    // which std::clamp does not allow.
    p.x = std::clamp(p.x, MinX(bounds), std::max(MinX(bounds), MaxX(bounds)));
    p.y = std::clamp(p.y, MinY(bounds), std::max(MinY(bounds), MaxY(bounds)));
    if (PointInRect(p, pageView_->visibleRect()) && !wantsPeriodicEvents()) {
        stopPeriodicEvents();
        return;
    }
    auto* scrollView = dynamicCast<ScrollView>(pageView_->enclosingScrollView());
    View* documentView = scrollView ? scrollView->documentView() : nullptr;
    if (!documentView) return;
    // With the whole document in sight there is nowhere to scroll, so no ticks are started for it.
    if (!wantsPeriodicEvents() && documentView->visibleRect() == documentView->bounds()) return;
    startPeriodicEvents();
    // A tick brings no pointer position of its own. The current record still holds the last mouse
    // event, so the view goes on scrolling while the mouse is held still.
    documentView->autoscroll(currentEventInfo_->event());
}

Ref<Event> QVTool::peekNextLoopEvent() {
    return peekNextLoopEventBeforeDate(RunLoop::DistantFuture);
}

// Leaves the event in the queue. Null means either that the date passed or that the next event
// belongs to another window, so it does not prove the queue empty.
Ref<Event> QVTool::peekNextLoopEventBeforeDate(TimeInterval date) {
    Ref<Event> event = Application::sharedApplication()->nextEventMatchingMask(
        nextEventMask_, date, NSEventTrackingRunLoopMode, false);
    return event && event->window() == window_.get() ? event : nullptr;
}

void QVTool::updateUIInEventLoop() {
    if (!currentEventInfo_) return;
    KLTTipWindow* tip = KLTTipWindow::sharedTipWindow();
    Point at = screenPoint(window_.get(), currentEventInfo_->locationInWindow());
    if (graphic_ && pageView_) {
        pageView_->updateRulerlinesWithGraphic(graphic_.get());
        // Converted to window coordinates first; then just the origin moves to the screen, and the
        // size carries over.
        Rect avoid = pageView_->convertRectToView(graphic_->convertRectToBase(graphic_->bounds()), nullptr);
        avoid.origin = screenPoint(window_.get(), avoid.origin);
        tip->updateTipAtPointAvoidingRect(at, avoid);
    } else {
        tip->updateTipAtPoint(at);
    }
}

// A modifier change alters the current record in place and a tick only drops its locations, so
// neither counts as a step of the pointer. Other events move the current record to previous and
// get a new one. A null event, after a timeout, changes nothing and the last event is answered
// again.
Event* QVTool::updateCurrentEventInfoWithEvent(Event* event) {
    if (event) {
        switch (event->type()) {
        case EventType::FlagsChanged:
            if (currentEventInfo_) currentEventInfo_->setModifierFlags(event->modifierFlags());
            break;
        case EventType::Periodic:
            // The view may have scrolled under the pointer.
            if (currentEventInfo_) currentEventInfo_->invalidateLocations();
            break;
        default:
            if (currentEventInfo_ != previousEventInfo_) previousEventInfo_ = currentEventInfo_;
            currentEventInfo_ = QVEventLoopInfo::eventLoopInfoWithEventTool(event, this);
            break;
        }
    }
    return currentEventInfo_ ? currentEventInfo_->event() : nullptr;
}

Event* QVTool::getNextLoopEvent() {
    return getNextLoopEventBeforeDate(RunLoop::DistantFuture);
}

// Refreshes rulers and tip before it waits, so they show what the tool did with the event before.
// When the date passes, the caller gets the last event once more, so null is no sign of a timeout.
Event* QVTool::getNextLoopEventBeforeDate(TimeInterval date) {
    checkInLoop("getNextLoopEventBeforeDate:");
    updateUIInEventLoop();
    Application* app = Application::sharedApplication();
    Ref<Event> event;
    do {
        // Takes events of all kinds and drops the unwanted ones; asking for the mask alone would
        // leave them queued, to be acted on after the loop.
        event = app->nextEventMatchingMask(AnyEventMask, date, NSEventTrackingRunLoopMode, true);
    } while (event && !(nextEventMask_ & event->mask()));
    Event* result = updateCurrentEventInfoWithEvent(event.get());
    // With P as the current record and drags D1 to D4 waiting, D1 has become current and P
    // previous. The rest are then taken, D4 replaces D1, and the tool sees one movement from P to
    // D4.
    if (coalesceDrags_ && currentEventInfo_->type() == unsigned(EventType::LeftMouseDragged)) {
        Ref<Event> last;
        EventQueue& queue = app->eventQueue();
        // The burst ends at a drag of another window.
        while (Ref<Event> drag = queue.take(LeftMouseDraggedMask, false)) {
            // The drag has only been looked at so far, so one for another window stays in the
            // queue.
            if (drag->window() != window_.get()) break;
            last = queue.take(LeftMouseDraggedMask, true);
        }
        if (last) {
            // The record before the burst stays the previous one.
            currentEventInfo_ = QVEventLoopInfo::eventLoopInfoWithEventTool(last.get(), this);
            // Keeps the application's current event the same as the one answered here.
            app->setCurrentEvent(last.get());
            result = currentEventInfo_->event();
        }
    }
    return result;
}

unsigned QVTool::currentEventModifierFlags() const {
    return currentEventInfo_ ? currentEventInfo_->modifierFlags() : 0;
}

// Answers in the graphic's coordinates as they are now, or in base coordinates when the loop has
// no graphic.
Point QVTool::initialEffectiveLocation() const {
    if (!initialEventInfo_) return {};
    Point base = initialEventInfo_->effectiveLocation();
    return graphic_ ? graphic_->convertPointFromBase(base) : base;
}

// Raises when no loop runs, so a second call is an error. The ruler lines go first, while the page
// view is still known. The flag and the list entry follow before the rest is released, so a guard
// that runs after a later failure finds this loop already over.
void QVTool::endEventLoop() {
    checkInLoop("endEventLoop");
    if (graphic_ && pageView_) pageView_->eraseRulerlines();
    handlingEventLoop_ = false;
    std::erase_if(runningLoops(), [this](const Weak<QVTool>& tool) { return !tool || tool.get() == this; });
    pageView_ = nullptr;
    window_ = nullptr;
    graphic_ = nullptr;
    currentEventInfo_ = nullptr;
    previousEventInfo_ = nullptr;
    initialEventInfo_ = nullptr;
    stopPeriodicEvents();
    KLTTipWindow::sharedTipWindow()->setAttributedTipString(nullptr);
}
