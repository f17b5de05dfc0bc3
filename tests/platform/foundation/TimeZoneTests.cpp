#include "foundation/CalendarDateArithmetic.h"
#include "foundation/TimeZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace ns {
namespace {

TimeInterval utc(std::int64_t year, int month, int day, int hour = 0) {
    return static_cast<TimeInterval>(dayNumberFromCivil(year, month, day) * 86400 + hour * 3600);
}

TEST(TimeZoneTests, AnswersOffsetAbbreviationAndSummerTimeForADate) {
    const auto berlin = TimeZone::timeZoneWithName("Europe/Berlin");
    ASSERT_TRUE(berlin);
    EXPECT_EQ(berlin->name(), "Europe/Berlin");
    EXPECT_EQ(berlin->secondsFromGMTForDate(utc(2024, 1, 15)), 3600);
    EXPECT_EQ(berlin->abbreviationForDate(utc(2024, 1, 15)), "CET");
    EXPECT_FALSE(berlin->isDaylightSavingTimeForDate(utc(2024, 1, 15)));
    EXPECT_EQ(berlin->secondsFromGMTForDate(utc(2024, 7, 15)), 7200);
    EXPECT_EQ(berlin->abbreviationForDate(utc(2024, 7, 15)), "CEST");
    EXPECT_TRUE(berlin->isDaylightSavingTimeForDate(utc(2024, 7, 15)));
    // A fraction of a second before the switch still belongs to winter time.
    EXPECT_EQ(berlin->secondsFromGMTForDate(utc(2024, 3, 31, 1) - 0.25), 3600);
}

TEST(TimeZoneTests, UnknownNamesAndAbbreviationsGiveNoZone) {
    EXPECT_FALSE(TimeZone::timeZoneWithName("Nowhere/Special"));
    EXPECT_FALSE(TimeZone::timeZoneWithAbbreviation("XYZT"));
    EXPECT_FALSE(TimeZone::timeZoneForSecondsFromGMT(24 * 3600));
    const auto pacific = TimeZone::timeZoneWithAbbreviation("PST");
    ASSERT_TRUE(pacific);
    EXPECT_EQ(pacific->name(), "America/Los_Angeles");
    EXPECT_EQ(TimeZone::timeZoneForSecondsFromGMT(-3600)->name(), "GMT-0100");
}

TEST(TimeZoneTests, EqualityFollowsTheName) {
    EXPECT_TRUE(TimeZone::timeZoneWithName("GMT+01:00")->isEqualToTimeZone(*TimeZone::timeZoneForSecondsFromGMT(3600)));
    EXPECT_FALSE(TimeZone::timeZoneWithName("Europe/Berlin")->isEqualToTimeZone(*TimeZone::timeZoneWithName("Europe/Paris")));
}

TEST(TimeZoneTests, SystemZoneIsReadOnceAndDefaultZoneFollowsItUntilSet) {
    setenv("TZ", "America/New_York", 1);
    TimeZone::resetSystemTimeZone();
    EXPECT_EQ(TimeZone::systemTimeZone().name(), "America/New_York");
    EXPECT_EQ(TimeZone::defaultTimeZone().name(), "America/New_York");

    setenv("TZ", "Asia/Tokyo", 1);
    EXPECT_EQ(TimeZone::systemTimeZone().name(), "America/New_York");
    TimeZone::resetSystemTimeZone();
    EXPECT_EQ(TimeZone::systemTimeZone().name(), "Asia/Tokyo");

    TimeZone::setDefaultTimeZone(*TimeZone::timeZoneWithName("Europe/Berlin"));
    EXPECT_EQ(TimeZone::defaultTimeZone().name(), "Europe/Berlin");
    EXPECT_EQ(TimeZone::systemTimeZone().name(), "Asia/Tokyo");
}

TEST(TimeZoneTests, DatesOutsideTheCalendarRaise) {
    const auto zone = TimeZone::timeZoneWithName("UTC");
    EXPECT_THROW(zone->secondsFromGMTForDate(std::numeric_limits<double>::quiet_NaN()), std::out_of_range);
    EXPECT_THROW(zone->abbreviationForDate(1e300), std::out_of_range);
    EXPECT_THROW(zone->isDaylightSavingTimeForDate(-INFINITY), std::out_of_range);
}

} // namespace
} // namespace ns
