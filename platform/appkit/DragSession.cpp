/*
 * Runs a single drag from start to end. run() builds the session, makes it the current one and
 * hands it to the installed driver, whose moves, rests and drop come back as calls on the session.
 * Each placement of the pointer refreshes the shared DraggingInfo, picks the destination from the
 * views under it and records that view's answer, which later decides whether a drop is attempted.
 * drop() and cancel() set ended_, after which further moves, rests and cancels do nothing, so
 * run() can cancel without checking first.
 */
#include "appkit/DragSession.h"

#include "appkit/Application.h"
#include "appkit/Event.h"
#include "appkit/Image.h"
#include "appkit/Pasteboard.h"
#include "appkit/SelectorCall.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS(DragSession)

namespace {

struct SessionState {
    DragSession::Driver driver;
    Ref<DragSession> current;
    int lastSequenceNumber = 0;
};

SessionState& sessionState() {
    // The reset hook is registered once, on first use. It calls sessionState() only when it runs
    // later, since entering this function again during the initialization of its static would be
    // undefined. The sequence number is not reset and goes on counting.
    static SessionState shared = [] {
        addProcessReset([] {
            sessionState().driver = nullptr;
            sessionState().current = nullptr;
        });
        return SessionState{};
    }();
    return shared;
}

// The optional messages of sources and destinations go through here: `otherwise` is the answer
// taken for a receiver that does not implement the selector.
bool answersYes(Object* receiver, const char* selector, bool otherwise) {
    if (!receiver->respondsToSelector(selector)) return otherwise;
    return fromObject<bool>(receiver->performSelector(selector).get());
}

bool answersYes(Object* receiver, const char* selector, Object* argument, bool otherwise) {
    if (!receiver->respondsToSelector(selector)) return otherwise;
    return fromObject<bool>(receiver->performSelector(selector, argument).get());
}

} // namespace

DragOperation DragOperationMaskForModifiers(DragOperation mask, unsigned modifierFlags) {
    DragOperation allowed = DragOperationNone;
    if (modifierFlags & ControlKeyMask) allowed |= DragOperationLink;
    if (modifierFlags & AlternateKeyMask) allowed |= DragOperationCopy;
    if (modifierFlags & CommandKeyMask) allowed |= DragOperationGeneric;
    // With a mask of copy and move (17), Option leaves 17 & 1 = 1, a copy; Control leaves 17 & 2 =
    // 0, so nothing is allowed. Control and Option together allow 3, which again leaves 1.
    return allowed == DragOperationNone ? mask : mask & allowed;
}

void DragSession::setDriver(Driver driver) {
    sessionState().driver = std::move(driver);
}

DragSession* DragSession::current() {
    return sessionState().current.get();
}

DragSession::DragSession(Ref<DraggingInfo> info, Point pointerOnScreen, Size imageOffset,
                         unsigned modifierFlags, bool slideBack)
    : info_(std::move(info)), pointer_(pointerOnScreen), imageOffset_(imageOffset), slideBack_(slideBack) {
    // A source that does not answer the mask message, or no source at all, leaves sourceMask_ at
    // DragOperationEvery.
    Object* source = info_->draggingSource();
    if (source && source->respondsToSelector("draggingSourceOperationMaskForLocal:"))
        // Every window is this program's, so every destination is local.
        sourceMask_ = fromObject<unsigned>(
            source->performSelector("draggingSourceOperationMaskForLocal:", toObject(true).get()).get());
    ignoresModifiers_ = source && answersYes(source, "ignoreModifierKeysWhileDragging", false);
    // Comes last because it reads both sourceMask_ and ignoresModifiers_.
    updateMask(modifierFlags);
}

DragOperation DragSession::run(Image* image, Window* sourceWindow, Point imageOrigin, Event* event,
                               Pasteboard* pasteboard, Object* source, bool slideBack) {
    SessionState& shared = sessionState();
    if (shared.current || !pasteboard) return DragOperationNone; // one drag at a time
    auto toScreen = [&](Point point) {
        return sourceWindow ? sourceWindow->convertBaseToScreen(point) : point;
    };
    Point imageOnScreen = toScreen(imageOrigin);
    // Without an event the pointer is taken to be at the image's origin, which makes the offset
    // zero. With the image at (100, 50) and the pointer at (110, 70) the offset is (-10, -20), and
    // adding it to any later pointer position gives the image's origin again.
    Point pointer = event ? toScreen(event->locationInWindow()) : imageOnScreen;
    auto info = make<DraggingInfo>(pasteboard, source, image, ++shared.lastSequenceNumber);
    Ref<DragSession> session =
        make<DragSession>(info, pointer, Size{imageOnScreen.x - pointer.x, imageOnScreen.y - pointer.y},
                          event ? event->modifierFlags() : 0u, slideBack);
    // Set before the source hears that the drag began, so that current() already answers this
    // session during that message.
    shared.current = session;
    if (source) sendWithArguments(source, "draggedImage:beganAt:", {image, toObject(imageOnScreen).get()});
    try {
        // The drag begins where the button went down: the view pressed, if it
        // takes the drag, holds it first and sees it leave, however far the
        // pointer has gone by the first move the driver reports.
        if (event) session->placePointer(pointer, event->modifierFlags());
        if (shared.driver) shared.driver(session.get());
    } catch (...) {
        // The destination and the source are told of the end before the exception goes on, and
        // clearing the current session lets another drag start.
        session->cancel();
        shared.current = nullptr;
        throw;
    }
    session->cancel(); // a driver that stopped without a drop
    shared.current = nullptr;
    return session->operation();
}

void DragSession::updateMask(unsigned modifierFlags) {
    modifierFlags_ = modifierFlags;
    // Always computed from the full sourceMask_, not from the previous mask, so releasing a
    // modifier key gives back the operations it had ruled out.
    info_->mask_ =
        ignoresModifiers_ ? sourceMask_ : DragOperationMaskForModifiers(sourceMask_, modifierFlags);
}

View* DragSession::viewAt(Point screenPoint, Window** window) const {
    *window = nullptr;
    // The first window in this order that holds the point settles the search. If it has no view
    // there the result is nil, with `window` still set, and windows after it are not tried.
    for (const Ref<Window>& candidate : Application::sharedApplication()->orderedWindows()) {
        if (candidate->ignoresMouseEvents() || !PointInRect(screenPoint, candidate->frame())) continue;
        *window = candidate.get();
        return candidate->viewAtPoint(candidate->convertScreenToBase(screenPoint));
    }
    return nullptr;
}

View* DragSession::destinationFrom(View* view) const {
    std::vector<std::string> offered = info_->draggingPasteboard()->types();
    // Walks outwards from the deepest view, so the nearest one that registered an offered type
    // wins. One type in common is enough.
    for (; view; view = view->superview())
        for (const std::string& type : view->registeredDraggedTypes())
            if (std::find(offered.begin(), offered.end(), type) != offered.end()) return view;
    return nullptr;
}

DragOperation DragSession::ask(View* view, const char* selector) const {
    // A view without the selector keeps its last answer: lacking draggingUpdated:, what it said on
    // entering still stands. A given answer is cut down to the current mask, so 17 under a mask of
    // 1 counts as 1.
    if (!view->respondsToSelector(selector)) return lastAnswer_;
    return fromObject<unsigned>(view->performSelector(selector, info_.get()).get()) & info_->mask_;
}

void DragSession::leaveDestination(const char* selector) {
    // The view is held and the fields are cleared before the message goes out, so the handler
    // finds a session that no longer has a destination.
    Ref<View> left = destination_.strong();
    destination_ = nullptr;
    lastAnswer_ = DragOperationNone;
    if (left && left->respondsToSelector(selector)) left->performSelector(selector, info_.get());
}

void DragSession::moveTo(Window* window, Point pointInWindow, unsigned modifierFlags) {
    moveToScreenPoint(window ? window->convertBaseToScreen(pointInWindow) : pointInWindow, modifierFlags);
}

void DragSession::moveToScreenPoint(Point screenPoint, unsigned modifierFlags) {
    if (ended_) return;
    Point imageOnScreen{screenPoint.x + imageOffset_.width, screenPoint.y + imageOffset_.height};
    // The source hears of the move before any destination does.
    if (Object* source = info_->draggingSource())
        sendWithArguments(source,
                          "draggedImage:movedTo:", {info_->draggedImage(), toObject(imageOnScreen).get()});
    placePointer(screenPoint, modifierFlags);
}

void DragSession::placePointer(Point screenPoint, unsigned modifierFlags) {
    pointer_ = screenPoint;
    // The mask and the positions must be current before a destination is asked, because it reads
    // them from info_ and ask() narrows its answer by the same mask.
    updateMask(modifierFlags);
    Point imageOnScreen{screenPoint.x + imageOffset_.width, screenPoint.y + imageOffset_.height};
    Window* window = nullptr;
    View* under = viewAt(screenPoint, &window);
    underPointer_ = under;
    info_->destinationWindow_ = window;
    info_->location_ = window ? window->convertScreenToBase(screenPoint) : screenPoint;
    info_->imageLocation_ = window ? window->convertScreenToBase(imageOnScreen) : imageOnScreen;

    View* target = destinationFrom(under);
    // A change of target makes the old view hear its exit before the new one hears its entry. When
    // both are nil, neither branch sends anything.
    if (target != destination_.get()) {
        leaveDestination("draggingExited:");
        if (!target) return;
        destination_ = target;
        // ask() falls back on lastAnswer_, so a view that does not implement draggingEntered:
        // starts out as refusing.
        lastAnswer_ = DragOperationNone;
        lastAnswer_ = ask(target, "draggingEntered:");
    } else if (target) {
        lastAnswer_ = ask(target, "draggingUpdated:");
    }
}

void DragSession::rest(TimeInterval delta) {
    if (ended_) return;
    if (Ref<View> target = destination_.strong())
        if (answersYes(target.get(), "wantsPeriodicDraggingUpdates", true))
            lastAnswer_ = ask(target.get(), "draggingUpdated:");
    // The views under the pointer scroll when it rests near their edge.
    Ref<Object> seconds = toObject(delta);
    // Starts at the view under the pointer, not at the destination, so scrolling works over views
    // that take no drop. Each view is held while its handler runs, which may change the hierarchy.
    for (Ref<View> view = underPointer_.strong(); view; view = Ref<View>(view->superview()))
        if (view->respondsToSelector("_autoscrollForDraggingInfo:timeDelta:"))
            view->performSelector("_autoscrollForDraggingInfo:timeDelta:", info_.get(), seconds.get());
}

DragOperation DragSession::drop() {
    if (ended_) return operation_;
    Ref<View> target = destination_.strong();
    DragOperation offered = lastAnswer_;
    if (target && offered != DragOperationNone) {
        Ref<DragSession> keep(this);
        // A missing prepareForDragOperation: counts as consent, but a missing
        // performDragOperation: counts as failure. The second is sent only if the first agreed,
        // and concludeDragOperation: only if both did.
        bool done = answersYes(target.get(), "prepareForDragOperation:", info_.get(), true) &&
                    answersYes(target.get(), "performDragOperation:", info_.get(), false);
        if (done && target->respondsToSelector("concludeDragOperation:"))
            target->performSelector("concludeDragOperation:", info_.get());
        // The operation reported is the destination's last dragging answer; performDragOperation:
        // only decides whether it stands.
        operation_ = done ? offered : DragOperationNone;
        if (target->respondsToSelector("draggingEnded:"))
            target->performSelector("draggingEnded:", info_.get());
        destination_ = nullptr;
    } else {
        // Nothing here takes it: the destination, if any, sees it leave.
        leaveDestination("draggingExited:");
        if (target && target->respondsToSelector("draggingEnded:"))
            target->performSelector("draggingEnded:", info_.get());
        operation_ = DragOperationNone;
    }
    ended_ = true;
    slidBack_ = operation_ == DragOperationNone && slideBack_;
    // Sent after operation_ and ended_ are set, so a source that calls cancel() or drop() from its
    // handler does not end the drag twice.
    tellSourceEnded();
    return operation_;
}

void DragSession::cancel() {
    if (ended_) return;
    Ref<View> target = destination_.strong();
    leaveDestination("draggingExited:");
    if (target && target->respondsToSelector("draggingEnded:"))
        target->performSelector("draggingEnded:", info_.get());
    operation_ = DragOperationNone;
    ended_ = true;
    // A cancelled drag has no operation, so the image slides back whenever the caller asked for
    // that.
    slidBack_ = slideBack_;
    tellSourceEnded();
}

void DragSession::tellSourceEnded() {
    Object* source = info_->draggingSource();
    if (!source) return;
    Point imageOnScreen{pointer_.x + imageOffset_.width, pointer_.y + imageOffset_.height};
    sendWithArguments(source, "draggedImage:endedAt:operation:",
                      {info_->draggedImage(), toObject(imageOnScreen).get(), toObject(operation_).get()});
}

void View::dragImage(Image* image, Point at, Size offset, Event* event, Pasteboard* pasteboard,
                     Object* source, bool slideBack) {
    // A nil view stands for the window's base coordinates, which run() expects. The window's own
    // version below already gets its point in them.
    Point origin = convertPointToView(at, nullptr);
    DragSession::run(image, window(), {origin.x + offset.width, origin.y + offset.height}, event, pasteboard,
                     source, slideBack);
}

void Window::dragImage(Image* image, Point at, Size offset, Event* event, Pasteboard* pasteboard,
                       Object* source, bool slideBack) {
    DragSession::run(image, this, {at.x + offset.width, at.y + offset.height}, event, pasteboard, source,
                     slideBack);
}

NS_DEFINE_CATEGORY(RegisterDraggingAdditions) {
    Category<View>().method("dragImage:at:offset:event:pasteboard:source:slideBack:", &View::dragImage);
    Category<Window>().method("dragImage:at:offset:event:pasteboard:source:slideBack:", &Window::dragImage);
}

} // namespace ns
