#include "foundation/time/CalendarDateFields.h"

#include "foundation/time/CalendarDateArithmetic.h"
#include "foundation/time/DateRange.h"

#include <cmath>

namespace ns {

namespace {

constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;
// Field values beyond this cannot give an instant in the calendar range, and
// stopping here keeps the sums below from overflowing.
constexpr std::int64_t kLargestFieldMagnitude = std::int64_t{1} << 36;

} // namespace

CalendarDateFields calendarDateFields(TimeInterval instant, const TimeZoneRules& zone) {
    if (!isCalendarTimeInterval(instant)) raiseTimeIntervalOutOfRange(instant);
    // Whole microseconds first, so that 0.123 shows 123 milliseconds although the
    // double is a hair below it.
    const std::int64_t microseconds = std::llround(instant * static_cast<double>(kMicrosecondsPerSecond));
    const std::int64_t seconds = floorDivide(microseconds, kMicrosecondsPerSecond);
    const TimeZonePeriod period = zone.periodAt(seconds);
    const std::int64_t local = seconds + period.secondsFromGMT;
    const std::int64_t dayNumber = floorDivide(local, kSecondsPerDay);
    const auto secondOfDay = static_cast<int>(local - dayNumber * kSecondsPerDay);
    const CivilDay civil = civilFromDayNumber(dayNumber);

    CalendarDateFields fields;
    fields.year = civil.year;
    fields.month = civil.month;
    fields.day = civil.day;
    fields.hour = secondOfDay / 3600;
    fields.minute = secondOfDay / 60 % 60;
    fields.second = secondOfDay % 60;
    fields.millisecond = static_cast<int>(floorModulo(microseconds, kMicrosecondsPerSecond) / 1000);
    fields.dayOfWeek = dayOfWeekForDayNumber(dayNumber);
    fields.dayOfYear = dayOfYear(civil);
    fields.secondsFromGMT = period.secondsFromGMT;
    fields.zoneAbbreviation = period.abbreviation;
    fields.wholeSeconds = seconds;
    return fields;
}

TimeInterval timeIntervalFromCalendarFields(std::int64_t year, std::int64_t month, std::int64_t day,
                                            std::int64_t hour, std::int64_t minute, std::int64_t second,
                                            const TimeZoneRules& zone) {
    for (std::int64_t field : {year, month, day, hour, minute, second})
        if (field > kLargestFieldMagnitude || field < -kLargestFieldMagnitude)
            raiseCalendarFieldsOutOfRange();
    const std::int64_t local =
        dayNumberFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
    // Checked before the zone is asked, which keeps its arithmetic in range too.
    if (!isCalendarTimeInterval(static_cast<TimeInterval>(local))) raiseCalendarFieldsOutOfRange();
    const auto instant = static_cast<TimeInterval>(zone.instantForLocalTime(local));
    if (!isCalendarTimeInterval(instant)) raiseTimeIntervalOutOfRange(instant);
    return instant;
}

} // namespace ns
