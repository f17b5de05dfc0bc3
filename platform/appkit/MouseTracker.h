#pragma once
// Follows the mouse from a press to its release, inside the mouseDown that
// began it: the loop controls, cells, scrollers, split views, colour wells,
// text views and menus run. It takes only the events it tracks from the
// application's queue, in the event-tracking mode, and hands each to its
// handler. The application draws its windows whenever the loop is about to
// wait, so what each step changed is on the screen while the button is down.
#include "appkit/Event.h"

#include <functional>
#include <vector>

namespace ns {

class NS_EXPORT MouseTracker {
public:
    // Answers whether tracking goes on.
    using Handler = std::function<bool(Event*)>;

    // Drags of the left button; without a handler they are taken and passed over.
    MouseTracker& onDrag(Handler handler) { return on(LeftMouseDraggedMask, std::move(handler)); }
    // The release; without a handler it ends tracking.
    MouseTracker& onUp(Handler handler) { return on(LeftMouseUpMask, std::move(handler)); }
    // Periodic events, which the caller starts and stops.
    MouseTracker& onPeriodic(Handler handler) { return on(PeriodicMask, std::move(handler)); }
    // Any other events to take while tracking (a menu's keys and presses).
    MouseTracker& on(EventMask mask, Handler handler);

    // Runs until the release, or until a handler answers false; answers the
    // event that ended tracking, nil when the wait ended without one.
    Ref<Event> track();

private:
    struct Entry {
        EventMask mask;
        Handler handler;
    };
    std::vector<Entry> entries_;
};

} // namespace ns
