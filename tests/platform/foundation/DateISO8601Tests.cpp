/*
 * Converts between instants and ISO 8601 text, the form of dates in property lists. Writing gives
 * UTC in whole seconds; reading accepts a few shorter forms and offsets besides, and returns
 * nothing for the rest. Zero is the start of 2001 in UTC.
 */
#include "foundation/time/CalendarDateArithmetic.h"
#include "foundation/time/DateISO8601.h"
#include "foundation/runtime/Exception.h"

#include "UtcTime.h"

#include <gtest/gtest.h>

#include <limits>

namespace ns {
namespace {

TEST(DateISO8601Tests, WritesUTCToTheSecond) {
    EXPECT_EQ(formatISO8601Date(0), "2001-01-01T00:00:00Z");
    // Fractions are cut towards the earlier second, never rounded up: 45.999 stays 45, and half a
    // second before the reference date is 23:59:59 of the previous day.
    EXPECT_EQ(formatISO8601Date(utc(2005, 3, 14, 10, 12, 45) + 0.999), "2005-03-14T10:12:45Z");
    EXPECT_EQ(formatISO8601Date(-0.5), "2000-12-31T23:59:59Z");
    EXPECT_EQ(formatISO8601Date(utc(1904, 1, 1)), "1904-01-01T00:00:00Z");
    EXPECT_THROW(formatISO8601Date(std::numeric_limits<double>::infinity()), Exception);
}

TEST(DateISO8601Tests, ReadsPropertyListDates) {
    struct Case {
        const char* text;
        TimeInterval instant;
    };
    // A date alone means midnight, and a time without a zone is taken as UTC. An offset is
    // subtracted to reach UTC: 14:30 at +02:00 and 07:00 at -05:30 are both 12:30. The 1970 value
    // is minus 11323 days of 86400 seconds.
    const Case cases[] = {
        {"2005-03-14T10:12:45Z", utc(2005, 3, 14, 10, 12, 45)},
        {"2001-01-01T00:00:00Z", 0},
        {"1970-01-01T00:00:00Z", -978307200},
        {"2024-02-29T23:59:59Z", utc(2024, 2, 29, 23, 59, 59)},
        {"2024-07-01", utc(2024, 7, 1)},
        {"2024-07-01T12:30Z", utc(2024, 7, 1, 12, 30)},
        {"2024-07-01T12:30:15.25Z", utc(2024, 7, 1, 12, 30, 15) + 0.25},
        {"2024-07-01T14:30:00+02:00", utc(2024, 7, 1, 12, 30)},
        {"2024-07-01T07:00:00-05:30", utc(2024, 7, 1, 12, 30)},
        {"2024-07-01T12:30:00", utc(2024, 7, 1, 12, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = parseISO8601Date(c.text);
        ASSERT_TRUE(read);
        EXPECT_DOUBLE_EQ(*read, c.instant);
    }
}

TEST(DateISO8601Tests, RejectsMalformedAndImpossibleDates) {
    // Stricter than the calendar formats: digits have fixed widths, the T is required, an offset
    // needs its colon, and second 60 is refused.
    const char* texts[] = {"",
                           "2005",
                           "2005-03-14T",
                           "2005-3-14T10:12:45Z",
                           "2005-03-14 10:12:45Z",
                           "2023-02-29T00:00:00Z",
                           "2005-13-01T00:00:00Z",
                           "2005-03-00T00:00:00Z",
                           "2005-03-14T24:00:00Z",
                           "2005-03-14T10:60:00Z",
                           "2005-03-14T10:12:60Z",
                           "2005-03-14T10:12:45ZZ",
                           "2005-03-14T10:12:45+0100",
                           "2005-03-14T10:12:45+19:00",
                           "2005-03-14T10:12:45Z trailing",
                           "abcd-ef-ghTij:kl:mnZ"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseISO8601Date(text));
    }
}

TEST(DateISO8601Tests, EveryWrittenSecondReadsBack) {
    // Each step is a week plus 1:01:01, so hour, minute and second shift along with the date. The
    // range takes in 1900 and 2100, which are not leap years, and 2000, which is.
    for (TimeInterval instant = utc(1899, 12, 31); instant < utc(2101, 1, 2); instant += 86400 * 7 + 3661) {
        const std::string text = formatISO8601Date(instant);
        ASSERT_EQ(parseISO8601Date(text), instant) << text;
    }
}

} // namespace
} // namespace ns
