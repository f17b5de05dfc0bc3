/*
 * Covers plain dates: their clock, arithmetic, comparison, description, and access through the
 * runtime. The fixture swaps the process-wide clock for one set to noon UTC on 1 July 2024 and
 * makes Berlin the system zone, so that "now" and local times are predictable. A calendar date is
 * a date with a zone and format of its own, and several tests check where it behaves like a plain
 * one and where it keeps its extras.
 */
#include "foundation/time/CalendarDate.h"
#include "foundation/time/CalendarDateArithmetic.h"
#include "foundation/runtime/Class.h"
#include "foundation/time/Date.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Number.h"

#include "UtcTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace ns {
namespace {

class DateTests : public testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "Europe/Berlin", 1);
        // Has to follow the change of TZ, so that the system zone is worked out afresh from the
        // new value.
        TimeZone::resetSystemTimeZone();
        previousClock_ = Clock::setCurrent(clock_);
    }
    // The clock belongs to the whole process; without this, later tests would go on reading the
    // manual one.
    void TearDown() override { Clock::setCurrent(previousClock_); }

    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>(utc(2024, 7, 1, 12));
    std::shared_ptr<Clock> previousClock_;
};

TEST_F(DateTests, NowComesFromTheProcessClock) {
    EXPECT_EQ(Date::date()->timeIntervalSinceReferenceDate(), utc(2024, 7, 1, 12));
    EXPECT_EQ(make<Date>()->timeIntervalSinceReferenceDate(), utc(2024, 7, 1, 12));
    EXPECT_EQ(Date::dateWithTimeIntervalSinceNow(-60)->timeIntervalSinceReferenceDate(),
              utc(2024, 7, 1, 11, 59));
    const Ref<Date> date = Date::dateWithTimeIntervalSinceReferenceDate(utc(2024, 7, 1, 13));
    // Half an hour on, the clock stands at 12:30 and the date at 13:00 is 1800 seconds ahead. The
    // date itself does not move with the clock, and a future date counts as positive.
    clock_->advance(1800);
    EXPECT_EQ(date->timeIntervalSinceNow(), 1800);
    EXPECT_EQ(Date::timeIntervalSinceReferenceDateNow(), utc(2024, 7, 1, 12, 30));
}

TEST_F(DateTests, IntervalsFromTheReferenceDateAnd1970) {
    const Ref<Date> epoch = Date::dateWithTimeIntervalSince1970(0);
    EXPECT_EQ(epoch->timeIntervalSinceReferenceDate(), -978307200.0);
    EXPECT_EQ(Date::dateWithTimeIntervalSince1970(978307200)->timeIntervalSinceReferenceDate(), 0);
    EXPECT_EQ(Date::dateWithTimeIntervalSinceReferenceDate(0.5)->timeIntervalSince1970(), 978307200.5);
    const Ref<Date> later = Date::dateWithTimeIntervalSinceReferenceDate(86400 * 1.5);
    EXPECT_EQ(later->timeIntervalSinceDate(Date::dateWithTimeIntervalSinceReferenceDate(0)), 129600);
    // The sign follows the receiver: it is negative when the receiver is the earlier of the two.
    EXPECT_EQ(Date::dateWithTimeIntervalSinceReferenceDate(0)->timeIntervalSinceDate(later), -129600);
    EXPECT_THROW(later->timeIntervalSinceDate(nullptr), Exception);
}

TEST_F(DateTests, ComparesByInstant) {
    const Ref<Date> early = Date::dateWithTimeIntervalSinceReferenceDate(10);
    const Ref<Date> late = Date::dateWithTimeIntervalSinceReferenceDate(20);
    // Same instant as late, but another class, zone and format. None of these may count in
    // comparing, and equality must hold from both sides with equal hashes.
    const Ref<Date> alsoLate = make<CalendarDate>(20, TimeZone::timeZoneWithName("Asia/Tokyo"), "%Y");
    EXPECT_EQ(early->compare(late), ComparisonResult::Ascending);
    EXPECT_EQ(late->compare(early), ComparisonResult::Descending);
    EXPECT_EQ(late->compare(alsoLate), ComparisonResult::Same);
    EXPECT_TRUE(late->isEqual(alsoLate));
    EXPECT_TRUE(alsoLate->isEqual(late));
    EXPECT_EQ(late->hash(), alsoLate->hash());
    EXPECT_FALSE(early->isEqual(late));
    EXPECT_FALSE(early->isEqual(String::with("10")));
    // Zero and minus zero compare equal but differ in their bits, so a hash taken from the raw
    // bits would break the rule that equal dates hash alike.
    EXPECT_EQ(Date::dateWithTimeIntervalSinceReferenceDate(0.0)->hash(),
              Date::dateWithTimeIntervalSinceReferenceDate(-0.0)->hash());
    EXPECT_EQ(early->earlierDate(late).get(), early.get());
    EXPECT_EQ(late->earlierDate(early).get(), early.get());
    EXPECT_EQ(early->laterDate(late).get(), late.get());
    // On a tie the receiver itself is returned. A null date also leaves the receiver as the answer
    // in earlierDate, whereas compare raises.
    EXPECT_EQ(late->laterDate(alsoLate).get(), late.get());
    EXPECT_EQ(late->earlierDate(nullptr).get(), late.get());
    EXPECT_THROW(late->compare(nullptr), Exception);
}

TEST_F(DateTests, DescribesItselfInTheDefaultFormatAndZone) {
    const Ref<Date> noon = Date::dateWithTimeIntervalSinceReferenceDate(utc(2024, 7, 1, 12));
    EXPECT_EQ(noon->description(), "2024-07-01 14:00:00 +0200");
    // The description looks up the default zone when it is asked for, so the same date object now
    // shows 08:00 instead of 14:00.
    TimeZone::setDefaultTimeZone(TimeZone::timeZoneWithName("America/New_York"));
    EXPECT_EQ(noon->description(), "2024-07-01 08:00:00 -0400");
    EXPECT_EQ(
        noon->descriptionWithCalendarFormat("%H:%M %Z", TimeZone::timeZoneWithName("Asia/Tokyo"), nullptr),
        "21:00 JST");
    // A null zone means the current default, here New York in summer time.
    EXPECT_EQ(noon->descriptionWithCalendarFormat("%H:%M %Z", nullptr, nullptr), "08:00 EDT");
    const Ref<TimeZone> gmt = TimeZone::timeZoneForSecondsFromGMT(0);
    EXPECT_EQ(
        Date::distantPast()->descriptionWithCalendarFormat(std::string(kDefaultCalendarFormat), gmt, nullptr),
        "0001-01-01 00:00:00 +0000");
    EXPECT_EQ(Date::distantFuture()->descriptionWithCalendarFormat(std::string(kDefaultCalendarFormat), gmt,
                                                                   nullptr),
              "4001-01-01 00:00:00 +0000");
    // An instant too far away for the calendar can be held in a date, but raises once it has to be
    // written.
    EXPECT_THROW(Date::dateWithTimeIntervalSinceReferenceDate(1e20)->description(), Exception);
}

TEST_F(DateTests, AddingTimeKeepsTheKindOfDate) {
    const Ref<Date> date = Date::dateWithTimeIntervalSinceReferenceDate(100);
    const Ref<Date> moved = date->dateByAddingTimeInterval(-40.5);
    EXPECT_EQ(moved->timeIntervalSinceReferenceDate(), 59.5);
    EXPECT_EQ(moved->isa(), Date::classObject());
    // Still counts from 100, which shows that the earlier call made a new date and left this one
    // alone.
    EXPECT_EQ(date->addTimeInterval(1)->timeIntervalSinceReferenceDate(), 101);
    // Copying gives back the same object, not a second one.
    EXPECT_EQ(date->copy().get(), date.get());

    // 100 seconds after the reference date is 09:01:40 in Tokyo; an hour later the moved date
    // shows "10:01", so it has kept both zone and format.
    const Ref<Date> calendar = make<CalendarDate>(100, TimeZone::timeZoneWithName("Asia/Tokyo"), "%H:%M");
    const Ref<CalendarDate> movedCalendar =
        dynamicCast<CalendarDate>(calendar->dateByAddingTimeInterval(3600));
    ASSERT_TRUE(movedCalendar);
    EXPECT_EQ(movedCalendar->description(), "10:01");
    const Ref<CalendarDate> converted =
        date->dateWithCalendarFormat("%Y %Z", TimeZone::timeZoneWithName("UTC"));
    EXPECT_EQ(converted->description(), "2001 UTC");
}

TEST_F(DateTests, TheRuntimeKnowsDatesByTheirPlatformNames) {
    Class* dateClass = Class::named("NSDate");
    Class* calendarDateClass = Class::named("NSCalendarDate");
    ASSERT_NE(dateClass, nullptr);
    ASSERT_NE(calendarDateClass, nullptr);
    EXPECT_EQ(calendarDateClass->superclass(), dateClass);
    const auto subclasses = Class::subclassesOf(dateClass);
    EXPECT_NE(std::find(subclasses.begin(), subclasses.end(), calendarDateClass), subclasses.end());

    // Created without an argument, the date takes its instant from the manual clock, just as make
    // does.
    const Ref<Object> made = dateClass->createInstance();
    ASSERT_TRUE(dynamicCast<Date>(made));
    EXPECT_EQ(dynamicCast<Date>(made)->timeIntervalSinceReferenceDate(), utc(2024, 7, 1, 12));

    // The number is unboxed for the class operation, and the interval comes back boxed: noon on 2
    // July less noon on 1 July is 86400.
    const Ref<Object> later = dateClass->performSelector("dateWithTimeIntervalSinceReferenceDate:",
                                                         Number::withDouble(utc(2024, 7, 2, 12)));
    ASSERT_TRUE(later);
    const Ref<Object> interval = later->performSelector("timeIntervalSinceDate:", made);
    EXPECT_EQ(dynamicCast<Number>(interval)->doubleValue(), 86400);
    EXPECT_FALSE(Number::withInt(1)->respondsToSelector("timeIntervalSinceDate:"));
}

} // namespace
} // namespace ns
