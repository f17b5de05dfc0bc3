#pragma once
// Puts the display server's event times (milliseconds of its own clock,
// wrapping round every 49.7 days) on the program's clock, so that an event
// carries when it happened rather than when a busy program read it: a press
// and its release a few milliseconds apart stay a few milliseconds apart
// however late the second is read. The server's clock and the program's
// differ by a constant; the least difference seen between an event's time
// and the moment it was read is the best estimate of it (the event read
// soonest after it happened), so the estimate only ever comes down, unless
// events arrive much later than it says, as when the program's clock is set
// forward.
#include "foundation/time/Clock.h"

#include <cstdint>

namespace ns {

class NS_EXPORT ServerClock {
public:
    // How much later than the estimate says an event must be read for the
    // estimate to start again from it.
    static constexpr TimeInterval resetAfter = 60;

    // The time on the program's clock of an event the server stamped
    // `serverTime`, read at `now`; never later than `now`.
    TimeInterval timeOf(std::uint32_t serverTime, TimeInterval now);

private:
    bool known_ = false;
    std::uint32_t lastServerTime_ = 0;
    // The server's time unwrapped, in milliseconds since its first event.
    std::int64_t serverMillis_ = 0;
    // The program's time of the server's first event.
    TimeInterval origin_ = 0;
};

} // namespace ns
