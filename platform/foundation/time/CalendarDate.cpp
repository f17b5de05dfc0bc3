/*
 * Gives an instant a calendar reading through a time zone and a format. Year, month, hour and the
 * like are not stored but worked out from the instant and the zone on each call, while the
 * factories go the other way, from fields or text to an instant. Moving a date and measuring the
 * gap between two shift the fields and convert back, so that months and days follow the calendar.
 * Methods that derive a date pass the zone and format on.
 */
#include "foundation/time/CalendarDate.h"

#include "foundation/time/CalendarDateArithmetic.h"
#include "foundation/time/CalendarDateFields.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ns {

NS_DEFINE_CLASS_NAMED(CalendarDate, "NSCalendarDate")

namespace {

// The constructor and setTimeZone both take their zone through here, so a null argument means the
// default zone and other methods use timeZone_ without a check.
Ref<TimeZone> zoneOrDefault(TimeZone* zone) {
    return zone ? Ref<TimeZone>(zone) : TimeZone::defaultTimeZone();
}

// A null pointer marks a unit the caller did not ask for. Counts are 64-bit until here and stop at
// the limits of int instead of wrapping.
void calendarDateStore(int* into, std::int64_t value) {
    if (into == nullptr) return;
    *into = static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

void CalendarDate::describeClass(ClassBuilder<CalendarDate>& b) {
    using StringFactory = Ref<CalendarDate> (*)(const std::string&);
    using FormatFactory = Ref<CalendarDate> (*)(const std::string&, const std::string&);
    using LocaleFactory = Ref<CalendarDate> (*)(const std::string&, const std::string&, Object*);
    NS_METHODS(b, calendarDate, yearOfCommonEra, monthOfYear, dayOfMonth, dayOfWeek, dayOfYear, hourOfDay,
               minuteOfHour, secondOfMinute)
        NS_PROPERTIES((calendarFormat, setCalendarFormat), (timeZone, setTimeZone))
        .classMethod("dateWithYear:month:day:hour:minute:second:timeZone:", &CalendarDate::dateWithYear)
        .classMethod("dateWithString:", static_cast<StringFactory>(&CalendarDate::dateWithString))
        .classMethod("dateWithString:calendarFormat:", static_cast<FormatFactory>(&CalendarDate::dateWithString))
        .classMethod("dateWithString:calendarFormat:locale:", static_cast<LocaleFactory>(&CalendarDate::dateWithString))
        .method("descriptionWithCalendarFormat:",
                static_cast<std::string (CalendarDate::*)(const std::string&) const>(
                    &CalendarDate::descriptionWithCalendarFormat))
        .method("dateByAddingYears:months:days:hours:minutes:seconds:", &CalendarDate::dateByAddingYears);
}

CalendarDate::CalendarDate() : CalendarDate(Clock::current().now(), nullptr) {}

CalendarDate::CalendarDate(TimeInterval sinceReferenceDate, TimeZone* zone, std::string calendarFormat)
    : Date(sinceReferenceDate), timeZone_(zoneOrDefault(zone)), calendarFormat_(std::move(calendarFormat)) {}

Ref<CalendarDate> CalendarDate::calendarDate() {
    return make<CalendarDate>();
}

Ref<CalendarDate> CalendarDate::dateWithYear(int year, int month, int day, int hour, int minute, int second,
                                             TimeZone* zone) {
    // Resolved once, so the fields are read in the same zone the date then keeps.
    const Ref<TimeZone> in = zoneOrDefault(zone);
    return make<CalendarDate>(
        timeIntervalFromCalendarFields(year, month, day, hour, minute, second, in->rules()), in.get());
}

Ref<CalendarDate> CalendarDate::dateWithString(const std::string& text, const std::string& calendarFormat) {
    // Text that does not parse gives null. The date takes its zone from the parse result, not
    // directly from the default passed in.
    const auto parsed = parseCalendarDate(text, calendarFormat, TimeZone::defaultTimeZone()->rulesHandle());
    if (!parsed) return nullptr;
    return make<CalendarDate>(parsed->instant, TimeZone::withRules(parsed->zone).get(), calendarFormat);
}

Ref<CalendarDate> CalendarDate::dateWithString(const std::string& text, const std::string& calendarFormat,
                                               Object*) {
    return dateWithString(text, calendarFormat);
}

Ref<CalendarDate> CalendarDate::dateWithString(const std::string& text) {
    return dateWithString(text, std::string(kDefaultCalendarFormat));
}

// The instant stays put; the fields read from it change with the zone.
void CalendarDate::setTimeZone(TimeZone* zone) {
    timeZone_ = zoneOrDefault(zone);
}

std::string CalendarDate::descriptionWithCalendarFormat(const std::string& format) const {
    return formatCalendarDate(format, interval_, timeZone_->rules());
}

CalendarDateFields CalendarDate::fields() const {
    return calendarDateFields(interval_, timeZone_->rules());
}

int CalendarDate::yearOfCommonEra() const {
    return static_cast<int>(fields().year);
}
int CalendarDate::monthOfYear() const {
    return fields().month;
}
int CalendarDate::dayOfMonth() const {
    return fields().day;
}
int CalendarDate::dayOfWeek() const {
    return fields().dayOfWeek;
}
int CalendarDate::dayOfYear() const {
    return fields().dayOfYear;
}
int CalendarDate::hourOfDay() const {
    return fields().hour;
}
int CalendarDate::minuteOfHour() const {
    return fields().minute;
}
int CalendarDate::secondOfMinute() const {
    return fields().second;
}

Ref<CalendarDate> CalendarDate::dateByAddingYears(int years, int months, int days, int hours, int minutes,
                                                  int seconds) const {
    TimeInterval moved = interval_;
    // Skipped when no date unit moves, since local fields alone cannot tell the two passes of a
    // repeated hour apart.
    if (years != 0 || months != 0 || days != 0) {
        const CalendarDateFields from = fields();
        // The fields hold whole seconds, so the fraction is set aside and added back.
        const TimeInterval fraction = interval_ - static_cast<TimeInterval>(from.wholeSeconds);
        // Sums go in as they are, in 64 bits: month 11 plus 3 is passed as 14.
        moved = timeIntervalFromCalendarFields(from.year + years, std::int64_t{from.month} + months,
                                               std::int64_t{from.day} + days, from.hour, from.minute,
                                               from.second, timeZone_->rules()) +
                fraction;
    }
    // These are added as elapsed time, so 24 hours and one day can differ across a clock change.
    moved += static_cast<TimeInterval>(std::int64_t{hours} * 3600 + std::int64_t{minutes} * 60 + seconds);
    return make<CalendarDate>(moved, timeZone_.get(), calendarFormat_);
}

void CalendarDate::years(int* years, int* months, int* days, int* hours, int* minutes, int* seconds,
                         const Date* since) const {
    if (since == nullptr)
        raise(NSInvalidArgumentException,
              "*** -[NSCalendarDate years:months:days:hours:minutes:seconds:sinceDate:]: nil argument");
    // The count runs from the earlier date to the later, and the sign is put back at the end.
    const bool backwards = interval_ < since->timeIntervalSinceReferenceDate();
    const TimeInterval from = backwards ? interval_ : since->timeIntervalSinceReferenceDate();
    const TimeInterval to = backwards ? since->timeIntervalSinceReferenceDate() : interval_;
    const TimeZoneRules& zone = timeZone_->rules();
    const CalendarDateFields start = calendarDateFields(from, zone);
    const TimeInterval fraction = from - static_cast<TimeInterval>(start.wholeSeconds);
    // The start moved on by whole months and days, at the same time of day.
    auto movedOn = [&](std::int64_t monthCount, std::int64_t dayCount) {
        // Answers the start itself, without a trip through the fields, so a zero move cannot
        // overshoot the end.
        if (monthCount == 0 && dayCount == 0) return from;
        return timeIntervalFromCalendarFields(start.year, start.month + monthCount, start.day + dayCount,
                                              start.hour, start.minute, start.second, zone) +
               fraction;
    };

    std::int64_t monthCount = 0;
    if (years || months) {
        const CalendarDateFields end = calendarDateFields(to, zone);
        // An estimate from year and month alone, corrected by the loops: 15 January to 10 March
        // starts at 2, but 15 March is past the end, so it drops to 1.
        monthCount = (end.year - start.year) * 12 + (end.month - start.month);
        while (monthCount > 0 && movedOn(monthCount, 0) > to)
            --monthCount;
        while (movedOn(monthCount + 1, 0) <= to)
            ++monthCount;
    }
    // What an unwanted unit leaves falls to the next. Fourteen months give 1 year and 2 months, 14
    // if just months are wanted, or 1 year with the rest left for days and below.
    const std::int64_t yearCount = years ? monthCount / 12 : 0;
    const std::int64_t monthsLeft = months ? monthCount - yearCount * 12 : 0;
    const std::int64_t monthsUsed = yearCount * 12 + monthsLeft;

    std::int64_t dayCount = 0;
    if (days) {
        // Dividing by a fixed day length is a guess, as a local day can be shorter or longer when
        // clocks change; the loops settle on the last whole day that does not pass the end.
        dayCount = static_cast<std::int64_t>(std::floor((to - movedOn(monthsUsed, 0)) / kSecondsPerDay));
        while (dayCount > 0 && movedOn(monthsUsed, dayCount) > to)
            --dayCount;
        while (movedOn(monthsUsed, dayCount + 1) <= to)
            ++dayCount;
    }

    std::int64_t secondsLeft = static_cast<std::int64_t>(std::floor(to - movedOn(monthsUsed, dayCount)));
    // Called from the largest unit down, since each call takes its share from secondsLeft. 3725
    // seconds give 1, 2 and 5; without hours, 62 and 5.
    auto take = [&secondsLeft](bool wanted, std::int64_t unit) {
        if (!wanted) return std::int64_t{0};
        const std::int64_t count = secondsLeft / unit;
        secondsLeft -= count * unit;
        return count;
    };
    const std::int64_t hourCount = take(hours != nullptr, 3600);
    const std::int64_t minuteCount = take(minutes != nullptr, 60);
    const std::int64_t secondCount = take(seconds != nullptr, 1);

    const std::int64_t sign = backwards ? -1 : 1;
    calendarDateStore(years, sign * yearCount);
    calendarDateStore(months, sign * monthsLeft);
    calendarDateStore(days, sign * dayCount);
    calendarDateStore(hours, sign * hourCount);
    calendarDateStore(minutes, sign * minuteCount);
    calendarDateStore(seconds, sign * secondCount);
}

Ref<Date> CalendarDate::dateByAddingTimeInterval(TimeInterval seconds) const {
    return make<CalendarDate>(interval_ + seconds, timeZone_.get(), calendarFormat_);
}

// A separate object, because setTimeZone can change a date in place.
Ref<Object> CalendarDate::copy() const {
    return make<CalendarDate>(interval_, timeZone_.get(), calendarFormat_);
}

} // namespace ns
