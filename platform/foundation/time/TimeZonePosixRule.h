#pragma once

#include "foundation/time/TimeZonePeriod.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ns {

// A zone described by a POSIX TZ string ("CET-1CEST,M3.5.0,M10.5.0/3"), with the
// extensions of the zone-file format: rule times may be negative or exceed 24 hours.
// Zone files end with such a string for the instants after their last listed
// transition, and the TZ variable may hold one in place of a zone name.
class NS_EXPORT TimeZonePosixRule {
public:
    static std::optional<TimeZonePosixRule> parse(std::string_view text);
    static TimeZonePosixRule constantOffset(int secondsFromGMT, std::string abbreviation);

    TimeZonePeriod periodAt(std::int64_t instant) const;

private:
    struct Boundary {
        enum class Kind { JulianSkippingLeapDay, JulianFromZero, MonthWeekDay };
        Kind kind = Kind::MonthWeekDay;
        int dayOfYear = 0;
        int month = 1;
        int week = 1;
        int weekday = 0;
        std::int64_t secondsAfterMidnight = 7200;
    };
    class Reader;

    std::int64_t transitionInYear(const Boundary& boundary, std::int64_t year, int offsetInForce) const;

    std::string standardAbbreviation_;
    std::string daylightAbbreviation_;
    int standardOffset_ = 0;
    int daylightOffset_ = 0;
    bool hasDaylightSavingTime_ = false;
    Boundary daylightStart_;
    Boundary daylightEnd_;
};

} // namespace ns
