#include "appkit/display/ServerClock.h"

namespace ns {

TimeInterval ServerClock::timeOf(std::uint32_t serverTime, TimeInterval now) {
    if (!known_) {
        known_ = true;
        lastServerTime_ = serverTime;
        origin_ = now;
        return now;
    }
    // Events may come a little out of order (a key's and a press's times
    // from different queues): the step is signed, and wraps at 2^32.
    serverMillis_ += static_cast<std::int32_t>(serverTime - lastServerTime_);
    lastServerTime_ = serverTime;
    const TimeInterval happened = origin_ + static_cast<TimeInterval>(serverMillis_) / 1000;
    if (happened > now || now - happened > resetAfter) {
        // Read sooner after it happened than any event before: the estimate comes down.
        origin_ += now - happened;
        return now;
    }
    return happened;
}

} // namespace ns
