#pragma once
// The application's queue of events, plugged into the run loop as its input
// source: the loop stops waiting when an event is ready and leaves it to the
// application's event loop or a tracking loop (nextEventMatchingMask). It
// also makes the periodic events, at their times on the run loop's clock.
#include "appkit/Event.h"
#include "foundation/runloop/RunLoopInputSource.h"

#include <deque>
#include <functional>
#include <vector>

namespace ns {

class EventSource;

class NS_EXPORT EventQueue : public RunLoopInputSource {
public:
    EventQueue() = default;
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;
    virtual ~EventQueue() = default;

    void post(Event* event, bool atStart = false);
    // The first event matching `mask`, taken out when `dequeue`; nil when none is ready.
    Ref<Event> take(EventMask mask, bool dequeue);
    // Drops the events matching `mask` that came before `event` (all of them without one).
    void discard(EventMask mask, Event* before);
    void remove(Event* event);
    // Takes out every event `which` picks, in order.
    std::vector<Ref<Event>> takeAll(const std::function<bool(const Event&)>& which);
    // Puts what `with` answers in each event's place, in order; nil drops the event.
    void replaceEach(const std::function<Ref<Event>(Event&)>& with);
    bool isEmpty() const { return events_.empty(); }
    std::size_t count() const { return events_.size(); }
    void clear() { events_.clear(); }

    // Raises NSInternalInconsistencyException when periodic events already run.
    void startPeriodicEvents(TimeInterval delay, TimeInterval period);
    void stopPeriodicEvents();
    bool periodicEventsRunning() const { return periodRunning_; }

    // The events a loop is waiting for: only those end the run loop's wait,
    // so a tracking loop that wants mouse events still waits on the display
    // while other events sit in the queue. Everything by default.
    void setAwaitedMask(EventMask mask) { awaited_ = mask; }
    EventMask awaitedMask() const { return awaited_; }

    // The display backend; not owned. nullptr: headless.
    void setSource(EventSource* source) { source_ = source; }
    EventSource* source() const { return source_; }

    bool hasPendingEvent(std::string_view mode) const override;
    TimeInterval nextEventTime(std::string_view mode) const override;
    void waitUntil(TimeInterval deadline) override;

private:
    void makeDuePeriodicEvent();

    std::deque<Ref<Event>> events_;
    EventSource* source_ = nullptr;
    EventMask awaited_ = AnyEventMask;
    bool periodRunning_ = false;
    bool periodicEventQueued_ = false;
    TimeInterval nextPeriodic_ = 0;
    TimeInterval period_ = 0;
};

} // namespace ns
