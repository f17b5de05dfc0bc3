/*
 * Makes timers from a block or from a target and selector, and fires and cancels them. Both forms
 * end as one stored block, so firing has a single path; the scheduled forms make the timer first
 * and then add it to the current run loop. Invalidation is one-way: it takes the timer off its
 * loop and lets go of the block and the user info.
 */
#include "foundation/runloop/Timer.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runloop/RunLoop.h"

#include <utility>

namespace ns {

NS_DEFINE_CLASS_NAMED(Timer, "NSTimer")

namespace {
// The shortest period of a repeating timer, as the platform had it.
constexpr TimeInterval MinimumRepeatInterval = 0.0001;

Timer::Block blockSending(Object* target, SEL selector) {
    if (!target) raise(NSInvalidArgumentException, "Timer: no target for %@", selector.name());
    if (selector.isNull() || selector.arity() > 1)
        raise(NSInvalidArgumentException, "Timer: %@ cannot take the timer as its only argument", selector.name());
    return [target = Ref<Object>(target), selector](Timer* timer) {
        if (selector.arity() == 0)
            target->performSelector(selector);
        else
            target->performSelector(selector, timer);
    };
}
} // namespace

// The negated comparison also catches NaN: a repeating interval of 0, -1 or NaN becomes 0.0001,
// while a one-shot timer keeps the value given.
Timer::Timer(TimeInterval fireDate, TimeInterval interval, bool repeats, Block block, Object* userInfo)
    : fireDate_(fireDate),
      interval_(repeats && !(interval >= MinimumRepeatInterval) ? MinimumRepeatInterval : interval),
      repeats_(repeats),
      block_(std::move(block)),
      userInfo_(userInfo) {
    if (!block_) raise(NSInvalidArgumentException, "Timer: nothing to fire");
}

Ref<Timer> Timer::timer(TimeInterval interval, bool repeats, Block block) {
    // A negative or NaN interval gives no delay, so -5 makes a timer that is due now.
    TimeInterval delay = interval > 0 ? interval : 0;
    return make<Timer>(Clock::current().now() + delay, interval, repeats, std::move(block));
}

Ref<Timer> Timer::timer(TimeInterval interval, Object* target, SEL selector, Object* userInfo, bool repeats) {
    TimeInterval delay = interval > 0 ? interval : 0;
    return make<Timer>(Clock::current().now() + delay, interval, repeats, blockSending(target, selector), userInfo);
}

Ref<Timer> Timer::scheduledTimer(TimeInterval interval, bool repeats, Block block) {
    Ref<Timer> made = timer(interval, repeats, std::move(block));
    RunLoop::currentRunLoop()->addTimer(made, NSDefaultRunLoopMode);
    return made;
}

Ref<Timer> Timer::scheduledTimer(TimeInterval interval, Object* target, SEL selector, Object* userInfo,
                                 bool repeats) {
    Ref<Timer> made = timer(interval, target, selector, userInfo, repeats);
    RunLoop::currentRunLoop()->addTimer(made, NSDefaultRunLoopMode);
    return made;
}

void Timer::fire() {
    if (!valid_) return;
    // The block may drop the last other link; repeats_ is still read after it returns.
    Ref<Timer> keep(this);
    Block block = block_; // the block may invalidate the timer, which drops block_
    block(this);
    if (!repeats_) invalidate();
}

void Timer::invalidate() {
    if (!valid_) return;
    Ref<Timer> keep(this); // the run loop may hold the last link
    // Cleared before any outside code runs, so a nested invalidate() returns at its first check.
    valid_ = false;
    if (runLoop_) runLoop_->removeTimer(this);
    runLoop_ = nullptr;
    // Released last: the target's destructor may schedule or cancel timers.
    Block released = std::exchange(block_, nullptr);
    // Locals are destroyed in reverse order: user info, then block and target, then the timer's
    // own link.
    Ref<Object> releasedInfo = std::exchange(userInfo_, nullptr);
}

} // namespace ns
