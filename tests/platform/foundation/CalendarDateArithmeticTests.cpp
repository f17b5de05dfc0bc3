/*
 * Checks the conversion between civil dates and day numbers, where day 0 is 1 January 2001 and
 * earlier days are negative. Fixed dates anchor the numbering, a long walk proves that
 * neighbouring numbers are neighbouring dates, and further cases cover carrying, leap years and
 * the day of the year. Years are counted with a year 0 and negative years before it.
 */
#include "foundation/time/CalendarDateArithmetic.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

struct KnownDay {
    std::int64_t year;
    int month;
    int day;
    std::int64_t dayNumber;
    int dayOfWeek;
};

// Weekdays run from 0 for Sunday. Day 0 is a Monday, so the weekday is the day number plus 1,
// modulo 7, wrapped to stay non-negative: for 1 January 1970, -11322 leaves -3 in C++ and must
// become 4, a Thursday.
TEST(CalendarDateArithmeticTests, KnownDaysConvertBothWays) {
    const KnownDay days[] = {
        {2001, 1, 1, 0, 1},         {1970, 1, 1, -11323, 4},  {2000, 2, 29, -307, 2},
        {2004, 2, 29, 1154, 0},     {1600, 3, 1, -146403, 3}, {1, 1, 1, -730485, 1},
        {9999, 12, 31, 2921573, 5}, {1900, 1, 1, -36890, 1},
    };
    for (const auto& known : days) {
        SCOPED_TRACE(known.year);
        EXPECT_EQ(dayNumberFromCivil(known.year, known.month, known.day), known.dayNumber);
        const CivilDay civil = civilFromDayNumber(known.dayNumber);
        EXPECT_EQ(civil.year, known.year);
        EXPECT_EQ(civil.month, known.month);
        EXPECT_EQ(civil.day, known.day);
        EXPECT_EQ(dayOfWeekForDayNumber(known.dayNumber), known.dayOfWeek);
    }
}

TEST(CalendarDateArithmeticTests, ConsecutiveDayNumbersWalkTheCalendarWithoutGaps) {
    // About 2,200 years each way, through negative years and every kind of leap year.
    CivilDay previous = civilFromDayNumber(-800'001);
    for (std::int64_t dayNumber = -800'000; dayNumber <= 800'000; ++dayNumber) {
        const CivilDay civil = civilFromDayNumber(dayNumber);
        const bool nextDay =
            civil.year == previous.year && civil.month == previous.month && civil.day == previous.day + 1;
        const bool nextMonth =
            civil.day == 1 && previous.day == daysInMonth(previous.year, previous.month) &&
            ((civil.year == previous.year && civil.month == previous.month + 1) ||
             (civil.year == previous.year + 1 && civil.month == 1 && previous.month == 12));
        // Assertions that stop at the first failure keep one wrong day from producing a message
        // for each of the 1.6 million steps.
        ASSERT_TRUE(nextDay || nextMonth) << "day number " << dayNumber;
        ASSERT_EQ(dayNumberFromCivil(civil.year, civil.month, civil.day), dayNumber);
        previous = civil;
    }
}

// Months carry into years before days are counted: month 14 of 2001 is February 2002, its day 0 is
// 31 January, and day -1 is therefore 30 January.
TEST(CalendarDateArithmeticTests, OutOfRangeMonthsAndDaysCarry) {
    struct Case {
        std::int64_t year, month, day;
        std::int64_t expectedYear;
        int expectedMonth, expectedDay;
    };
    const Case cases[] = {
        {2001, 13, 1, 2002, 1, 1},   {2001, 0, 1, 2000, 12, 1},  {2001, 3, 0, 2001, 2, 28},
        {2000, 3, 0, 2000, 2, 29},   {2001, 1, 32, 2001, 2, 1},  {2001, -11, 1, 2000, 1, 1},
        {2001, 14, -1, 2002, 1, 30}, {2001, 1, 366, 2002, 1, 1}, {2001, 25, 1, 2003, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        const CivilDay civil = civilFromDayNumber(dayNumberFromCivil(c.year, c.month, c.day));
        EXPECT_EQ(civil.year, c.expectedYear);
        EXPECT_EQ(civil.month, c.expectedMonth);
        EXPECT_EQ(civil.day, c.expectedDay);
    }
}

TEST(CalendarDateArithmeticTests, LeapYearsAndDayOfYear) {
    EXPECT_TRUE(isLeapYear(2000));
    EXPECT_TRUE(isLeapYear(2024));
    // Year 0 and year -4 follow the same rule of four as positive years, while 1900 and 2100 fail
    // as centuries not divisible by 400.
    EXPECT_TRUE(isLeapYear(0));
    EXPECT_TRUE(isLeapYear(-4));
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_FALSE(isLeapYear(2100));
    EXPECT_FALSE(isLeapYear(-1));
    EXPECT_EQ(dayOfYear({2000, 12, 31}), 366);
    EXPECT_EQ(dayOfYear({2001, 12, 31}), 365);
    // In a leap year 1 March is day 31 + 29 + 1 = 61.
    EXPECT_EQ(dayOfYear({2004, 3, 1}), 61);
    EXPECT_EQ(dayOfYear({2004, 1, 1}), 1);
}

} // namespace
} // namespace ns
