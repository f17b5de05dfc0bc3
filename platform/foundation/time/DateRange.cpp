/*
 * Checks instants against the calendar's range and raises NSInvalidArgumentException for values
 * beyond it.
 */
#include "foundation/time/DateRange.h"

#include "foundation/runtime/Exception.h"

#include <cmath>

namespace ns {

bool isCalendarTimeInterval(TimeInterval interval) {
    return std::isfinite(interval) && std::fabs(interval) <= kLargestCalendarTimeInterval;
}

std::int64_t wholeSecondsOfTimeInterval(TimeInterval interval) {
    if (!isCalendarTimeInterval(interval)) raiseTimeIntervalOutOfRange(interval);
    // The range check must come first, as converting a double that int64 cannot hold is undefined.
    // floor takes -0.5 to -1; the cast alone would give 0.
    return static_cast<std::int64_t>(std::floor(interval));
}

void raiseTimeIntervalOutOfRange(TimeInterval interval) {
    raise(NSInvalidArgumentException, "date %g seconds from 2001-01-01 is beyond the calendar's range",
          interval);
}

void raiseCalendarFieldsOutOfRange() {
    raise(NSInvalidArgumentException, "calendar date fields beyond the calendar's range");
}

} // namespace ns
