/*
 * Runs a nested event loop that hands each event to the first entry whose mask covers it, until a
 * handler answers false, a release arrives that no entry takes, or the queue returns nothing.
 */
#include "appkit/MouseTracker.h"

#include "appkit/Application.h"
#include "foundation/runloop/RunLoop.h"

namespace ns {

MouseTracker& MouseTracker::on(EventMask mask, Handler handler) {
    entries_.push_back({mask, std::move(handler)});
    return *this;
}

Ref<Event> MouseTracker::track() {
    // Drags and releases are requested even without handlers, so that an unhandled release can end
    // the loop.
    EventMask mask = LeftMouseDraggedMask | LeftMouseUpMask;
    for (const Entry& entry : entries_)
        mask |= entry.mask;
    Application* app = Application::sharedApplication();
    for (;;) {
        Ref<Event> event =
            app->nextEventMatchingMask(mask, RunLoop::DistantFuture, NSEventTrackingRunLoopMode, true);
        if (!event) return nullptr;
        const Entry* taker = nullptr;
        // Entries are tried in the order they were added, so an earlier one hides a later one for
        // the same event.
        for (const Entry& entry : entries_)
            if (entry.mask & event->mask()) {
                taker = &entry;
                break;
            }
        // A release handler that answers true keeps tracking going after the button is up.
        bool goesOn = taker ? taker->handler(event.get()) : event->type() != EventType::LeftMouseUp;
        if (!goesOn) return event;
    }
}

} // namespace ns
