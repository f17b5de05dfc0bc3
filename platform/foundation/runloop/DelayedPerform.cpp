/*
 * Makes deferred calls out of run loop timers and keeps a process-wide list of those still
 * waiting. performSelector() wraps the call in a timer's block, lists it, then adds the timer to
 * the current run loop. When the timer fires, its entry leaves the list before the call is made; a
 * cancel takes matching entries off the list first and then invalidates their timers.
 */
#include "foundation/runloop/DelayedPerform.h"

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runloop/Timer.h"

#include <algorithm>
#include <vector>

namespace ns {
namespace {

// A call waiting in the run loop; its timer's block holds the retains.
struct PendingPerform {
    Ref<Timer> timer;
    // Not retained here: the pointers hold for as long as the timer keeps its block, so an entry
    // has to leave the list before its timer is invalidated.
    Object* target;
    SEL selector;
    Object* argument;
};

void cancelAll();

// The first use creates the list and registers the reset hook with it. The list is never deleted,
// so it stays usable while static objects are being destroyed.
std::vector<PendingPerform>& pendingPerforms() {
    static auto* pending = [] {
        addProcessReset(cancelAll);
        return new std::vector<PendingPerform>();
    }();
    return *pending;
}

// Does nothing when the timer has no entry.
void forget(Timer* timer) {
    auto& pending = pendingPerforms();
    auto it = std::find_if(pending.begin(), pending.end(), [timer](const auto& p) { return p.timer.get() == timer; });
    if (it != pending.end()) pending.erase(it);
}

template <class Matches>
void cancelMatching(Matches matches) {
    auto& pending = pendingPerforms();
    // Keeps the timers alive between the two loops. By the time the second one runs outside code,
    // no iterator into the list is in use, so a nested cancel may change it freely.
    std::vector<Ref<Timer>> cancelled;
    for (auto it = pending.begin(); it != pending.end();) {
        if (matches(*it)) {
            cancelled.push_back(it->timer);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    // Invalidating releases targets and arguments, whose destructors may cancel more.
    for (const Ref<Timer>& timer : cancelled) timer->invalidate();
}

void cancelAll() {
    cancelMatching([](const PendingPerform&) { return true; });
}

} // namespace

void performSelector(Object* target, SEL selector, Object* argument, TimeInterval afterDelay) {
    performSelector(target, selector, argument, afterDelay, RunLoopModes{NSDefaultRunLoopMode});
}

void performSelector(Object* target, SEL selector, Object* argument, TimeInterval afterDelay,
                     const RunLoopModes& inModes) {
    if (!target) raise(NSInvalidArgumentException, "performSelector: no target for %@", selector.name());
    if (selector.isNull() || selector.arity() > 1)
        raise(NSInvalidArgumentException, "performSelector: %@ must take one argument or none", selector.name());
    // Without a mode no timer could fire, so nothing is retained or listed. The checks above still
    // raise.
    if (inModes.empty()) return;
    Ref<Timer> timer = Timer::timer(afterDelay, false,
                                    [target = Ref<Object>(target), selector, argument = Ref<Object>(argument)](
                                        Timer* self) {
                                        forget(self); // a cancel from inside the call must not find it
                                        if (selector.arity() == 0)
                                            target->performSelector(selector);
                                        else
                                            target->performSelector(selector, argument.get());
                                    });
    pendingPerforms().push_back({timer, target, selector, argument});
    // One timer serves all the modes, so a request has a single entry and a cancel has a single
    // timer to invalidate.
    for (const std::string& mode : inModes) RunLoop::currentRunLoop()->addTimer(timer, mode);
}

void cancelPreviousPerformRequests(Object* target, SEL selector, Object* argument) {
    // Identical pointers match first, which covers nil with nil; isEqual is asked only when both
    // are set. A waiting call with a nil argument is therefore not cancelled by a request that
    // names one.
    cancelMatching([&](const PendingPerform& p) {
        return p.target == target && p.selector == selector &&
               (p.argument == argument || (p.argument && argument && p.argument->isEqual(argument)));
    });
}

void cancelPreviousPerformRequests(Object* target) {
    cancelMatching([&](const PendingPerform& p) { return p.target == target; });
}

} // namespace ns
