/*
 * Puts the formatter object between date objects and text: stringForObjectValue writes,
 * objectValueForString reads and fills in an error message when it cannot. The fixture first sets
 * the default time zone, which the whole process shares, and then builds the sample date in it, so
 * the expected texts rest on that order. Copies and keyed archives must keep the formatter's
 * settings.
 */
#include "foundation/archives/Archiver.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runtime/Exception.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/time/DateFormatter.h"
#include "foundation/time/TimeZone.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

class DateFormatterTests : public testing::Test {
protected:
    void SetUp() override {
        TimeZone::setDefaultTimeZone(TimeZone::timeZoneWithName("Europe/Berlin").get());
        // The null zone stands for the default one set just above; swapping the two lines would
        // build the sample in whatever zone was the default before.
        sample_ = CalendarDate::dateWithYear(2001, 1, 2, 1, 23, 45, nullptr);
    }
    // 2 January 2001, 01:23:45 in the default zone: every field differs.
    Ref<CalendarDate> sample_;
};

TEST_F(DateFormatterTests, FormatsDatesInTheirZoneAndRefusesOtherValues) {
    struct Case {
        const char* format;
        const char* expected;
    } cases[] = {
        {"%d.%m.%Y", "02.01.2001"},
        {"%A, %e %B %y", "Tuesday, 2 January 01"},
        {"%H:%M:%S %p %Z", "01:23:45 AM CET"},
        {"%j %% %w", "002 % 2"},
        {"", ""},
    };
    for (const Case& c : cases) {
        auto formatter = make<DateFormatter>();
        // Goes through the runtime's initializer with boxed arguments, where the other tests use
        // the C++ setters.
        formatter->performSelector("initWithDateFormat:allowNaturalLanguage:", String::with(c.format).get(),
                                   Number::withBool(false).get());
        EXPECT_EQ(formatter->stringForObjectValue(sample_.get()), c.expected) << c.format;
    }
    auto formatter = make<DateFormatter>();
    formatter->setDateFormat("%H:%M %Z");
    // A plain date is shown in the default zone, a calendar date in its own.
    auto plain = Date::dateWithTimeIntervalSinceReferenceDate(sample_->timeIntervalSinceReferenceDate());
    EXPECT_EQ(formatter->stringForObjectValue(plain.get()), "01:23 CET");
    // Changes how the sample is shown, not its instant: 01:23 CET becomes 00:23 GMT.
    sample_->setTimeZone(TimeZone::timeZoneForSecondsFromGMT(0).get());
    EXPECT_EQ(formatter->stringForObjectValue(sample_.get()), "00:23 GMT");
    // A string is refused even if its text looks like a year; the result is no value, which
    // differs from an empty string.
    EXPECT_EQ(formatter->stringForObjectValue(String::with("2001").get()), std::nullopt);
    EXPECT_EQ(formatter->stringForObjectValue(nullptr), std::nullopt);
}

TEST_F(DateFormatterTests, ReadsTextBackAndExplainsWhatItCannotRead) {
    auto formatter = make<DateFormatter>();
    // Names no zone, so the text is read in the default zone. That is also the sample's zone, and
    // so the instant survives the round trip.
    formatter->setDateFormat("%d %b %Y %H:%M:%S");
    std::string text = *formatter->stringForObjectValue(sample_.get());
    std::string error;
    auto date = dynamicCast<CalendarDate>(formatter->objectValueForString(text, &error));
    ASSERT_TRUE(date) << error;
    EXPECT_EQ(date->timeIntervalSinceReferenceDate(), sample_->timeIntervalSinceReferenceDate());
    EXPECT_EQ(date->calendarFormat(), "%d %b %Y %H:%M:%S");
    for (const char* bad : {"", "yesterday", "31 Feb 2001 00:00:00", "02 Jan 2001"}) {
        // Cleared each time so that a message left by the previous text cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(formatter->objectValueForString(bad, &error)) << bad;
        EXPECT_NE(error.find("is not a date"), std::string::npos) << bad;
    }
}

TEST_F(DateFormatterTests, CopiesAndKeyedArchivesKeepFormatAndFlag) {
    auto formatter = make<DateFormatter>();
    formatter->setDateFormat("%e/%m");
    formatter->setAllowsNaturalLanguage(true);
    auto copy = dynamicCast<DateFormatter>(formatter->copy());
    EXPECT_TRUE(copy->isEqual(formatter.get()));
    // Changing the copy must not reach the formatter it was made from.
    copy->setDateFormat("%Y");
    EXPECT_EQ(formatter->dateFormat(), "%e/%m");

    auto decoded = KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(formatter.get()).get());
    ASSERT_TRUE(isa<DateFormatter>(decoded.get()));
    EXPECT_TRUE(decoded->isEqual(formatter.get()));
    EXPECT_EQ(decoded->className(), "NSDateFormatter");
    // Only keyed archives take a formatter; the other archiver raises.
    EXPECT_THROW(Archiver::archivedDataWithRootObject(formatter.get()), Exception);
}

} // namespace
} // namespace ns
