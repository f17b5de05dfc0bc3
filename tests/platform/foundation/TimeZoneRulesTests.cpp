/*
 * Checks the rules behind a time zone: finding them by name, by fixed offset or from the TZ
 * variable, then asking them for the period at an instant or for the instant of a local time. Each
 * test runs a table of cases through these calls, and SCOPED_TRACE names the case that failed.
 * Offsets are seconds east of GMT throughout.
 */
#include "foundation/time/CalendarDateArithmetic.h"
#include "foundation/time/TimeZoneRules.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ns {
namespace {

// Also used for local times further down, where the result is a wall clock reading with no offset
// applied.
std::int64_t utcSeconds(std::int64_t year, int month, int day, int hour = 0, int minute = 0) {
    return dayNumberFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60;
}

TEST(TimeZoneRulesTests, NamesOfTheDatabaseAndFixedOffsets) {
    struct Case {
        const char* requested;
        const char* name; // nullptr: no such zone
    };
    // Database names come back as requested, while offsets are brought into one form: GMT-5
    // becomes GMT-0500, UTC-05:30 becomes GMT-0530, and a zero offset is plain GMT. Refused are 19
    // hours, 60 minutes and a single minute digit after the colon.
    const Case cases[] = {
        {"Europe/Berlin", "Europe/Berlin"},
        {"US/Pacific", "US/Pacific"},
        {"UTC", "UTC"},
        {"GMT", "GMT"},
        {"GMT+0100", "GMT+0100"},
        {"GMT+01:00", "GMT+0100"},
        {"GMT-5", "GMT-0500"},
        {"UTC-05:30", "GMT-0530"},
        {"GMT+0", "GMT"},
        {"GMT+010203", "GMT+010203"},
        {"GMT+19", nullptr},
        {"GMT+0160", nullptr},
        {"GMT+01:0", nullptr},
        {"Mars/Olympus", nullptr},
        {"../../etc/passwd", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        const auto rules = TimeZoneRules::named(c.requested);
        if (c.name == nullptr) {
            EXPECT_EQ(rules, nullptr);
        } else {
            ASSERT_NE(rules, nullptr);
            EXPECT_EQ(rules->name(), c.name);
        }
    }
    // Here a minus means west of GMT, five hours or -18000 seconds, the opposite of the sign in a
    // POSIX rule.
    EXPECT_EQ(TimeZoneRules::named("GMT-5")->periodAt(0).secondsFromGMT, -18000);
    // Compares pointers: asking twice for a name yields the same rules object.
    EXPECT_EQ(TimeZoneRules::named("Europe/Berlin"), TimeZoneRules::named("Europe/Berlin"));
}

TEST(TimeZoneRulesTests, FixedOffsetsAreNamedAfterTheirOffset) {
    // The name spells out hours and minutes, and seconds only if there are some: 19800 is 5 h 30
    // min, 3661 is 1 h 1 min 1 s. The limit is 18 hours, so 64800 passes and one second more in
    // either direction gives no rules.
    EXPECT_EQ(TimeZoneRules::forSecondsFromGMT(0)->name(), "GMT");
    EXPECT_EQ(TimeZoneRules::forSecondsFromGMT(-19800)->name(), "GMT-0530");
    EXPECT_EQ(TimeZoneRules::forSecondsFromGMT(3661)->name(), "GMT+010101");
    EXPECT_EQ(TimeZoneRules::forSecondsFromGMT(64800)->name(), "GMT+1800");
    EXPECT_EQ(TimeZoneRules::forSecondsFromGMT(64801), nullptr);
    EXPECT_EQ(TimeZoneRules::forSecondsFromGMT(-64801), nullptr);
    const TimeZonePeriod period = TimeZoneRules::forSecondsFromGMT(3600)->periodAt(utcSeconds(2024, 7, 1));
    EXPECT_EQ(period.secondsFromGMT, 3600);
    EXPECT_EQ(period.abbreviation, "GMT+0100");
    EXPECT_FALSE(period.isDaylightSavingTime);
}

TEST(TimeZoneRulesTests, SummerTimeGoesOnAfterTheLastListedTransition) {
    struct Case {
        const char* zone;
        std::int64_t instant;
        int secondsFromGMT;
        const char* abbreviation;
    };
    // The later years lie beyond the listed transitions and need the closing rule; Tokyo has no
    // summer time, so July gives its usual nine hours. The year 1800 comes before the first
    // transition and yields local mean time, 3208 seconds or 53 min 28 s.
    const Case cases[] = {
        {"Europe/Berlin", utcSeconds(2024, 1, 15), 3600, "CET"},
        {"Europe/Berlin", utcSeconds(2024, 7, 15), 7200, "CEST"},
        {"Europe/Berlin", utcSeconds(2050, 7, 1), 7200, "CEST"},
        {"Europe/Berlin", utcSeconds(2050, 12, 1), 3600, "CET"},
        {"America/New_York", utcSeconds(2100, 7, 4, 12), -14400, "EDT"},
        {"Australia/Sydney", utcSeconds(2060, 1, 15), 39600, "AEDT"},
        {"Asia/Tokyo", utcSeconds(2100, 7, 1), 32400, "JST"},
        {"Europe/Berlin", utcSeconds(1800, 1, 1), 3208, "LMT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << c.instant);
        const TimeZonePeriod period = TimeZoneRules::named(c.zone)->periodAt(c.instant);
        EXPECT_EQ(period.secondsFromGMT, c.secondsFromGMT);
        EXPECT_EQ(period.abbreviation, c.abbreviation);
        // The right offset is not enough: the returned period must also cover the instant that was
        // asked for.
        EXPECT_TRUE(period.contains(c.instant));
    }
}

TEST(TimeZoneRulesTests, LocalTimesInGapsAndOverlapsResolveSoundly) {
    struct Case {
        const char* zone;
        std::int64_t localTime;
        std::int64_t instant;
    };
    // On 31 March 2024 Berlin jumps from 02:00 to 03:00, so 02:30 less one hour gives 01:30 UTC.
    // On 27 October 02:30 occurs at 00:30 UTC in summer time and again at 01:30 UTC in winter
    // time, and the first is expected. The cases of 2050 and 2060 ask the same of switches that
    // come from the rule.
    const Case cases[] = {
        // Plain times.
        {"Europe/Berlin", utcSeconds(2024, 7, 1, 12), utcSeconds(2024, 7, 1, 10)},
        {"America/New_York", utcSeconds(2024, 1, 1, 0), utcSeconds(2024, 1, 1, 5)},
        // Skipped: 02:30 is read with the winter offset and shows as 03:30.
        {"Europe/Berlin", utcSeconds(2024, 3, 31, 2, 30), utcSeconds(2024, 3, 31, 1, 30)},
        {"Australia/Sydney", utcSeconds(2024, 10, 6, 2, 30), utcSeconds(2024, 10, 5, 16, 30)},
        {"Europe/Berlin", utcSeconds(2050, 3, 27, 2, 30), utcSeconds(2050, 3, 27, 1, 30)},
        // Shown twice: the earlier instant.
        {"Europe/Berlin", utcSeconds(2024, 10, 27, 2, 30), utcSeconds(2024, 10, 27, 0, 30)},
        {"Australia/Sydney", utcSeconds(2024, 4, 7, 2, 30), utcSeconds(2024, 4, 6, 15, 30)},
        {"America/New_York", utcSeconds(2060, 11, 7, 1, 30), utcSeconds(2060, 11, 7, 5, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << c.localTime);
        EXPECT_EQ(TimeZoneRules::named(c.zone)->instantForLocalTime(c.localTime), c.instant);
    }
}

TEST(TimeZoneRulesTests, TheProcessZoneFollowsTheTZVariable) {
    struct Case {
        const char* tz;
        const char* name;
        int januaryOffset;
        int julyOffset;
    };
    // A leading colon and the zoneinfo folder are stripped to leave the zone's name. An empty
    // value, an unknown name or a path elsewhere falls back to GMT instead of failing. A POSIX
    // rule is used directly and keeps its whole text as its name.
    const Case cases[] = {
        {"Europe/Berlin", "Europe/Berlin", 3600, 7200},
        {":America/New_York", "America/New_York", -18000, -14400},
        {"/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo", 32400, 32400},
        {"", "GMT", 0, 0},
        {"Bogus/Zone", "GMT", 0, 0},
        {"/tmp/elsewhere", "GMT", 0, 0},
        {"<+0330>-3:30", "<+0330>-3:30", 12600, 12600},
        {"CET-1CEST,M3.5.0,M10.5.0/3", "CET-1CEST,M3.5.0,M10.5.0/3", 3600, 7200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        // The new value takes effect at the next processZone call, with no reset in between.
        setenv("TZ", c.tz, 1);
        const auto zone = TimeZoneRules::processZone();
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->name(), c.name);
        EXPECT_EQ(zone->periodAt(utcSeconds(2030, 1, 15)).secondsFromGMT, c.januaryOffset);
        EXPECT_EQ(zone->periodAt(utcSeconds(2030, 7, 15)).secondsFromGMT, c.julyOffset);
    }
    unsetenv("TZ");
    // Without TZ the zone depends on the machine, so only its existence can be checked.
    EXPECT_NE(TimeZoneRules::processZone(), nullptr);
}

} // namespace
} // namespace ns
