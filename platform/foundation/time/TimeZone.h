#pragma once
// Time zones: a name and the offsets from GMT a place keeps over time, from the
// system's zone database or a fixed offset. Immutable.
#include "foundation/time/Clock.h"
#include "foundation/runtime/Object.h"
#include "foundation/time/TimeZoneRules.h"

#include <map>
#include <string>
#include <string_view>

namespace ns {

template <class T> class ClassBuilder;
class Date;

class NS_EXPORT TimeZone : public Object {
    NS_OBJECT(TimeZone, Object)
    static void describeClass(ClassBuilder<TimeZone>& b);

    // nullptr for names, offsets and abbreviations that name no zone.
    static Ref<TimeZone> timeZoneWithName(const std::string& name);
    static Ref<TimeZone> timeZoneForSecondsFromGMT(int seconds);
    static Ref<TimeZone> timeZoneWithAbbreviation(const std::string& abbreviation);
    static Ref<TimeZone> withRules(TimeZoneRules::Handle rules);
    static const std::map<std::string, std::string>& abbreviationDictionary();

    // The zone of the process (the TZ variable, else the machine's), read once
    // and kept until resetSystemTimeZone.
    static Ref<TimeZone> systemTimeZone();
    static void resetSystemTimeZone();
    // The zone dates are shown in unless told otherwise: the system zone until one is set.
    static Ref<TimeZone> defaultTimeZone();
    static void setDefaultTimeZone(TimeZone* zone);

    const std::string& name() const { return rules_->name(); }
    // For a nil date these answer for the current moment.
    int secondsFromGMTForDate(const Date* date) const;
    std::string abbreviationForDate(const Date* date) const;
    bool isDaylightSavingTimeForDate(const Date* date) const;
    int secondsFromGMT() const { return secondsFromGMTForDate(nullptr); }
    std::string abbreviation() const { return abbreviationForDate(nullptr); }
    bool isDaylightSavingTime() const { return isDaylightSavingTimeForDate(nullptr); }

    bool isEqualToTimeZone(const TimeZone* other) const { return other && *rules_ == *other->rules_; }
    bool isEqual(const Object* other) const override;
    std::size_t hash() const override { return std::hash<std::string>{}(name()); }
    // "Europe/Berlin (CEST) offset 7200 (Daylight)", for the current moment.
    std::string description() const override;
    Ref<Object> copy() const override { return const_cast<TimeZone*>(this); }

    const TimeZoneRules& rules() const { return *rules_; }
    const TimeZoneRules::Handle& rulesHandle() const { return rules_; }

protected:
    explicit TimeZone(TimeZoneRules::Handle rules) : rules_(std::move(rules)) {}

private:
    TimeZonePeriod periodForDate(const Date* date) const;

    TimeZoneRules::Handle rules_;
};

} // namespace ns
