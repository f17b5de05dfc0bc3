/*
 * Checks zone rules written as POSIX TZ strings: which texts parse, when a parsed rule switches,
 * and whether it agrees with the transitions listed in the zone database. Instants are plain
 * seconds on the scale of dayNumberFromCivil, and a period runs from its begin up to, but not
 * including, its end.
 */
#include "foundation/time/CalendarDateArithmetic.h"
#include "foundation/time/TimeZoneDatabase.h"
#include "foundation/time/TimeZonePosixRule.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

std::int64_t posixUtc(std::int64_t year, int month, int day, int hour = 0, int minute = 0) {
    return dayNumberFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60;
}

TEST(TimeZonePosixRuleTests, ParsesTheFormsZoneFilesUseAndRejectsOthers) {
    struct Case {
        const char* text;
        bool valid;
    };
    // In M3.4.4/26 the hour goes past midnight: the fourth Thursday of March at 26:00 is Friday at
    // 02:00. An hour of -1 likewise falls on the day before. Days may also be given by number, as
    // in J60/2 and 300.
    const Case cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", true},
        {"<+03>-3", true},
        {"<+0330>-3:30", true},
        {"IST-2IDT,M3.4.4/26,M10.5.0", true},
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", true},
        {"IST-1GMT0,M10.5.0,M3.5.0/1", true},
        {"EST5EDT4,J60/2,300", true},
        {"UTC0", true},
        {"EST5EDT", false},                     // daylight time without rules
        {"XX1", false},                         // abbreviation too short
        {"CET-1CEST,M13.5.0,M10.5.0", false},   // month 13
        {"CET-1CEST,M3.6.0,M10.5.0", false},    // week 6
        {"CET-1CEST,M3.5.0", false},            // no end rule
        {"CET-1CEST,M3.5.0,M10.5.0/3x", false}, // trailing text
        {"CET-25", false},                      // offset beyond a day
        {"<+03-3", false},                      // unclosed quoted abbreviation
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TimeZonePosixRule::parse(c.text).has_value(), c.valid);
    }
}

TEST(TimeZonePosixRuleTests, SwitchesOnTheRuleDatesInBothHemispheres) {
    // The sign counts westwards, so CET-1 is 3600 seconds ahead of GMT, and CEST without an offset
    // is one hour more, 7200. Switch times are read on the clock in force before the switch: 02:00
    // CET, the default, and 03:00 CEST are both 01:00 UTC.
    const auto europe = TimeZonePosixRule::parse("CET-1CEST,M3.5.0,M10.5.0/3");
    ASSERT_TRUE(europe);
    // 2050: summer time from 27 March 01:00 UTC to 30 October 01:00 UTC.
    const TimeZonePeriod summer = europe->periodAt(posixUtc(2050, 7, 1));
    EXPECT_EQ(summer.secondsFromGMT, 7200);
    EXPECT_EQ(summer.abbreviation, "CEST");
    EXPECT_TRUE(summer.isDaylightSavingTime);
    EXPECT_EQ(summer.begin, posixUtc(2050, 3, 27, 1));
    EXPECT_EQ(summer.end, posixUtc(2050, 10, 30, 1));
    EXPECT_EQ(europe->periodAt(posixUtc(2050, 3, 27, 1) - 1).abbreviation, "CET");

    // In the south summer time spans the new year, so its start month comes after its end month.
    // The last check, 23:00 UTC on 31 December 2060, is already 10:00 on 1 January 2061 in Sydney.
    const auto sydney = TimeZonePosixRule::parse("AEST-10AEDT,M10.1.0,M4.1.0/3");
    ASSERT_TRUE(sydney);
    EXPECT_EQ(sydney->periodAt(posixUtc(2060, 1, 15)).secondsFromGMT, 39600);
    EXPECT_EQ(sydney->periodAt(posixUtc(2060, 7, 15)).secondsFromGMT, 36000);
    EXPECT_EQ(sydney->periodAt(posixUtc(2060, 12, 31, 23)).abbreviation, "AEDT");
}

// The zone files list transitions up to 2037 and end with the rule that goes on
// from there; where both speak, they must agree.
TEST(TimeZonePosixRuleTests, AgreesWithTheListedTransitionsOfRealZones) {
    const char* zones[] = {"Europe/Berlin",    "America/New_York", "Australia/Sydney", "Asia/Jerusalem",
                           "America/Nuuk",     "America/Santiago", "Pacific/Auckland", "Europe/Dublin",
                           "America/St_Johns", "Asia/Tehran"};
    for (const char* name : zones) {
        SCOPED_TRACE(name);
        const TimeZoneDatabase::Zone* zone = TimeZoneDatabase::locate(name);
        ASSERT_NE(zone, nullptr);
        const auto rule = TimeZoneDatabase::ruleAfterLastTransition(name);
        ASSERT_TRUE(rule.has_value());
        int compared = 0;
        // Walks from one listed period to the next by asking again at its end, which is the first
        // second of the following one. The rule is asked for the last second, end - 1, so that
        // both answers describe the same period.
        for (TimeZonePeriod listed = TimeZoneDatabase::periodAt(*zone, posixUtc(2026, 1, 1));
             listed.end < posixUtc(2037, 1, 1); listed = TimeZoneDatabase::periodAt(*zone, listed.end)) {
            const TimeZonePeriod ruled = rule->periodAt(listed.end - 1);
            EXPECT_EQ(ruled.end, listed.end);
            EXPECT_EQ(ruled.secondsFromGMT, listed.secondsFromGMT);
            EXPECT_EQ(ruled.abbreviation, listed.abbreviation);
            EXPECT_EQ(ruled.isDaylightSavingTime, listed.isDaylightSavingTime);
            ++compared;
        }
        // Guards against a loop that compares nothing. Two switches a year from 2026 to 2036 make
        // 22. Tehran no longer changes its clocks, so it may have none to compare.
        if (std::string(name) != "Asia/Tehran") {
            EXPECT_GE(compared, 20);
        }
    }
}

} // namespace
} // namespace ns
