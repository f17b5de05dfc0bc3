#pragma once

#include "foundation/time/CalendarDateArithmetic.h"
#include "foundation/time/Date.h"

#include <cstdint>

namespace ns {

// Seconds since the reference date of a UTC civil time, worked out apart from the code under test.
inline TimeInterval utc(std::int64_t year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return static_cast<TimeInterval>(dayNumberFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 +
                                     second);
}

} // namespace ns
