/*
 * Implements dates as a single count of seconds from the reference date, which comparison, hashing
 * and arithmetic use directly. The current moment comes from the installed Clock, so a manual
 * clock governs new dates as well. A time zone matters only when a date is turned into text or
 * into a calendar date; the text goes through formatCalendarDate.
 */
#include "foundation/time/Date.h"

#include "foundation/time/CalendarDate.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/time/DateFormat.h"
#include "foundation/runtime/Exception.h"
#include "foundation/time/TimeZone.h"

#include <functional>

namespace ns {

NS_DEFINE_CLASS_NAMED(Date, "NSDate")

namespace {

void requireDate(const Date* date, const char* selector) {
    if (date == nullptr) raise(NSInvalidArgumentException, "*** -[NSDate %s]: nil argument", selector);
}

} // namespace

void Date::describeClass(ClassBuilder<Date>& b) {
    // The class method timeIntervalSinceReferenceDate is registered by hand because C++ cannot
    // overload a static and a non-static member with the same parameters; its function therefore
    // has a name ending in Now.
    NS_METHODS(b, date, dateWithTimeIntervalSinceReferenceDate, dateWithTimeIntervalSince1970,
               dateWithTimeIntervalSinceNow, distantPast, distantFuture, timeIntervalSinceReferenceDate,
               timeIntervalSince1970, timeIntervalSinceNow, timeIntervalSinceDate, dateByAddingTimeInterval,
               addTimeInterval, compare, earlierDate, laterDate, isEqualToDate)
        .classMethod("timeIntervalSinceReferenceDate", &Date::timeIntervalSinceReferenceDateNow)
        .method("descriptionWithCalendarFormat:timeZone:locale:", &Date::descriptionWithCalendarFormat)
        .method("dateWithCalendarFormat:timeZone:", &Date::dateWithCalendarFormat);
}

Date::Date() : interval_(Clock::current().now()) {}

Ref<Date> Date::date() {
    return make<Date>();
}

Ref<Date> Date::dateWithTimeIntervalSinceReferenceDate(TimeInterval seconds) {
    return make<Date>(seconds);
}

Ref<Date> Date::dateWithTimeIntervalSince1970(TimeInterval seconds) {
    // Zero seconds since 1970 is stored as -978307200.
    return make<Date>(seconds - TimeIntervalSince1970);
}

Ref<Date> Date::dateWithTimeIntervalSinceNow(TimeInterval seconds) {
    return make<Date>(Clock::current().now() + seconds);
}

Ref<Date> Date::distantPast() {
    // 2000 Gregorian years are five 400-year eras, 730485 days or 63113904000 seconds, so both
    // bounds lie exactly that far from 2001-01-01.
    return make<Date>(-63113904000.0);
}

Ref<Date> Date::distantFuture() {
    return make<Date>(63113904000.0);
}

TimeInterval Date::timeIntervalSinceDate(const Date* other) const {
    requireDate(other, "timeIntervalSinceDate:");
    return interval_ - other->interval_;
}

Ref<Date> Date::dateByAddingTimeInterval(TimeInterval seconds) const {
    // Builds a plain Date whatever the receiver is, so a subclass with more state has to override
    // this, as CalendarDate does.
    return make<Date>(interval_ + seconds);
}

ComparisonResult Date::compare(const Date* other) const {
    requireDate(other, "compare:");
    if (interval_ < other->interval_) return ComparisonResult::Ascending;
    if (interval_ > other->interval_) return ComparisonResult::Descending;
    return ComparisonResult::Same;
}

Ref<Date> Date::earlierDate(Date* other) {
    return other && other->interval_ < interval_ ? Ref<Date>(other) : Ref<Date>(this);
}

Ref<Date> Date::laterDate(Date* other) {
    return other && other->interval_ > interval_ ? Ref<Date>(other) : Ref<Date>(this);
}

bool Date::isEqual(const Object* other) const {
    // Only instants count: a calendar date equals a plain date of the same instant, whatever its
    // zone and format. isEqualToDate answers false for null, so the cast's result needs no check
    // here.
    return isEqualToDate(ns::dynamicCast<const Date>(other));
}

std::size_t Date::hash() const {
    // Adding zero folds -0.0 into 0.0, which compares equal to it.
    return std::hash<double>{}(interval_ + 0.0);
}

std::string Date::description() const {
    // Dates are created without a range check, so one outside the calendar range raises here, when
    // it is first formatted.
    return formatCalendarDate(kDefaultCalendarFormat, interval_, TimeZone::defaultTimeZone()->rules());
}

std::string Date::descriptionWithCalendarFormat(const std::string& format, TimeZone* zone, Object*) const {
    // The Ref holds the zone until formatting is done, as rules() is read from it.
    const Ref<TimeZone> shownIn = zone ? Ref<TimeZone>(zone) : TimeZone::defaultTimeZone();
    return formatCalendarDate(format, interval_, shownIn->rules());
}

Ref<CalendarDate> Date::dateWithCalendarFormat(const std::string& format, TimeZone* zone) const {
    // A nil zone is passed on as it is; the CalendarDate constructor puts the default zone in its
    // place.
    return make<CalendarDate>(interval_, zone, format);
}

} // namespace ns
