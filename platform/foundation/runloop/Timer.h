#pragma once
// A timer fires once or repeatedly from the run loop, in the modes it was
// added for. The loop retains a scheduled timer until it is invalidated (a
// one-shot timer invalidates itself after firing); a timer retains its
// target and user info until then, so an owner that keeps a repeating timer
// must invalidate it when done.
#include "foundation/time/Clock.h"
#include "foundation/runtime/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ns {

class RunLoop;

class NS_EXPORT Timer : public Object {
    NS_OBJECT(Timer, Object)

    using Block = std::function<void(Timer* timer)>;

    // Made and added to the current run loop in the default mode. The target
    // is sent `selector` with the timer as its argument (or with none when
    // the selector takes none).
    static Ref<Timer> scheduledTimer(TimeInterval interval, Object* target, SEL selector, Object* userInfo,
                                     bool repeats);
    static Ref<Timer> scheduledTimer(TimeInterval interval, bool repeats, Block block);
    // Made without scheduling; RunLoop::addTimer schedules it.
    static Ref<Timer> timer(TimeInterval interval, Object* target, SEL selector, Object* userInfo, bool repeats);
    static Ref<Timer> timer(TimeInterval interval, bool repeats, Block block);

    // Fires at once; a repeating timer keeps its schedule, a one-shot timer is invalidated.
    void fire();
    // Stops the timer for good and releases what it holds.
    void invalidate();
    bool isValid() const { return valid_; }
    TimeInterval fireDate() const { return fireDate_; }
    void setFireDate(TimeInterval date) { fireDate_ = date; }
    // The period of a repeating timer; 0 for a one-shot timer.
    TimeInterval timeInterval() const { return repeats_ ? interval_ : 0; }
    Object* userInfo() const { return userInfo_.get(); }
    // A timer that only refreshes what is shown (a blinking insertion point, a
    // tool tip's delay). On a manual clock such timers fire when the test
    // moves time past them, but a wait never moves time just to reach one:
    // with nothing else to end it, the wait is endless.
    bool refreshesDisplayOnly() const { return refreshesDisplayOnly_; }
    void setRefreshesDisplayOnly(bool flag) { refreshesDisplayOnly_ = flag; }

protected:
    // A repeating timer of no interval fires every 0.1 ms, as fast as the loop allows.
    Timer(TimeInterval fireDate, TimeInterval interval, bool repeats, Block block, Object* userInfo = nullptr);

private:
    friend class RunLoop;

    TimeInterval fireDate_;
    TimeInterval interval_;
    bool repeats_;
    bool valid_ = true;
    bool firing_ = false;
    bool refreshesDisplayOnly_ = false;
    Block block_;
    Ref<Object> userInfo_;
    // Set while the timer is scheduled.
    RunLoop* runLoop_ = nullptr;
    std::vector<std::string> modes_;
    std::uint64_t sequence_ = 0;
};

} // namespace ns
