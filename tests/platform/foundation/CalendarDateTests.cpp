/*
 * Checks the calendar date object: its fields, text form, parsing, arithmetic and differences, and
 * its use through the runtime by class name. The fixture fixes the system zone to Berlin and the
 * clock to noon UTC on 1 July 2024, so tests that give no zone or ask for the current time have
 * fixed answers. Many cases sit on the nights when Berlin changes its clocks, because there local
 * time and elapsed time part ways.
 */
#include "foundation/time/CalendarDate.h"
#include "foundation/time/CalendarDateArithmetic.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Number.h"

#include "UtcTime.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ns {
namespace {

class CalendarDateTests : public testing::Test {
protected:
    void SetUp() override {
        // TZ has to be set before the reset, so that the system zone determined afterwards is
        // Berlin. Tests that pass a null zone depend on this.
        setenv("TZ", "Europe/Berlin", 1);
        TimeZone::resetSystemTimeZone();
        // The manual clock stands still at 14:00 Berlin time. The clock it replaces is kept, so
        // that TearDown can put it back for later tests.
        previousClock_ = Clock::setCurrent(std::make_shared<ManualClock>(utc(2024, 7, 1, 12)));
    }
    void TearDown() override { Clock::setCurrent(previousClock_); }

    Ref<TimeZone> berlin_ = TimeZone::timeZoneWithName("Europe/Berlin");
    Ref<TimeZone> gmt_ = TimeZone::timeZoneForSecondsFromGMT(0);
    std::shared_ptr<Clock> previousClock_;
};

TEST_F(CalendarDateTests, FieldsOfTheSampleDate) {
    // 2 January 2001, 01:23:45: each field differs from the others.
    const Ref<CalendarDate> sample = CalendarDate::dateWithYear(2001, 1, 2, 1, 23, 45, nullptr);
    EXPECT_EQ(sample->timeZone()->name(), "Europe/Berlin");
    // A null zone means the system zone: 01:23:45 at +0100 is 00:23:45 UTC.
    EXPECT_EQ(sample->timeIntervalSinceReferenceDate(), utc(2001, 1, 2, 0, 23, 45));
    EXPECT_EQ(sample->yearOfCommonEra(), 2001);
    EXPECT_EQ(sample->monthOfYear(), 1);
    EXPECT_EQ(sample->dayOfMonth(), 2);
    EXPECT_EQ(sample->dayOfWeek(), 2);
    EXPECT_EQ(sample->dayOfYear(), 2);
    EXPECT_EQ(sample->hourOfDay(), 1);
    EXPECT_EQ(sample->minuteOfHour(), 23);
    EXPECT_EQ(sample->secondOfMinute(), 45);
    EXPECT_EQ(sample->calendarFormat(), kDefaultCalendarFormat);
    EXPECT_EQ(sample->description(), "2001-01-02 01:23:45 +0100");
    EXPECT_EQ(sample->descriptionWithCalendarFormat("%d"), "02");
}

TEST_F(CalendarDateTests, OutOfRangeFieldsAreNormalised) {
    struct Case {
        int year, month, day, hour, minute, second;
        const char* expected;
    };
    const Case cases[] = {
        {2001, 13, 1, 0, 0, 0, "2002-01-01 00:00:00 +0100"},
        {2001, 0, 1, 0, 0, 0, "2000-12-01 00:00:00 +0100"},
        {2004, 3, 0, 0, 0, 0, "2004-02-29 00:00:00 +0100"},
        {2001, 1, 32, 0, 0, 0, "2001-02-01 00:00:00 +0100"},
        {2001, 1, 1, 24, 0, 0, "2001-01-02 00:00:00 +0100"},
        {2001, 1, 1, 0, 0, 75, "2001-01-01 00:01:15 +0100"},
        {2001, 1, 1, 0, -1, 0, "2000-12-31 23:59:00 +0100"},
        {2024, 3, 31, 2, 30, 0, "2024-03-31 03:30:00 +0200"},
        {2024, 10, 27, 2, 30, 0, "2024-10-27 02:30:00 +0200"},
    };
    // The last two cases are times that a clock change makes special. On 31 March 2024 Berlin
    // skips from 02:00 to 03:00, so 02:30 does not exist and moves on to 03:30 +0200. On 27
    // October 02:30 comes twice, and the earlier one, still at +0200, is taken.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CalendarDate::dateWithYear(c.year, c.month, c.day, c.hour, c.minute, c.second, berlin_)
                      ->description(),
                  c.expected);
    }
    // The year fits an int but lies beyond the calendar, so it raises instead of wrapping.
    EXPECT_THROW(CalendarDate::dateWithYear(2'000'000'000, 1, 1, 0, 0, 0, berlin_), Exception);
}

TEST_F(CalendarDateTests, ZoneAndFormatChangeTheShowingNotTheInstant) {
    const Ref<CalendarDate> date = CalendarDate::dateWithYear(2024, 7, 1, 23, 30, 0, berlin_);
    const TimeInterval instant = date->timeIntervalSinceReferenceDate();
    date->setTimeZone(TimeZone::timeZoneWithName("Asia/Tokyo"));
    // 23:30 at +0200 is 21:30 UTC, which is 06:30 the next day in Tokyo at +0900.
    EXPECT_EQ(date->dayOfMonth(), 2);
    EXPECT_EQ(date->hourOfDay(), 6);
    date->setCalendarFormat("%A %H:%M %Z");
    EXPECT_EQ(date->description(), "Tuesday 06:30 JST");
    EXPECT_EQ(date->timeIntervalSinceReferenceDate(), instant);
    // Setting a null zone goes back to the system zone.
    date->setTimeZone(nullptr);
    EXPECT_EQ(date->timeZone()->name(), "Europe/Berlin");

    const Ref<CalendarDate> copy = dynamicCast<CalendarDate>(date->copy());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), date.get());
    // The copy has its own format, so changing it leaves the original's alone. The two stay equal
    // although their formats now differ.
    copy->setCalendarFormat("%Y");
    EXPECT_EQ(date->calendarFormat(), "%A %H:%M %Z");
    EXPECT_TRUE(copy->isEqual(date));
}

TEST_F(CalendarDateTests, ReadsDatesFromText) {
    const Ref<CalendarDate> read = CalendarDate::dateWithString("2024-07-01 14:00:00 +0200");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->timeIntervalSinceReferenceDate(), utc(2024, 7, 1, 12));
    EXPECT_EQ(read->description(), "2024-07-01 14:00:00 +0200");

    const Ref<CalendarDate> named =
        CalendarDate::dateWithString("1 Jul 2024 10:00 PDT", "%e %b %Y %H:%M %Z", nullptr);
    ASSERT_TRUE(named);
    // PDT is seven hours behind UTC, so 10:00 becomes 17:00. The abbreviation also resolves to a
    // full named zone, not just to an offset.
    EXPECT_EQ(named->timeIntervalSinceReferenceDate(), utc(2024, 7, 1, 17));
    EXPECT_EQ(named->timeZone()->name(), "America/Los_Angeles");
    EXPECT_EQ(named->calendarFormat(), "%e %b %Y %H:%M %Z");

    const Ref<CalendarDate> local = CalendarDate::dateWithString("01.07.2024", "%d.%m.%Y");
    ASSERT_TRUE(local);
    // Text without a zone is read in the system zone, and the format used for reading becomes the
    // one for showing.
    EXPECT_EQ(local->timeZone()->name(), "Europe/Berlin");
    EXPECT_EQ(local->description(), "01.07.2024");

    // Unreadable text gives a null reference and no exception. A day that does not exist, such as
    // 31 February, is refused here, while dateWithYear would carry it into March.
    EXPECT_FALSE(CalendarDate::dateWithString("yesterday"));
    EXPECT_FALSE(CalendarDate::dateWithString("31.02.2024", "%d.%m.%Y"));
}

TEST_F(CalendarDateTests, AddingCalendarUnits) {
    struct Case {
        const char* start; // in Berlin, default format
        int years, months, days, hours, minutes, seconds;
        const char* expected;
    };
    const Case cases[] = {
        {"2001-01-31 12:00:00 +0100", 0, 1, 0, 0, 0, 0, "2001-03-03 12:00:00 +0100"},
        {"2004-01-31 12:00:00 +0100", 0, 1, 0, 0, 0, 0, "2004-03-02 12:00:00 +0100"},
        {"2004-02-29 12:00:00 +0100", 1, 0, 0, 0, 0, 0, "2005-03-01 12:00:00 +0100"},
        {"2024-03-30 12:00:00 +0100", 0, 0, 1, 0, 0, 0, "2024-03-31 12:00:00 +0200"},
        {"2024-03-31 01:30:00 +0100", 0, 0, 0, 1, 0, 0, "2024-03-31 03:30:00 +0200"},
        {"2024-07-01 12:00:00 +0200", -1, -6, -1, 0, 0, -1, "2022-12-31 11:59:59 +0100"},
        {"2024-07-01 12:00:00 +0200", 0, 0, 0, 25, 61, 61, "2024-07-02 14:02:01 +0200"},
    };
    // Units are added to the local fields and overflow carries: 31 January plus a month is 31
    // February, so 3 March in 2001 and 2 March in the leap year 2004. A day added over the spring
    // change keeps noon as noon, though only 23 hours pass. With 25 hours, 61 minutes and 61
    // seconds, 12:00 goes to 13:00 the next day, then 14:01, then 14:02:01.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        const Ref<CalendarDate> start = CalendarDate::dateWithString(c.start);
        ASSERT_TRUE(start);
        // The text carries only an offset. Berlin's rules are needed for the offset to change
        // between +0100 and +0200 in the results.
        start->setTimeZone(berlin_);
        const Ref<CalendarDate> moved =
            start->dateByAddingYears(c.years, c.months, c.days, c.hours, c.minutes, c.seconds);
        EXPECT_EQ(moved->description(), c.expected);
        // Comparing pointers shows that the result keeps the very same zone object.
        EXPECT_EQ(moved->timeZone(), berlin_.get());
    }
    // The fraction of a second travels along, and adding nothing changes nothing,
    // not even the second 02:30 of the night the clocks go back.
    const Ref<CalendarDate> fractional = make<CalendarDate>(utc(2024, 10, 27, 1, 30) + 0.25, berlin_);
    // 01:30 UTC is the second 02:30 of that night. Rebuilding the instant from local fields would
    // pick the first one, an hour earlier. The fraction 0.25 is exact in binary, so exact
    // comparison works.
    EXPECT_EQ(fractional->dateByAddingYears(0, 0, 0, 0, 0, 0)->timeIntervalSinceReferenceDate(),
              utc(2024, 10, 27, 1, 30) + 0.25);
    EXPECT_EQ(fractional->dateByAddingYears(0, 0, 1, 0, 0, 0)->timeIntervalSinceReferenceDate(),
              utc(2024, 10, 28, 1, 30) + 0.25);
}

TEST_F(CalendarDateTests, DifferencesInCalendarUnits) {
    struct Case {
        // The call is made on the date for "to" and is given "since"; if "to" is the earlier one,
        // the results are negative.
        TimeInterval since, to;
        // A unit not wanted is passed as null. Its share goes into the next smaller wanted unit,
        // and what is smaller than the last wanted unit is dropped.
        bool wantYears, wantMonths, wantDays, wantHours, wantMinutes, wantSeconds;
        int years, months, days, hours, minutes, seconds;
    };
    // Counted in Berlin: 02:23:45 CET in January to 16:00 CEST in July.
    const Case cases[] = {
        {utc(2001, 1, 2, 1, 23, 45), utc(2024, 7, 1, 14), true, true, true, true, true, true, 23, 5, 29, 13,
         36, 15},
        {utc(2024, 7, 1, 14), utc(2001, 1, 2, 1, 23, 45), true, true, true, true, true, true, -23, -5, -29,
         -13, -36, -15},
        {utc(2024, 1, 31, 11), utc(2024, 3, 1, 10), true, true, true, true, true, true, 0, 0, 29, 23, 0, 0},
        {utc(2001, 1, 2, 1, 23, 45), utc(2024, 7, 1, 14), true, false, true, false, false, false, 23, 0, 181,
         0, 0, 0},
        {utc(2001, 1, 1), utc(2001, 3, 1, 12), false, false, true, false, false, false, 0, 0, 59, 0, 0, 0},
        {utc(2001, 1, 1), utc(2001, 1, 3, 1, 1, 1), false, false, false, true, false, true, 0, 0, 0, 49, 0,
         61},
        // 30 March to 31 March 2024 in Berlin: one calendar day of 23 hours.
        {utc(2024, 3, 30, 11), utc(2024, 3, 31, 10), false, false, true, true, false, false, 0, 0, 1, 0, 0,
         0},
        {utc(2024, 3, 30, 11), utc(2024, 3, 31, 10), false, false, false, true, false, false, 0, 0, 0, 23, 0,
         0},
    };
    // The first case counts from the largest unit down: 23 years reach 2 January 2024, 5 months 2
    // June, 29 days 1 July at 02:23:45, and 13:36:15 remains until 16:00. With only years and days
    // wanted, the five months turn into days, 181 in all. From 31 January to 1 March 2024 no full
    // month fits, since a month on would carry to 2 March, so 29 days and 23 hours are left.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.since << " -> " << c.to);
        const Ref<CalendarDate> to = make<CalendarDate>(c.to, berlin_);
        const Ref<Date> since = Date::dateWithTimeIntervalSinceReferenceDate(c.since);
        // No case expects -99, so a wanted unit that was never written cannot pass for a real 0.
        int years = -99, months = -99, days = -99, hours = -99, minutes = -99, seconds = -99;
        to->years(c.wantYears ? &years : nullptr, c.wantMonths ? &months : nullptr,
                  c.wantDays ? &days : nullptr, c.wantHours ? &hours : nullptr,
                  c.wantMinutes ? &minutes : nullptr, c.wantSeconds ? &seconds : nullptr, since);
        EXPECT_EQ(years, c.wantYears ? c.years : -99);
        EXPECT_EQ(months, c.wantMonths ? c.months : -99);
        EXPECT_EQ(days, c.wantDays ? c.days : -99);
        EXPECT_EQ(hours, c.wantHours ? c.hours : -99);
        EXPECT_EQ(minutes, c.wantMinutes ? c.minutes : -99);
        EXPECT_EQ(seconds, c.wantSeconds ? c.seconds : -99);
    }
    int days = 0;
    // A null date to count from raises, even though a place for the days is given.
    EXPECT_THROW(
        make<CalendarDate>(0, gmt_)->years(nullptr, nullptr, &days, nullptr, nullptr, nullptr, nullptr),
        Exception);
    int seconds = 0;
    make<CalendarDate>(7e12, gmt_)
        ->years(nullptr, nullptr, nullptr, nullptr, nullptr, &seconds,
                Date::dateWithTimeIntervalSinceReferenceDate(-7e12));
    // The distance of 1.4e13 seconds does not fit a 32-bit int, so the answer stops at the largest
    // value instead of wrapping.
    EXPECT_EQ(seconds, 2147483647);
}

TEST_F(CalendarDateTests, TheRuntimeReachesCalendarDatesByName) {
    Class* cls = Class::named("NSCalendarDate");
    ASSERT_NE(cls, nullptr);
    // An instance created through the class takes its time from the current clock, here 12:00 UTC,
    // and shows it in the system zone as 14:00 +0200.
    const Ref<CalendarDate> now = dynamicCast<CalendarDate>(cls->createInstance());
    ASSERT_TRUE(now);
    EXPECT_EQ(now->description(), "2024-07-01 14:00:00 +0200");
    EXPECT_EQ(dynamicCast<Number>(now->valueForKey("yearOfCommonEra"))->intValue(), 2024);
    EXPECT_EQ(dynamicCast<Number>(now->valueForKey("dayOfWeek"))->intValue(), 1);
    const Ref<Object> parsed =
        cls->performSelector("dateWithString:", String::with("2001-01-02 01:23:45 +0100"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(dynamicCast<CalendarDate>(parsed)->timeIntervalSinceReferenceDate(),
              utc(2001, 1, 2, 0, 23, 45));
    // The null answer for unreadable text comes through the selector call unchanged.
    EXPECT_FALSE(cls->performSelector("dateWithString:", String::with("not a date")));
}

} // namespace
} // namespace ns
