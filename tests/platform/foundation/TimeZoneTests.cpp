/*
 * Checks the TimeZone objects that callers use: answers for a given date or for now, equality, the
 * system and default zones, and access by name through the runtime. The current clock, the system
 * zone and the default zone are shared by the whole process, so tests that replace the clock or
 * the default undo that at their end.
 */
#include "foundation/time/CalendarDateArithmetic.h"
#include "foundation/runtime/Class.h"
#include "foundation/time/Date.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Number.h"
#include "foundation/time/TimeZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace ns {
namespace {

// Passes the day count on as an interval since the reference date, so both must start at the same
// day.
Ref<Date> zoneUtc(std::int64_t year, int month, int day, int hour = 0) {
    return Date::dateWithTimeIntervalSinceReferenceDate(
        static_cast<TimeInterval>(dayNumberFromCivil(year, month, day) * 86400 + hour * 3600));
}

TEST(TimeZoneTests, AnswersOffsetAbbreviationAndSummerTimeForADate) {
    const Ref<TimeZone> berlin = TimeZone::timeZoneWithName("Europe/Berlin");
    ASSERT_TRUE(berlin);
    EXPECT_EQ(berlin->name(), "Europe/Berlin");
    EXPECT_EQ(berlin->secondsFromGMTForDate(zoneUtc(2024, 1, 15)), 3600);
    EXPECT_EQ(berlin->abbreviationForDate(zoneUtc(2024, 1, 15)), "CET");
    EXPECT_FALSE(berlin->isDaylightSavingTimeForDate(zoneUtc(2024, 1, 15)));
    EXPECT_EQ(berlin->secondsFromGMTForDate(zoneUtc(2024, 7, 15)), 7200);
    EXPECT_EQ(berlin->abbreviationForDate(zoneUtc(2024, 7, 15)), "CEST");
    EXPECT_TRUE(berlin->isDaylightSavingTimeForDate(zoneUtc(2024, 7, 15)));
    // A fraction of a second before the switch still belongs to winter time.
    const Ref<Date> justBefore = zoneUtc(2024, 3, 31, 1)->dateByAddingTimeInterval(-0.25);
    // Rounding to the nearest second would land on the switch itself and give 7200.
    EXPECT_EQ(berlin->secondsFromGMTForDate(justBefore), 3600);
}

TEST(TimeZoneTests, WithoutADateTheZoneAnswersForNowAndDescribesItself) {
    // Stops the clock at 15 July 2024, so that the answers for now do not depend on the day of the
    // run. The replaced clock is kept to be put back.
    auto previous =
        Clock::setCurrent(std::make_shared<ManualClock>(zoneUtc(2024, 7, 15)->timeIntervalSinceReferenceDate()));
    const Ref<TimeZone> berlin = TimeZone::timeZoneWithName("Europe/Berlin");
    EXPECT_EQ(berlin->secondsFromGMT(), 7200);
    EXPECT_EQ(berlin->abbreviation(), "CEST");
    EXPECT_TRUE(berlin->isDaylightSavingTime());
    // The last word appears only in summer time; the fixed zone below, 9 h 30 min or 34200 seconds
    // west, ends after its offset.
    EXPECT_EQ(berlin->description(), "Europe/Berlin (CEST) offset 7200 (Daylight)");
    EXPECT_EQ(TimeZone::timeZoneForSecondsFromGMT(-34200)->description(),
              "GMT-0930 (GMT-0930) offset -34200");
    // Failed expectations do not leave the test, so the clock is restored after them too.
    Clock::setCurrent(previous);
}

TEST(TimeZoneTests, UnknownNamesAndAbbreviationsGiveNoZone) {
    EXPECT_FALSE(TimeZone::timeZoneWithName("Nowhere/Special"));
    EXPECT_FALSE(TimeZone::timeZoneWithAbbreviation("XYZT"));
    EXPECT_FALSE(TimeZone::timeZoneForSecondsFromGMT(24 * 3600));
    // An abbreviation leads to a region's zone, with its summer time, rather than to a fixed
    // offset.
    const Ref<TimeZone> pacific = TimeZone::timeZoneWithAbbreviation("PST");
    ASSERT_TRUE(pacific);
    EXPECT_EQ(pacific->name(), "America/Los_Angeles");
    EXPECT_EQ(TimeZone::timeZoneForSecondsFromGMT(-3600)->name(), "GMT-0100");
}

TEST(TimeZoneTests, EqualityFollowsTheName) {
    // The spelling with a colon is stored as GMT+0100, the name that 3600 seconds also gets. The
    // two are therefore equal and must share a hash. Berlin and Paris keep the same time today but
    // differ in name, so they are not equal.
    const Ref<TimeZone> a = TimeZone::timeZoneWithName("GMT+01:00");
    const Ref<TimeZone> b = TimeZone::timeZoneForSecondsFromGMT(3600);
    EXPECT_TRUE(a->isEqual(b));
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_FALSE(
        TimeZone::timeZoneWithName("Europe/Berlin")->isEqual(TimeZone::timeZoneWithName("Europe/Paris")));
    EXPECT_FALSE(a->isEqualToTimeZone(nullptr));
    // Copying returns the same object.
    EXPECT_EQ(a->copy().get(), a.get());
}

TEST(TimeZoneTests, SystemZoneIsReadOnceAndDefaultZoneFollowsItUntilSet) {
    setenv("TZ", "America/New_York", 1);
    // Drops the remembered system zone, so that the next request reads TZ again.
    TimeZone::resetSystemTimeZone();
    const Ref<TimeZone> system = TimeZone::systemTimeZone();
    EXPECT_EQ(system->name(), "America/New_York");
    EXPECT_EQ(TimeZone::systemTimeZone().get(), system.get());
    EXPECT_EQ(TimeZone::defaultTimeZone().get(), system.get());

    setenv("TZ", "Asia/Tokyo", 1);
    // TZ has changed, but the remembered zone stays until the reset below.
    EXPECT_EQ(TimeZone::systemTimeZone()->name(), "America/New_York");
    TimeZone::resetSystemTimeZone();
    EXPECT_EQ(TimeZone::systemTimeZone()->name(), "Asia/Tokyo");
    EXPECT_EQ(TimeZone::defaultTimeZone()->name(), "Asia/Tokyo");

    TimeZone::setDefaultTimeZone(TimeZone::timeZoneWithName("Europe/Berlin"));
    EXPECT_EQ(TimeZone::defaultTimeZone()->name(), "Europe/Berlin");
    EXPECT_EQ(TimeZone::systemTimeZone()->name(), "Asia/Tokyo");
    // Null takes back the explicit choice: the default follows the system zone again, for later
    // tests as well.
    TimeZone::setDefaultTimeZone(nullptr);
    EXPECT_EQ(TimeZone::defaultTimeZone()->name(), "Asia/Tokyo");
}

TEST(TimeZoneTests, AnswersByNameThroughTheRuntime) {
    Class* cls = Class::named("NSTimeZone");
    ASSERT_NE(cls, nullptr);
    // Calls by selector name take and return objects, which is why the offset arrives as a Number
    // and is unpacked below: nine hours, 32400.
    Ref<Object> zone = cls->performSelector("timeZoneWithName:", String::with("Asia/Tokyo"));
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->valueForKey("name")->description(), "Asia/Tokyo");
    Ref<Object> offset = zone->performSelector("secondsFromGMTForDate:", zoneUtc(2024, 1, 1));
    EXPECT_EQ(dynamicCast<Number>(offset)->intValue(), 32400);
}

TEST(TimeZoneTests, DatesOutsideTheCalendarRaise) {
    const Ref<TimeZone> zone = TimeZone::timeZoneWithName("UTC");
    // NaN, 1e300 and minus infinity have no counterpart among 64-bit whole seconds, and converting
    // them would be undefined behaviour. All three queries have to raise instead.
    EXPECT_THROW(zone->secondsFromGMTForDate(
                     Date::dateWithTimeIntervalSinceReferenceDate(std::numeric_limits<double>::quiet_NaN())),
                 Exception);
    EXPECT_THROW(zone->abbreviationForDate(Date::dateWithTimeIntervalSinceReferenceDate(1e300)), Exception);
    EXPECT_THROW(zone->isDaylightSavingTimeForDate(Date::dateWithTimeIntervalSinceReferenceDate(-INFINITY)),
                 Exception);
}

} // namespace
} // namespace ns
