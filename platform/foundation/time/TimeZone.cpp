/*
 * Wraps shared zone rules as objects and keeps the zones the process uses. The factory methods
 * look up TimeZoneRules and pass them through withRules, which turns a missing handle into a null
 * zone. Questions about a date go through periodForDate, and the answers are fields of the period
 * it finds. The system zone and the chosen default live in one static ProcessZones, filled on
 * demand and emptied by a process reset.
 */
#include "foundation/time/TimeZone.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/time/Date.h"
#include "foundation/time/DateRange.h"
#include "foundation/time/TimeZoneAbbreviations.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(TimeZone, "NSTimeZone")

namespace {

struct ProcessZones {
    Ref<TimeZone> system;
    Ref<TimeZone> chosenDefault;
};

ProcessZones& processZones() {
    static ProcessZones zones = [] {
        // Registered once, when the static is first built. The callback calls processZones again,
        // so it must not run before this initialization ends.
        addProcessReset([] { processZones() = {}; });
        return ProcessZones{};
    }();
    return zones;
}

} // namespace

void TimeZone::describeClass(ClassBuilder<TimeZone>& b) {
    NS_METHODS(b, timeZoneWithName, timeZoneForSecondsFromGMT, timeZoneWithAbbreviation, systemTimeZone,
               resetSystemTimeZone, defaultTimeZone, setDefaultTimeZone, name, secondsFromGMTForDate,
               abbreviationForDate, isDaylightSavingTimeForDate, secondsFromGMT, abbreviation,
               isDaylightSavingTime, isEqualToTimeZone);
}

Ref<TimeZone> TimeZone::withRules(TimeZoneRules::Handle rules) {
    if (!rules) return nullptr;
    return make<TimeZone>(std::move(rules));
}

Ref<TimeZone> TimeZone::timeZoneWithName(const std::string& name) {
    return withRules(TimeZoneRules::named(name));
}

Ref<TimeZone> TimeZone::timeZoneForSecondsFromGMT(int seconds) {
    return withRules(TimeZoneRules::forSecondsFromGMT(seconds));
}

const std::map<std::string, std::string>& TimeZone::abbreviationDictionary() {
    return timeZoneAbbreviationDictionary();
}

Ref<TimeZone> TimeZone::timeZoneWithAbbreviation(const std::string& abbreviation) {
    const auto& dictionary = abbreviationDictionary();
    const auto found = dictionary.find(abbreviation);
    return found == dictionary.end() ? nullptr : timeZoneWithName(found->second);
}

Ref<TimeZone> TimeZone::systemTimeZone() {
    ProcessZones& zones = processZones();
    if (!zones.system) zones.system = withRules(TimeZoneRules::processZone());
    return zones.system;
}

void TimeZone::resetSystemTimeZone() {
    // The next systemTimeZone call reads the zone again; a chosen default stays in force.
    processZones().system = nullptr;
}

Ref<TimeZone> TimeZone::defaultTimeZone() {
    ProcessZones& zones = processZones();
    return zones.chosenDefault ? zones.chosenDefault : systemTimeZone();
}

void TimeZone::setDefaultTimeZone(TimeZone* zone) {
    // A null zone brings the system zone back as the default.
    processZones().chosenDefault = zone;
}

TimeZonePeriod TimeZone::periodForDate(const Date* date) const {
    const TimeInterval instant = date ? date->timeIntervalSinceReferenceDate() : Clock::current().now();
    // Raises for an instant beyond the calendar's range. Rounding down keeps an instant just
    // before a change in the earlier period.
    return rules_->periodAt(wholeSecondsOfTimeInterval(instant));
}

int TimeZone::secondsFromGMTForDate(const Date* date) const {
    return periodForDate(date).secondsFromGMT;
}

std::string TimeZone::abbreviationForDate(const Date* date) const {
    return periodForDate(date).abbreviation;
}

bool TimeZone::isDaylightSavingTimeForDate(const Date* date) const {
    return periodForDate(date).isDaylightSavingTime;
}

bool TimeZone::isEqual(const Object* other) const {
    return isEqualToTimeZone(ns::dynamicCast<const TimeZone>(other));
}

std::string TimeZone::description() const {
    // Read once, so the abbreviation, offset and daylight flag describe the same moment.
    const TimeZonePeriod now = periodForDate(nullptr);
    return format("%s (%s) offset %d%s", name(), now.abbreviation, now.secondsFromGMT,
                  now.isDaylightSavingTime ? " (Daylight)" : "");
}

} // namespace ns
