#pragma once

#include "foundation/runtime/Export.h"
#include <cstdint>

namespace ns {

constexpr std::int64_t kSecondsPerDay = 86400;

// Proleptic Gregorian calendar arithmetic on day numbers counted from the
// reference day 2001-01-01 (day 0). Years are astronomical: 0 is 1 BC.
struct NS_EXPORT CivilDay {
    std::int64_t year;
    int month; // 1..12
    int day;   // 1..31
};

// The day number of a year, month and day. Out-of-range months and days carry
// into the neighbouring years and months (month 13 is January of the next year,
// day 0 the last day of the previous month), as the calendar-date constructors
// promise for their fields.
NS_EXPORT std::int64_t dayNumberFromCivil(std::int64_t year, std::int64_t month, std::int64_t day);

NS_EXPORT CivilDay civilFromDayNumber(std::int64_t dayNumber);

// 0 = Sunday .. 6 = Saturday.
NS_EXPORT int dayOfWeekForDayNumber(std::int64_t dayNumber);

// 1..366.
NS_EXPORT int dayOfYear(const CivilDay& civil);

NS_EXPORT bool isLeapYear(std::int64_t year);

NS_EXPORT int daysInMonth(std::int64_t year, int month);

// Floor division and its non-negative remainder, for counts before the reference day.
constexpr std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

constexpr std::int64_t floorModulo(std::int64_t value, std::int64_t divisor) {
    return value - floorDivide(value, divisor) * divisor;
}

} // namespace ns
