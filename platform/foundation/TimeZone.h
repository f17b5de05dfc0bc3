#pragma once

#include "foundation/DateTypes.h"
#include "foundation/TimeZoneRules.h"

#include <optional>
#include <string>
#include <string_view>

namespace ns {

// A time zone: a name and the offsets from GMT it keeps over time. Cheap to
// copy; copies share the zone's rules.
class TimeZone {
public:
    static std::optional<TimeZone> timeZoneWithName(std::string_view name);
    static std::optional<TimeZone> timeZoneForSecondsFromGMT(int seconds);
    static std::optional<TimeZone> timeZoneWithAbbreviation(std::string_view abbreviation);

    // The zone of the process (the TZ variable, else the machine's), read once
    // and kept until resetSystemTimeZone.
    static TimeZone systemTimeZone();
    static void resetSystemTimeZone();
    // The zone dates are shown in unless told otherwise: the system zone until one is set.
    static TimeZone defaultTimeZone();
    static void setDefaultTimeZone(const TimeZone& zone);

    const std::string& name() const { return rules_->name(); }
    int secondsFromGMTForDate(TimeInterval date) const;
    std::string abbreviationForDate(TimeInterval date) const;
    bool isDaylightSavingTimeForDate(TimeInterval date) const;
    bool isEqualToTimeZone(const TimeZone& other) const { return *rules_ == *other.rules_; }

    const TimeZoneRules& rules() const { return *rules_; }
    const TimeZoneRules::Handle& rulesHandle() const { return rules_; }
    static std::optional<TimeZone> withRules(TimeZoneRules::Handle rules);

private:
    explicit TimeZone(TimeZoneRules::Handle rules) : rules_(std::move(rules)) {}

    TimeZoneRules::Handle rules_;
};

} // namespace ns
