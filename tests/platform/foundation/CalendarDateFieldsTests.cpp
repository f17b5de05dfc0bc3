/*
 * Checks the step from an instant to calendar fields in a zone and the way back from fields to an
 * instant. Expected instants come from utc(), which builds them from day numbers alone, so the
 * zone code under test is not used to check itself. The cases cover zone offsets, fractions before
 * the reference date, carrying, and the range beyond which both directions raise.
 */
#include "foundation/time/CalendarDateArithmetic.h"
#include "foundation/time/CalendarDateFields.h"

#include <gtest/gtest.h>

#include "foundation/runtime/Exception.h"

namespace ns {
namespace {

// Gives seconds since 1 January 2001, 00:00 UTC; utc(2001, 1, 2, 1) is 86400 + 3600 = 90000.
TimeInterval utc(std::int64_t year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return static_cast<TimeInterval>(dayNumberFromCivil(year, month, day) * 86400 + hour * 3600 +
                                     minute * 60 + second);
}

TEST(CalendarDateFieldsTests, BreaksAnInstantDownInItsZone) {
    const auto berlin = TimeZoneRules::named("Europe/Berlin");
    // Berlin is an hour ahead in winter, so 23:30:15 on 29 February becomes 00:30:15 on 1 March,
    // and day, month, weekday and day of the year all have to follow the local date.
    const CalendarDateFields fields = calendarDateFields(utc(2024, 2, 29, 23, 30, 15) + 0.123, *berlin);
    EXPECT_EQ(fields.year, 2024);
    EXPECT_EQ(fields.month, 3);
    EXPECT_EQ(fields.day, 1);
    EXPECT_EQ(fields.hour, 0);
    EXPECT_EQ(fields.minute, 30);
    EXPECT_EQ(fields.second, 15);
    EXPECT_EQ(fields.millisecond, 123);
    EXPECT_EQ(fields.dayOfWeek, 5);
    EXPECT_EQ(fields.dayOfYear, 61);
    EXPECT_EQ(fields.secondsFromGMT, 3600);
    EXPECT_EQ(fields.zoneAbbreviation, "CET");
}

TEST(CalendarDateFieldsTests, InstantsBeforeTheReferenceDateRoundDown) {
    const auto gmt = TimeZoneRules::forSecondsFromGMT(0);
    // Half a second before the reference date is 23:59:59.500. Rounding down gives second -1 plus
    // 500 ms; cutting towards zero would give second 0 and a negative fraction.
    const CalendarDateFields fields = calendarDateFields(-0.5, *gmt);
    EXPECT_EQ(fields.year, 2000);
    EXPECT_EQ(fields.month, 12);
    EXPECT_EQ(fields.day, 31);
    EXPECT_EQ(fields.hour, 23);
    EXPECT_EQ(fields.second, 59);
    EXPECT_EQ(fields.millisecond, 500);
}

TEST(CalendarDateFieldsTests, OutOfRangeFieldsCarryIntoLargerOnes) {
    const auto gmt = TimeZoneRules::forSecondsFromGMT(0);
    struct Case {
        std::int64_t year, month, day, hour, minute, second;
        TimeInterval expected;
    };
    const Case cases[] = {
        {2001, 1, 1, 25, 0, 0, utc(2001, 1, 2, 1)},        {2001, 1, 1, 0, 0, 75, utc(2001, 1, 1, 0, 1, 15)},
        {2001, 1, 1, 0, -1, 0, utc(2000, 12, 31, 23, 59)}, {2001, 13, 1, 0, 0, 0, utc(2002, 1, 1)},
        {2001, 3, 0, 0, 0, 0, utc(2001, 2, 28)},           {2001, 1, 1, 0, 0, 86400 * 365, utc(2002, 1, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(timeIntervalFromCalendarFields(c.year, c.month, c.day, c.hour, c.minute, c.second, *gmt),
                  c.expected);
    }
    // Carried local times still meet the zone's offset of their own day.
    const auto berlin = TimeZoneRules::named("Europe/Berlin");
    // 31 June carries to 1 July, where noon at +0200 is 10:00 UTC.
    EXPECT_EQ(timeIntervalFromCalendarFields(2024, 6, 31, 12, 0, 0, *berlin), utc(2024, 7, 1, 10));
}

TEST(CalendarDateFieldsTests, FieldsAndInstantsBeyondTheCalendarRaise) {
    const auto gmt = TimeZoneRules::forSecondsFromGMT(0);
    EXPECT_THROW(timeIntervalFromCalendarFields(1'000'000, 1, 1, 0, 0, 0, *gmt), Exception);
    // The shift needs a 64-bit operand, as 1 << 50 does not fit an int. The result is over 35
    // million years in seconds.
    EXPECT_THROW(timeIntervalFromCalendarFields(2001, 1, 1, 0, 0, std::int64_t{1} << 50, *gmt), Exception);
    EXPECT_THROW(calendarDateFields(1e13, *gmt), Exception);
    // 7e12 seconds, roughly 220,000 years, must still work in both directions, whereas 1e13,
    // roughly 317,000 years, raises above.
    EXPECT_NO_THROW(calendarDateFields(7e12, *gmt));
    EXPECT_NO_THROW(calendarDateFields(-7e12, *TimeZoneRules::named("Europe/Berlin")));
}

} // namespace
} // namespace ns
