/*
 * Holds the process-wide clock, made as a system clock on first use, and implements reading the
 * time and sleeping until a date. Replacing the clock changes what later calls of current()
 * answer.
 */
#include "foundation/time/Clock.h"

#include "foundation/runtime/Exception.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace ns {
namespace {
std::shared_ptr<Clock>& installed() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
} // namespace

ManualClock::~ManualClock() = default;

TimeInterval SystemClock::now() const {
    auto since1970 = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return since1970 - TimeIntervalSince1970;
}

void Clock::waitUntil(TimeInterval date) {
    TimeInterval remaining = date - now();
    // The negated test also returns for a NaN date, and leaves positive infinity as the only
    // infinite value for the next check.
    if (!(remaining > 0)) return;
    if (std::isinf(remaining)) raise(NSInvalidArgumentException, "Clock: a wait without an end would never return");
    std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
}

Clock& Clock::current() { return *installed(); }

std::shared_ptr<Clock> Clock::setCurrent(std::shared_ptr<Clock> clock) {
    std::shared_ptr<Clock> previous = installed();
    installed() = clock ? std::move(clock) : std::make_shared<SystemClock>();
    return previous;
}

} // namespace ns
