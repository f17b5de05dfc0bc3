/*
 * Keeps the application's events in one deque, searched from the front by type mask, and tells the
 * run loop when one is ready or when the next periodic one falls due. No timer makes the periodic
 * events: take makes one from the clock once its time has come, and periodicEventQueued_ holds
 * back a second while the first waits. hasPendingEvent and nextEventTime only report what take
 * would find or make, so their conditions must stay in step with makeDuePeriodicEvent. Waiting
 * goes to the source when there is one, otherwise to the clock.
 */
#include "appkit/EventQueue.h"

#include "appkit/EventSource.h"
#include "foundation/runtime/Exception.h"

#include <algorithm>
#include <limits>

namespace ns {

void EventQueue::post(Event* event, bool atStart) {
    if (!event) return;
    if (atStart) events_.emplace_front(event);
    else events_.emplace_back(event);
}

void EventQueue::makeDuePeriodicEvent() {
    // Periodic events do not pile up: one waits at a time, as on the platform.
    if (!periodRunning_ || periodicEventQueued_) return;
    TimeInterval now = Clock::current().now();
    if (now < nextPeriodic_) return;
    events_.push_back(Event::otherEvent(EventType::Periodic, {}, 0, nullptr, 0, 0, 0, now));
    // The due time moves on in whole periods until it is past now, so missed ticks are dropped but
    // the rhythm holds: due at 1.0 with a period of 0.5 and now at 2.2, the next is due at 2.5.
    periodicEventQueued_ = true;
    while (nextPeriodic_ <= now) nextPeriodic_ += period_;
}

Ref<Event> EventQueue::take(EventMask mask, bool dequeue) {
    // This comes before the search so that a tick that has just fallen due can be found by the
    // same call. It joins at the back, so matching events already queued go first.
    makeDuePeriodicEvent();
    auto it = std::find_if(events_.begin(), events_.end(), [&](const Ref<Event>& e) { return e->mask() & mask; });
    if (it == events_.end()) return nullptr;
    Ref<Event> event = *it;
    if (dequeue) {
        events_.erase(it);
        // Only taking the event out lets the next tick be made; a peek leaves it queued and the
        // flag set.
        if (event->type() == EventType::Periodic) periodicEventQueued_ = false;
    }
    return event;
}

// `before` itself and all that follows it stay. A `before` that is not in the queue is never
// reached, so every match is dropped, as with nullptr.
void EventQueue::discard(EventMask mask, Event* before) {
    std::deque<Ref<Event>> kept;
    bool reached = false;
    for (Ref<Event>& event : events_) {
        if (event.get() == before) reached = true;
        if (!reached && (event->mask() & mask)) {
            if (event->type() == EventType::Periodic) periodicEventQueued_ = false;
            continue;
        }
        kept.push_back(std::move(event));
    }
    events_ = std::move(kept);
}

// `with` must not post to or take from this queue: the loop is walking events_, which is replaced
// as a whole at the end.
void EventQueue::replaceEach(const std::function<Ref<Event>(Event&)>& with) {
    std::deque<Ref<Event>> replaced;
    for (Ref<Event>& event : events_)
        if (Ref<Event> now = with(*event)) replaced.push_back(std::move(now));
    events_ = std::move(replaced);
}

std::vector<Ref<Event>> EventQueue::takeAll(const std::function<bool(const Event&)>& which) {
    std::vector<Ref<Event>> taken;
    std::deque<Ref<Event>> kept;
    for (Ref<Event>& event : events_) {
        if (which(*event))
            taken.push_back(std::move(event));
        else
            kept.push_back(std::move(event));
    }
    events_ = std::move(kept);
    return taken;
}

void EventQueue::remove(Event* event) {
    std::erase_if(events_, [&](const Ref<Event>& e) { return e.get() == event; });
}

void EventQueue::startPeriodicEvents(TimeInterval delay, TimeInterval period) {
    if (periodRunning_)
        raise(NSInternalInconsistencyException, "Event: periodic events are already being generated");
    // makeDuePeriodicEvent adds the period until it passes now, which a period of zero would never
    // do.
    if (period <= 0) raise(NSInvalidArgumentException, "Event: the period of periodic events must be positive");
    periodRunning_ = true;
    periodicEventQueued_ = false;
    period_ = period;
    // Without a positive delay the first event comes after one full period, not at once.
    nextPeriodic_ = Clock::current().now() + (delay > 0 ? delay : period);
}

void EventQueue::stopPeriodicEvents() {
    periodRunning_ = false;
    std::erase_if(events_, [](const Ref<Event>& e) { return e->type() == EventType::Periodic; });
    periodicEventQueued_ = false;
}

bool EventQueue::hasPendingEvent(std::string_view) const {
    if (std::any_of(events_.begin(), events_.end(), [&](const Ref<Event>& e) { return e->mask() & awaited_; }))
        return true;
    // A tick that is due is not in the deque until take makes it, so it is checked for here;
    // otherwise the loop would go on waiting for it.
    return (awaited_ & PeriodicMask) && periodRunning_ && !periodicEventQueued_ &&
           Clock::current().now() >= nextPeriodic_;
}

TimeInterval EventQueue::nextEventTime(std::string_view) const {
    // While one tick waits untaken no other can be made, so there is no time to wake for.
    if (periodRunning_ && !periodicEventQueued_) return nextPeriodic_;
    return std::numeric_limits<TimeInterval>::infinity();
}

void EventQueue::waitUntil(TimeInterval deadline) {
    if (source_) {
        source_->waitForEvents(*this, deadline);
        return;
    }
    // Headless, only the program posts events: waiting for ever would hang.
    if (deadline == std::numeric_limits<TimeInterval>::infinity())
        raise(NSInternalInconsistencyException,
              "Application: waiting for an event that nothing can post (no display backend, empty queue)");
    Clock::current().waitUntil(deadline);
}

} // namespace ns
