#pragma once
// The run loop of the main thread, the only loop of the program. A turn fires
// the timers that are due in the mode the loop runs in, lets its observers
// end the turn (undo groups close, notifications queued "as soon as possible"
// are posted) and, when nothing else is due and no event is ready, lets them
// do their idle work (notifications queued "when idle") and then waits for
// the next timer or the next event of the input source, whichever comes first.
//
// Time comes from ns::Clock. With a ManualClock the wait advances the clock
// to the next timer instead of sleeping, and a wait that nothing could ever
// end raises instead of hanging.
#include "foundation/time/Clock.h"
#include "foundation/runtime/Object.h"
#include "foundation/runloop/RunLoopMode.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

class Exception;
class RunLoopInputSource;
class RunLoopObserver;
class Timer;

class NS_EXPORT RunLoop : public Object {
    NS_OBJECT(RunLoop, Object)

    // The platform's distant future: a limit date at or beyond it never comes.
    static constexpr TimeInterval DistantFuture = 63113904000.0;

    static RunLoop* mainRunLoop();
    // There is one thread, so this is the main loop.
    static RunLoop* currentRunLoop() { return mainRunLoop(); }

    // The mode of the innermost running turn; empty while the loop does not run.
    std::string currentMode() const;

    // Schedules `timer` in `mode` (NSRunLoopCommonModes: every common mode);
    // adding it for further modes lets it fire in those too.
    void addTimer(Timer* timer, std::string_view mode);
    // The fire date of the earliest timer that can fire in `mode`, or infinity
    // (on a manual clock, timers that only refresh the display do not count).
    TimeInterval nextTimerFireDate(std::string_view mode) const;

    // Runs one turn in `mode`, waiting at most until `limitDate`.
    void runMode(std::string_view mode, TimeInterval limitDate);
    // Runs turns in the default mode until `limitDate` has passed.
    void runUntilDate(TimeInterval limitDate);
    // Tells the observers that a turn in `mode` ended, without running one:
    // the application's loop does so after each event it handles, so that
    // what the event began (its undo group, its notifications posted as soon
    // as possible) ends with it even when the next event waits already.
    void endTurn(std::string_view mode);

    // For tests, most useful with a ManualClock.
    // One turn without waiting.
    void runOneTurn(std::string_view mode = NSDefaultRunLoopMode);
    // Turns without waiting until nothing is due now; the clock does not move.
    void runUntilIdle(std::string_view mode = NSDefaultRunLoopMode);
    // Turns for `span` seconds of clock time, then until idle at the end.
    void runFor(TimeInterval span, std::string_view mode = NSDefaultRunLoopMode);

    // The application's event queue; not retained. nullptr removes it.
    void setInputSource(RunLoopInputSource* source) { inputSource_ = source; }
    RunLoopInputSource* inputSource() const { return inputSource_; }

    // Observers are not retained; they remove themselves before they die.
    void addObserver(RunLoopObserver* observer);
    void removeObserver(RunLoopObserver* observer);

    // What becomes of an exception that escapes work the loop runs (a timer,
    // a deferred call, a queued notification): it is logged with its name
    // and reason, and the loop goes on.
    static void reportException(const Exception& exception);

private:
    friend class Timer;
    void removeTimer(Timer* timer);

    static bool firesIn(const Timer& timer, std::string_view mode);
    void runTurn(std::string_view mode, TimeInterval limitDate, bool mayWait);
    void fireDueTimers(std::string_view mode);
    void fireTimer(Timer* timer);
    template <class Call>
    void notifyObservers(Call call, std::string_view mode);
    bool hasDueTimer(std::string_view mode) const;
    // Timers due now or work the observers hold for the end of the next turn.
    bool isBusy(std::string_view mode) const;
    // Busy, or idle work waiting.
    bool hasWorkDue(std::string_view mode) const;
    bool hasPendingEvent(std::string_view mode) const;
    void wait(std::string_view mode, TimeInterval limitDate);
    [[noreturn]] void raiseNeverIdle(std::string_view mode) const;

    std::vector<Ref<Timer>> timers_;
    std::uint64_t nextTimerSequence_ = 0;
    std::vector<std::string> modeStack_;
    std::vector<RunLoopObserver*> observers_;
    RunLoopInputSource* inputSource_ = nullptr;
};

} // namespace ns
