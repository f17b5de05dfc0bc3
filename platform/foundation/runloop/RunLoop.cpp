/*
 * Runs turns that fire the due timers, tell the observers and then wait on the input source or the
 * clock until the earliest deadline. The public run methods all go through runTurn and differ in
 * the limit date, in whether a turn may wait and in when they stop. The schedule lives partly in
 * the timers themselves: their modes, fire date, sequence number and firing flag are read and
 * written here. Timers and observers may change the lists or run the loop again while being
 * called, so the methods iterate over copies and check each entry again before using it.
 */
#include "foundation/runloop/RunLoop.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/MainThread.h"
#include "foundation/runtime/Log.h"
#include "foundation/runloop/RunLoopInputSource.h"
#include "foundation/runloop/RunLoopObserver.h"
#include "foundation/runloop/Timer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ns {

RunLoopObserver::~RunLoopObserver() = default;
RunLoopInputSource::~RunLoopInputSource() = default;

NS_DEFINE_CLASS_NAMED(RunLoop, "NSRunLoop")

namespace {
// Stands for "no deadline": std::min prefers any real date to it, and wait() recognises it with
// std::isinf.
constexpr TimeInterval Forever = std::numeric_limits<TimeInterval>::infinity();
// Turns in a row that make no progress before a test run gives up: enough for
// any real burst of zero-delay work, few enough to fail fast on a runaway loop.
constexpr int TurnsWithoutProgressLimit = 10000;

// Keeps the mode stack balanced when a turn ends by an exception, such as the one wait() raises.
// Turns may nest, so the last entry is the innermost mode. A copy would pop the stack twice.
class ModeScope {
public:
    ModeScope(std::vector<std::string>& stack, std::string_view mode) : stack_(stack) { stack_.emplace_back(mode); }
    ~ModeScope() { stack_.pop_back(); }
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;

private:
    std::vector<std::string>& stack_;
};
} // namespace

RunLoop* RunLoop::mainRunLoop() {
    assertMainThread("the main run loop");
    // Lives for the whole process: timers and observers may still talk to it
    // while other singletons are torn down at exit.
    static RunLoop* loop = [] {
        RunLoop* made = make<RunLoop>().detach();
        addProcessReset([made] {
            // Walks a copy, since invalidating a timer may take it out of timers_.
            for (const Ref<Timer>& timer : std::vector<Ref<Timer>>(made->timers_)) timer->invalidate();
            made->inputSource_ = nullptr;
        });
        return made;
    }();
    return loop;
}

std::string RunLoop::currentMode() const { return modeStack_.empty() ? std::string() : modeStack_.back(); }

// A timer is listed once however many modes it has: the first call claims it and gives it its
// sequence number, later ones only add a mode not yet present. A null or invalid timer is ignored.
void RunLoop::addTimer(Timer* timer, std::string_view mode) {
    if (!timer || !timer->isValid()) return;
    if (timer->runLoop_ && timer->runLoop_ != this)
        raise(NSInvalidArgumentException, "RunLoop: a timer belongs to one run loop");
    if (!timer->runLoop_) {
        timer->runLoop_ = this;
        timer->sequence_ = nextTimerSequence_++;
        timers_.emplace_back(timer);
    }
    if (std::find(timer->modes_.begin(), timer->modes_.end(), mode) == timer->modes_.end())
        timer->modes_.emplace_back(mode);
}

void RunLoop::removeTimer(Timer* timer) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [timer](const Ref<Timer>& t) { return t.get() == timer; });
    if (it != timers_.end()) timers_.erase(it);
}

bool RunLoop::firesIn(const Timer& timer, std::string_view mode) {
    return timer.isValid() && runLoopModesMatch(timer.modes_, mode);
}

// A timer that is firing still has its old date, so it is skipped; otherwise a loop run from
// inside its block would see it as due and never wait. Display-only timers are passed over just
// for this date: fireDueTimers still fires them once a manual clock has reached them.
TimeInterval RunLoop::nextTimerFireDate(std::string_view mode) const {
    TimeInterval next = Forever;
    bool manual = Clock::current().isManual();
    for (const Ref<Timer>& timer : timers_)
        if (!timer->firing_ && firesIn(*timer, mode) && !(manual && timer->refreshesDisplayOnly_))
            next = std::min(next, timer->fireDate_);
    return next;
}

bool RunLoop::hasDueTimer(std::string_view mode) const {
    return nextTimerFireDate(mode) <= Clock::current().now();
}

bool RunLoop::isBusy(std::string_view mode) const {
    if (hasDueTimer(mode)) return true;
    return std::any_of(observers_.begin(), observers_.end(),
                       [mode](const RunLoopObserver* observer) { return observer->hasPendingWork(mode); });
}

bool RunLoop::hasWorkDue(std::string_view mode) const {
    if (isBusy(mode)) return true;
    return std::any_of(observers_.begin(), observers_.end(),
                       [mode](const RunLoopObserver* observer) { return observer->hasIdleWork(mode); });
}

bool RunLoop::hasPendingEvent(std::string_view mode) const {
    return inputSource_ && inputSource_->hasPendingEvent(mode);
}

void RunLoop::addObserver(RunLoopObserver* observer) {
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void RunLoop::removeObserver(RunLoopObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void RunLoop::reportException(const Exception& exception) {
    // One faulty piece of deferred work must not end the program.
    Log("*** %@ raised in the run loop: %@", exception.name(), exception.reason());
}

template <class Call>
void RunLoop::notifyObservers(Call call, std::string_view mode) {
    // An observer may remove itself or others while being told.
    std::vector<RunLoopObserver*> snapshot = observers_;
    for (RunLoopObserver* observer : snapshot) {
        // The snapshot may hold a pointer to an observer destroyed by an earlier call, so only its
        // address is compared before it is used. An observer added meanwhile is first told next
        // time.
        if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) continue;
        try {
            call(observer, mode);
        } catch (const Exception& e) {
            reportException(e);
        }
    }
}

void RunLoop::fireDueTimers(std::string_view mode) {
    // Only what is due when the turn starts: work scheduled by these timers
    // with no delay runs at the next turn.
    TimeInterval now = Clock::current().now();
    // Holds references, so a timer invalidated by an earlier one in the batch can still be
    // examined.
    std::vector<Ref<Timer>> due;
    for (const Ref<Timer>& timer : timers_)
        if (!timer->firing_ && timer->fireDate_ <= now && firesIn(*timer, mode)) due.push_back(timer);
    // Timers of equal date fire in the order they were added: dates 5, 4, 5 with sequence numbers
    // 2, 3, 0 fire as 3, 0, 2.
    std::sort(due.begin(), due.end(), [](const Ref<Timer>& a, const Ref<Timer>& b) {
        return a->fireDate_ != b->fireDate_ ? a->fireDate_ < b->fireDate_ : a->sequence_ < b->sequence_;
    });
    // An earlier timer may have invalidated this one, moved its date, or run a nested turn that
    // already fired it.
    for (const Ref<Timer>& timer : due)
        if (timer->isValid() && !timer->firing_ && timer->fireDate_ <= now) fireTimer(timer);
}

void RunLoop::fireTimer(Timer* timer) {
    // The flag stops a nested turn from firing the timer again inside its own block, and is
    // cleared even if something other than an Exception escapes.
    struct Firing {
        Timer* timer;
        explicit Firing(Timer* t) : timer(t) { timer->firing_ = true; }
        ~Firing() { timer->firing_ = false; }
    };
    // Kept to tell afterwards whether the block chose a new date.
    TimeInterval scheduled = timer->fireDate_;
    {
        Firing firing(timer);
        Timer::Block block = timer->block_; // invalidating inside the call drops the timer's own copy
        try {
            block(timer);
        } catch (const Exception& e) {
            reportException(e);
        }
    }
    if (!timer->isValid()) return;
    if (!timer->repeats_) {
        timer->invalidate();
        return;
    }
    if (timer->fireDate_ != scheduled) return; // the call set a new date itself
    // Fires missed while the loop was busy (or in another mode) are skipped, not caught up.
    TimeInterval now = Clock::current().now();
    TimeInterval interval = timer->interval_;
    TimeInterval next = scheduled + interval;
    // Jumps straight to the first date after now on the original schedule, so lateness does not
    // add up. Scheduled at 10 with interval 2 and now 15, 12 has passed, so floor(5 / 2) + 1 = 3
    // intervals give 16. The loop below corrects a result that rounding left at or before now.
    if (next <= now) next = scheduled + (std::floor((now - scheduled) / interval) + 1) * interval;
    while (next <= now) next += interval;
    timer->fireDate_ = next;
}

void RunLoop::runTurn(std::string_view mode, TimeInterval limitDate, bool mayWait) {
    ModeScope scope(modeStack_, mode);
    fireDueTimers(mode);
    notifyObservers([](RunLoopObserver* o, std::string_view m) { o->runLoopTurnDidEnd(m); }, mode);
    // Idle work is put off as long as anything is due or an event is ready; the caller decides
    // whether to run another turn.
    if (isBusy(mode) || hasPendingEvent(mode)) return;
    notifyObservers([](RunLoopObserver* o, std::string_view m) { o->runLoopWillWait(m); }, mode);
    // Checked again because idle work may itself have scheduled a timer, queued a notification or
    // produced an event, which a wait would delay.
    if (!mayWait || hasWorkDue(mode) || hasPendingEvent(mode)) return;
    wait(mode, limitDate);
}

void RunLoop::wait(std::string_view mode, TimeInterval limitDate) {
    // A limit that never comes becomes infinite, so that the check for an endless wait below can
    // see it.
    TimeInterval deadline = limitDate >= DistantFuture ? Forever : limitDate;
    deadline = std::min(deadline, nextTimerFireDate(mode));
    if (inputSource_) deadline = std::min(deadline, inputSource_->nextEventTime(mode));
    Clock& clock = Clock::current();
    if (deadline <= clock.now()) return;
    // With a real clock and an input source an infinite wait is allowed, since an event can end
    // it. A manual clock has no date to advance to, so there it raises even with a source.
    if (std::isinf(deadline) && (!inputSource_ || clock.isManual()))
        raise(NSInternalInconsistencyException,
              "RunLoop: waiting in %@ would never end: no timer is scheduled and no event can arrive", mode);
    if (inputSource_)
        inputSource_->waitUntil(deadline);
    else
        clock.waitUntil(deadline);
}

// May return well before the limit: one timer or event ends the wait, and a turn that leaves work
// due does not wait.
void RunLoop::runMode(std::string_view mode, TimeInterval limitDate) { runTurn(mode, limitDate, true); }

void RunLoop::endTurn(std::string_view mode) {
    ModeScope scope(modeStack_, mode);
    notifyObservers([](RunLoopObserver* o, std::string_view m) { o->runLoopTurnDidEnd(m); }, mode);
}

void RunLoop::runUntilDate(TimeInterval limitDate) {
    while (Clock::current().now() < limitDate) runMode(NSDefaultRunLoopMode, limitDate);
}

// The limit date has no effect here, as a turn that may not wait returns before using it.
void RunLoop::runOneTurn(std::string_view mode) { runTurn(mode, Clock::current().now(), false); }

// Only timers and observers' work count, so an event nobody takes does not keep this running.
void RunLoop::runUntilIdle(std::string_view mode) {
    for (int turns = 0; turns < TurnsWithoutProgressLimit; ++turns) {
        runTurn(mode, Clock::current().now(), false);
        if (!hasWorkDue(mode)) return;
    }
    raiseNeverIdle(mode);
}

void RunLoop::runFor(TimeInterval span, std::string_view mode) {
    // A negative span counts as zero, and at least one turn runs either way.
    TimeInterval end = Clock::current().now() + std::max(span, 0.0);
    TimeInterval last = Clock::current().now();
    int turnsWithoutProgress = 0;
    for (;;) {
        runTurn(mode, end, true);
        TimeInterval now = Clock::current().now();
        // Reaching the end is not enough: timers due exactly then, and what they queue, are run
        // before returning.
        if (now >= end && !hasWorkDue(mode)) return;
        if (now > last) {
            last = now;
            // Progress means that the clock moved. Work that keeps rescheduling itself without
            // delay, or an untaken event that prevents waiting, lets the count reach the limit.
            turnsWithoutProgress = 0;
        } else if (++turnsWithoutProgress == TurnsWithoutProgressLimit) {
            raiseNeverIdle(mode);
        }
    }
}

void RunLoop::raiseNeverIdle(std::string_view mode) const {
    if (hasPendingEvent(mode))
        raise(NSInternalInconsistencyException, "RunLoop: an event waits in %@ that nothing takes", mode);
    raise(NSInternalInconsistencyException,
          "RunLoop: never idle in %@: work keeps being scheduled for the next turn", mode);
}

} // namespace ns
