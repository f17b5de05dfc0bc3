#pragma once

#include "foundation/time/Clock.h"

#include <cstdint>

namespace ns {

// Calendar arithmetic works on instants within about 250,000 years of the
// reference date; beyond that whole microseconds no longer fit 64 bits.
inline constexpr TimeInterval kLargestCalendarTimeInterval = 8e12;

NS_EXPORT bool isCalendarTimeInterval(TimeInterval interval);

// The whole seconds up to the instant (rounded down); an instant outside the
// calendar range or not a number raises.
NS_EXPORT std::int64_t wholeSecondsOfTimeInterval(TimeInterval interval);

[[noreturn]] NS_EXPORT void raiseTimeIntervalOutOfRange(TimeInterval interval);
[[noreturn]] NS_EXPORT void raiseCalendarFieldsOutOfRange();

} // namespace ns
