/*
 * Writes instants as text by percent formats and reads such text back. formatCalendarDate takes an
 * instant and the rules of a zone; parseCalendarDate returns the instant together with the zone it
 * settled on, or nothing when the text does not fit. Instants are seconds from the start of 2001
 * in UTC, which utc() works out from calendar fields. The rules handed to the parser apply only
 * where the text names no zone or offset itself.
 */
#include "foundation/time/CalendarDateArithmetic.h"
#include "foundation/time/DateFormat.h"

#include "UtcTime.h"

#include <gtest/gtest.h>

#include "foundation/runtime/Exception.h"
#include <limits>

namespace ns {
namespace {

// Records a failure that carries the name when there are no rules for it, so a missing zone can be
// told from a wrong result.
TimeZoneRules::Handle zone(const char* name) {
    auto rules = TimeZoneRules::named(name);
    EXPECT_NE(rules, nullptr) << name;
    return rules;
}

TEST(DateFormatTests, EveryConversionWrites) {
    // Tuesday 2 January 2001, 01:23:45.678: every field differs from the others.
    const TimeInterval instant = utc(2001, 1, 2, 1, 23, 45) + 0.678;
    struct Case {
        const char* format;
        const char* expected;
    };
    // Most numbers are padded to a fixed width, but %e is not: day 2 gives "2" where %d gives
    // "02". %F is milliseconds in three digits. An unknown conversion such as %q and a lone
    // percent sign at the end are copied as they stand.
    const Case cases[] = {
        {"%Y", "2001"},    {"%y", "01"},           {"%m", "01"},      {"%d", "02"},
        {"%e", "2"},       {"%j", "002"},          {"%H", "01"},      {"%I", "01"},
        {"%p", "AM"},      {"%M", "23"},           {"%S", "45"},      {"%F", "678"},
        {"%A", "Tuesday"}, {"%a", "Tue"},          {"%B", "January"}, {"%b", "Jan"},
        {"%w", "2"},       {"%Z", "UTC"},          {"%z", "+0000"},   {"%%", "%"},
        {"%q", "%q"},      {"at 100%", "at 100%"}, {"", ""},          {"%H:%M:%S:%F ", "01:23:45:678 "},
    };
    const auto utcZone = zone("UTC");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatCalendarDate(c.format, instant, *utcZone), c.expected);
    }
}

TEST(DateFormatTests, WritesInTheGivenZone) {
    struct Case {
        TimeInterval instant;
        const char* zoneName;
        const char* format;
        const char* expected;
    };
    // Offsets can carry over into another day or year: 03:00 UTC on 1 January less five hours is
    // 22:00 on 31 December 2023, and midnight less 9:30 is 14:30 on 30 June. Both 00:05 and 12:05
    // show hour 12, told apart by AM and PM. A negative year keeps four digits after its sign. An
    // instant of -0.001 belongs to the second before, hence 59.999 and no negative fraction.
    const Case cases[] = {
        {utc(2024, 7, 1, 12), "Europe/Berlin", kDefaultCalendarFormat.data(), "2024-07-01 14:00:00 +0200"},
        {utc(2024, 1, 1, 3), "America/New_York", kDefaultCalendarFormat.data(), "2023-12-31 22:00:00 -0500"},
        {utc(2024, 1, 1), "Asia/Kolkata", "%H:%M %z %Z", "05:30 +0530 IST"},
        {utc(2024, 7, 1), "GMT-0930", "%d %H:%M %z %Z", "30 14:30 -0930 GMT-0930"},
        {utc(2024, 7, 1, 12, 5), "UTC", "%I:%M %p", "12:05 PM"},
        {utc(2024, 7, 1, 0, 5), "UTC", "%I:%M %p", "12:05 AM"},
        {utc(2024, 7, 1, 23, 5), "UTC", "%I %p, %A %e %B", "11 PM, Monday 1 July"},
        {utc(1999, 12, 31), "UTC", "%y %j", "99 365"},
        {utc(-44, 3, 15), "UTC", "%Y-%m-%d", "-0044-03-15"},
        {utc(12345, 6, 7), "UTC", "%Y", "12345"},
        {-0.001, "UTC", "%S.%F", "59.999"},
        {0.123, "UTC", "%F", "123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatCalendarDate(c.format, c.instant, *zone(c.zoneName)), c.expected);
    }
}

TEST(DateFormatTests, InstantsOutsideTheCalendarRaise) {
    const auto gmt = zone("GMT");
    // NaN compares false with every bound, so a plain "too small or too large" test would let it
    // through; it needs its own case beside the huge value.
    EXPECT_THROW(formatCalendarDate("%Y", std::numeric_limits<double>::quiet_NaN(), *gmt), Exception);
    EXPECT_THROW(formatCalendarDate("%Y", 1e300, *gmt), Exception);
}

TEST(DateFormatTests, ReadsWhatItWrites) {
    // Each format writes a zone or an offset. Without one, 00:30 and 01:30 UTC on 27 October 2024
    // would both read 02:30 in Berlin, where the clocks go back between them, and could not be
    // told apart.
    const char* formats[] = {kDefaultCalendarFormat.data(), "%A, %e %B %Y %I:%M:%S.%F %p %Z",
                             "%a %b %d %H:%M:%S %z %Y", "%Y%m%d%H%M%S%z"};
    const char* zones[] = {"Europe/Berlin", "America/New_York", "Australia/Sydney", "UTC", "GMT+0530"};
    // Whole seconds only, since just one of the formats writes milliseconds and the instants are
    // compared exactly.
    const TimeInterval instants[] = {0,
                                     utc(2024, 7, 1, 12, 34, 56),
                                     utc(1969, 12, 31, 23, 59, 59),
                                     utc(2024, 10, 27, 0, 30),
                                     utc(2024, 10, 27, 1, 30),
                                     utc(2050, 8, 1, 8)};
    for (const char* format : formats) {
        for (const char* zoneName : zones) {
            for (TimeInterval instant : instants) {
                const auto rules = zone(zoneName);
                const std::string text = formatCalendarDate(format, instant, *rules);
                SCOPED_TRACE(testing::Message() << format << " / " << text);
                const auto parsed = parseCalendarDate(text, format, rules);
                // Stops the test here, because the next lines dereference the result.
                ASSERT_TRUE(parsed);
                EXPECT_EQ(parsed->instant, instant);
                // The parsed zone may be a fixed offset instead of the region that wrote the text,
                // but it must give the same text for this instant.
                EXPECT_EQ(formatCalendarDate(format, parsed->instant, *parsed->zone), text);
            }
        }
    }
}

TEST(DateFormatTests, ReadsTextsInTheirFormat) {
    const auto berlin = zone("Europe/Berlin");
    struct Case {
        const char* text;
        const char* format;
        TimeInterval instant;
        // Name of the zone the result must carry: a fixed one such as "GMT+0200" after an offset
        // alone, the region after an abbreviation, and the fallback Berlin when the text has
        // neither.
        const char* zoneName;
    };
    // Missing fields come from midnight on 1 January 2001, so "12:30 AM" in Berlin is 23:30 UTC
    // the day before. Two-digit years fall on both sides of 2000: 99 is 1999, 68 is 2068. An
    // abbreviation fixes the offset even out of season: 10:00 PDT in January is 17:00 UTC. With
    // "PDT -0800" the number decides the instant, 18:00 UTC, and the name the zone. In the hour
    // skipped on 31 March, 02:30 is read with the offset before the change, giving 01:30 UTC.
    const Case cases[] = {
        {"2024-07-01 14:00:00 +0200", kDefaultCalendarFormat.data(), utc(2024, 7, 1, 12), "GMT+0200"},
        {"  2024-07-01   14:00:00 -05:30  ", kDefaultCalendarFormat.data(), utc(2024, 7, 1, 19, 30),
         "GMT-0530"},
        {"Tuesday, 2 January 2001", "%A, %e %B %Y", utc(2001, 1, 1, 23), "Europe/Berlin"},
        {"JAN  5 99", "%b %e %y", utc(1999, 1, 4, 23), "Europe/Berlin"},
        {"05.01.68", "%d.%m.%y", utc(2068, 1, 4, 23), "Europe/Berlin"},
        {"12:30 pm", "%I:%M %p", utc(2001, 1, 1, 11, 30), "Europe/Berlin"},
        {"12:30 AM", "%I:%M %p", utc(2000, 12, 31, 23, 30), "Europe/Berlin"},
        {"2024 060", "%Y %j", utc(2024, 2, 28, 23), "Europe/Berlin"},
        {"10:00 PST", "%H:%M %Z", utc(2001, 1, 1, 18), "America/Los_Angeles"},
        {"2024-07-01 10:00 CEST", "%Y-%m-%d %H:%M %Z", utc(2024, 7, 1, 8), "Europe/Berlin"},
        {"2024-01-01 10:00 CEST", "%Y-%m-%d %H:%M %Z", utc(2024, 1, 1, 8), "Europe/Berlin"},
        {"2024-10-27 02:30 CET", "%Y-%m-%d %H:%M %Z", utc(2024, 10, 27, 1, 30), "Europe/Berlin"},
        {"2024-01-15 10:00 PDT", "%Y-%m-%d %H:%M %Z", utc(2024, 1, 15, 17), "America/Los_Angeles"},
        {"2024-07-01 10:00 Asia/Tokyo", "%Y-%m-%d %H:%M %Z", utc(2024, 7, 1, 1), "Asia/Tokyo"},
        {"2024-07-01 10:00 PDT -0800", "%Y-%m-%d %H:%M %Z %z", utc(2024, 7, 1, 18), "America/Los_Angeles"},
        {"2024-03-31 02:30", "%Y-%m-%d %H:%M", utc(2024, 3, 31, 1, 30), "Europe/Berlin"},
        {"12:00:00.007", "%H:%M:%S.%F", utc(2001, 1, 1, 11) + 0.007, "Europe/Berlin"},
        {"100% 5", "100%% %S", utc(2000, 12, 31, 23, 0, 5), "Europe/Berlin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseCalendarDate(c.text, c.format, berlin);
        ASSERT_TRUE(parsed);
        // Compared with a small tolerance because a fraction such as 0.007 has no exact binary
        // form.
        EXPECT_DOUBLE_EQ(parsed->instant, c.instant);
        EXPECT_EQ(parsed->zone->name(), c.zoneName);
    }
}

TEST(DateFormatTests, RejectsTextsThatDoNotFitTheFormat) {
    const auto berlin = zone("Europe/Berlin");
    struct Case {
        const char* text;
        const char* format;
    };
    // Fields out of range are refused, not carried over: 30 February does not become 1 March, and
    // day 366 needs a leap year. Also refused are hour 13 on the twelve-hour clock, an offset of
    // 19 hours, text left over after the format, a format left unfinished by the text, and a
    // missing literal such as the percent sign in "100 5".
    const Case cases[] = {
        {"2024-02-30 00:00:00 +0000", kDefaultCalendarFormat.data()},
        {"2024-13-01 00:00:00 +0000", kDefaultCalendarFormat.data()},
        {"2024-07-01 24:00:00 +0000", kDefaultCalendarFormat.data()},
        {"2024-07-01 10:00:00 +1900", kDefaultCalendarFormat.data()},
        {"2024-07-01 10:00:00 +0200 and more", kDefaultCalendarFormat.data()},
        {"2024-07-01 10:00:00", kDefaultCalendarFormat.data()},
        {"", kDefaultCalendarFormat.data()},
        {"2023 366", "%Y %j"},
        {"13:00 PM", "%I:%M %p"},
        {"10:00 XYZ", "%H:%M %Z"},
        {"Funday", "%A"},
        {"2024/07/01", "%Y-%m-%d"},
        {"100 5", "100%% %S"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(parseCalendarDate(c.text, c.format, berlin));
    }
}

} // namespace
} // namespace ns
