/*
 * Converts calendar dates to day numbers and back through one intermediate count, the days from 1
 * March of year 0, split into 400-year eras of equal length. Both directions shift by the same
 * reference constant, which keeps them inverse to each other. Weekday and day of year are then
 * plain arithmetic on day numbers, and no state is kept between calls.
 */
#include "foundation/time/CalendarDateArithmetic.h"

namespace ns {

namespace {

constexpr std::int64_t kDaysPer400Years = 146097;

// Days from 0000-03-01 for a valid month and day. Counting from March puts the
// leap day at the end of the counted year, so month lengths follow a fixed pattern.
constexpr std::int64_t daysFromMarchFirstOfYearZero(std::int64_t year, int month, int day) {
    const std::int64_t yearFromMarch = month <= 2 ? year - 1 : year;
    const std::int64_t era = floorDivide(yearFromMarch, 400);
    const std::int64_t yearOfEra = yearFromMarch - era * 400;
    const int monthFromMarch = (month + 9) % 12;
    // The fraction gives the days before each month counted from March: 0, 31, 61 and 92 for March
    // to June.
    const std::int64_t dayOfYearFromMarch = (153 * monthFromMarch + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYearFromMarch;
    return era * kDaysPer400Years + dayOfEra;
}

constexpr std::int64_t kReferenceDayFromMarchFirstOfYearZero = daysFromMarchFirstOfYearZero(2001, 1, 1);

} // namespace

bool isLeapYear(std::int64_t year) {
    return floorModulo(year, 4) == 0 && (floorModulo(year, 100) != 0 || floorModulo(year, 400) == 0);
}

int daysInMonth(std::int64_t year, int month) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be within 1..12, since it indexes the table directly.
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

std::int64_t dayNumberFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Month 0 gives floorDivide(-1, 12) = -1 and a remainder of 11: December of the year before.
    // The day is added last as a plain count, so it carries without a step of its own.
    const std::int64_t normalisedYear = year + floorDivide(month - 1, 12);
    const int normalisedMonth = static_cast<int>(floorModulo(month - 1, 12)) + 1;
    return daysFromMarchFirstOfYearZero(normalisedYear, normalisedMonth, 1) -
           kReferenceDayFromMarchFirstOfYearZero + (day - 1);
}

CivilDay civilFromDayNumber(std::int64_t dayNumber) {
    const std::int64_t days = dayNumber + kReferenceDayFromMarchFirstOfYearZero;
    const std::int64_t era = floorDivide(days, kDaysPer400Years);
    const std::int64_t dayOfEra = days - era * kDaysPer400Years;
    // Leap days are taken out before dividing by 365: day 1460, the leap day that closes the
    // fourth year, gives 1459 / 365 = 3, where 1460 / 365 would already be 4.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYearFromMarch = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int monthFromMarch = static_cast<int>((5 * dayOfYearFromMarch + 2) / 153);
    const int day = static_cast<int>(dayOfYearFromMarch - (153 * monthFromMarch + 2) / 5 + 1);
    const int month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    // January and February end a counted year that began the March before, so their civil year is
    // one higher.
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

int dayOfWeekForDayNumber(std::int64_t dayNumber) {
    // The reference day, 2001-01-01, was a Monday.
    return static_cast<int>(floorModulo(dayNumber + 1, 7));
}

int dayOfYear(const CivilDay& civil) {
    return static_cast<int>(dayNumberFromCivil(civil.year, civil.month, civil.day) -
                            dayNumberFromCivil(civil.year, 1, 1)) +
           1;
}

} // namespace ns
