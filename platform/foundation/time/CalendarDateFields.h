#pragma once

#include "foundation/runtime/Export.h"
#include "foundation/time/Clock.h"
#include "foundation/time/TimeZoneRules.h"

#include <cstdint>
#include <string>

namespace ns {

// An instant as a zone's clocks and calendar show it.
struct NS_EXPORT CalendarDateFields {
    std::int64_t year = 2001;
    int month = 1;       // 1..12
    int day = 1;         // 1..31
    int hour = 0;        // 0..23
    int minute = 0;      // 0..59
    int second = 0;      // 0..59
    int millisecond = 0; // 0..999
    int dayOfWeek = 1;   // 0 = Sunday
    int dayOfYear = 1;   // 1..366
    int secondsFromGMT = 0;
    std::string zoneAbbreviation;
    // The instant to the whole second the fields show; the instant less this is
    // the fraction of a second the fields leave out.
    std::int64_t wholeSeconds = 0;
};

// Raises for an instant outside the calendar range.
NS_EXPORT CalendarDateFields calendarDateFields(TimeInterval instant, const TimeZoneRules& zone);

// The instant of a local date and time in a zone. Fields out of their range
// carry into the next larger one (second 75 is 1:15 into the next minute, month
// 0 is December of the year before); times the zone's clocks skip or show twice
// are resolved as TimeZoneRules::instantForLocalTime does. Raises when the
// result is outside the calendar range.
NS_EXPORT TimeInterval timeIntervalFromCalendarFields(std::int64_t year, std::int64_t month, std::int64_t day,
                                            std::int64_t hour, std::int64_t minute, std::int64_t second,
                                            const TimeZoneRules& zone);

} // namespace ns
