#include "foundation/TimeZone.h"

#include "foundation/DateRange.h"
#include "foundation/TimeZoneAbbreviations.h"

#include <mutex>

namespace ns {

namespace {

struct ProcessZones {
    std::mutex mutex;
    TimeZoneRules::Handle system;
    TimeZoneRules::Handle chosenDefault;
};

ProcessZones& processZones() {
    static ProcessZones zones;
    return zones;
}

} // namespace

std::optional<TimeZone> TimeZone::withRules(TimeZoneRules::Handle rules) {
    if (!rules) return std::nullopt;
    return TimeZone(std::move(rules));
}

std::optional<TimeZone> TimeZone::timeZoneWithName(std::string_view name) {
    return withRules(TimeZoneRules::named(name));
}

std::optional<TimeZone> TimeZone::timeZoneForSecondsFromGMT(int seconds) {
    return withRules(TimeZoneRules::forSecondsFromGMT(seconds));
}

std::optional<TimeZone> TimeZone::timeZoneWithAbbreviation(std::string_view abbreviation) {
    const auto& dictionary = timeZoneAbbreviationDictionary();
    const auto found = dictionary.find(std::string(abbreviation));
    if (found == dictionary.end()) return std::nullopt;
    return timeZoneWithName(found->second);
}

TimeZone TimeZone::systemTimeZone() {
    ProcessZones& zones = processZones();
    std::lock_guard lock(zones.mutex);
    if (!zones.system) zones.system = TimeZoneRules::processZone();
    return TimeZone(zones.system);
}

void TimeZone::resetSystemTimeZone() {
    ProcessZones& zones = processZones();
    std::lock_guard lock(zones.mutex);
    zones.system = nullptr;
}

TimeZone TimeZone::defaultTimeZone() {
    {
        ProcessZones& zones = processZones();
        std::lock_guard lock(zones.mutex);
        if (zones.chosenDefault) return TimeZone(zones.chosenDefault);
    }
    return systemTimeZone();
}

void TimeZone::setDefaultTimeZone(const TimeZone& zone) {
    ProcessZones& zones = processZones();
    std::lock_guard lock(zones.mutex);
    zones.chosenDefault = zone.rules_;
}

int TimeZone::secondsFromGMTForDate(TimeInterval date) const {
    return rules_->periodAt(wholeSecondsOfTimeInterval(date)).secondsFromGMT;
}

std::string TimeZone::abbreviationForDate(TimeInterval date) const {
    return rules_->periodAt(wholeSecondsOfTimeInterval(date)).abbreviation;
}

bool TimeZone::isDaylightSavingTimeForDate(TimeInterval date) const {
    return rules_->periodAt(wholeSecondsOfTimeInterval(date)).isDaylightSavingTime;
}

} // namespace ns
