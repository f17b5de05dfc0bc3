#pragma once
// Where events come from besides the program itself: the seam a display
// backend plugs into. The application's queue asks its source to wait for
// input; the source posts what arrives into the queue (EventQueue::post).
// Without a source (headless, in tests) the queue only holds what the
// program and the tests post.
#include "foundation/time/Clock.h"
#include "foundation/runtime/Export.h"

namespace ns {

class EventQueue;

class NS_EXPORT EventSource {
public:
    virtual ~EventSource() = default;
    // Blocks until input may have arrived or `deadline` passes, posting what arrived to `queue`.
    virtual void waitForEvents(EventQueue& queue, TimeInterval deadline) = 0;
};

} // namespace ns
