#include "foundation/DateRange.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace ns {

bool isCalendarTimeInterval(TimeInterval interval) {
    return std::isfinite(interval) && std::fabs(interval) <= kLargestCalendarTimeInterval;
}

std::int64_t wholeSecondsOfTimeInterval(TimeInterval interval) {
    if (!isCalendarTimeInterval(interval)) raiseTimeIntervalOutOfRange(interval);
    return static_cast<std::int64_t>(std::floor(interval));
}

void raiseTimeIntervalOutOfRange(TimeInterval interval) {
    throw std::out_of_range("date " + std::to_string(interval) +
                            " seconds from 2001-01-01 is beyond the calendar's range");
}

void raiseCalendarFieldsOutOfRange() {
    throw std::out_of_range("calendar date fields beyond the calendar's range");
}

} // namespace ns
