#pragma once
// The one source of "now" for dates, timers and event time stamps. Tests
// install a ManualClock and advance it instead of sleeping.
#include "foundation/runtime/Export.h"
#include <memory>

namespace ns {

// Seconds relative to the reference date 2001-01-01 00:00:00 UTC.
using TimeInterval = double;
inline constexpr TimeInterval TimeIntervalSince1970 = 978307200.0;

class NS_EXPORT Clock {
public:
    virtual ~Clock() = default;
    virtual TimeInterval now() const = 0;
    // Blocks until `date`; the run loop calls it when nothing is due before then.
    virtual void waitUntil(TimeInterval date);
    // Whether time moves only when told to, so that a wait without an end would hang.
    virtual bool isManual() const { return false; }

    static Clock& current();
    // Installs `clock` (nullptr restores the system clock) and answers the previous one.
    static std::shared_ptr<Clock> setCurrent(std::shared_ptr<Clock> clock);
};

class NS_EXPORT SystemClock : public Clock {
public:
    TimeInterval now() const override;
};

class NS_EXPORT ManualClock : public Clock {
public:
    explicit ManualClock(TimeInterval start = 0) : now_(start) {}
    // Out of line, so the clock's type information lives once, in this library.
    ~ManualClock() override;
    TimeInterval now() const override { return now_; }
    // Waiting jumps to the date at once instead of sleeping.
    void waitUntil(TimeInterval date) override {
        if (date > now_) now_ = date;
    }
    bool isManual() const override { return true; }
    void advance(TimeInterval seconds) { now_ += seconds; }
    void set(TimeInterval now) { now_ = now; }

private:
    TimeInterval now_;
};

} // namespace ns
