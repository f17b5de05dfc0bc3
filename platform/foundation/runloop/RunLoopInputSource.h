#pragma once
// The source of events that the run loop waits on besides its timers: the
// application's event queue. The loop never takes events itself; it stops
// waiting when one is ready and leaves it to whoever runs the loop (the
// application's event loop or a tool's tracking loop).
#include "foundation/runtime/Export.h"
#include "foundation/time/Clock.h"

#include <string_view>

namespace ns {

class NS_EXPORT RunLoopInputSource {
public:
    // Whether an event is ready to be taken while the loop runs in `mode`.
    virtual bool hasPendingEvent(std::string_view mode) const = 0;
    // When the source will next have an event of its own making (a scripted
    // event due later, a periodic event), or infinity when it cannot tell.
    virtual TimeInterval nextEventTime(std::string_view mode) const = 0;
    // Blocks until an event may be ready or `deadline` passes. A source fed
    // from outside the program (a display connection) overrides this to wait
    // on its connection; the default waits on the clock.
    virtual void waitUntil(TimeInterval deadline) { Clock::current().waitUntil(deadline); }

protected:
    // Out of line, so the interface's type information lives once, in this library.
    virtual ~RunLoopInputSource();
};

} // namespace ns
