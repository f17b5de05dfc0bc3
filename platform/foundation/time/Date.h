#pragma once
// Dates: instants as seconds relative to the reference date, 2001-01-01
// 00:00:00 UTC. Immutable; equal when their instants are.
#include "foundation/time/Clock.h"
#include "foundation/runtime/Object.h"
#include "foundation/text/String.h"

#include <string>

namespace ns {

template <class T> class ClassBuilder;
class CalendarDate;
class TimeZone;

class NS_EXPORT Date : public Object {
    NS_OBJECT(Date, Object)
    static void describeClass(ClassBuilder<Date>& b);

    static Ref<Date> date();
    static Ref<Date> dateWithTimeIntervalSinceReferenceDate(TimeInterval seconds);
    static Ref<Date> dateWithTimeIntervalSince1970(TimeInterval seconds);
    static Ref<Date> dateWithTimeIntervalSinceNow(TimeInterval seconds);
    // 0001-01-01 and 4001-01-01 00:00:00 UTC: bounds that sort before and after any real date.
    static Ref<Date> distantPast();
    static Ref<Date> distantFuture();
    static TimeInterval timeIntervalSinceReferenceDateNow() { return Clock::current().now(); }

    TimeInterval timeIntervalSinceReferenceDate() const { return interval_; }
    TimeInterval timeIntervalSince1970() const { return interval_ + TimeIntervalSince1970; }
    TimeInterval timeIntervalSinceNow() const { return interval_ - Clock::current().now(); }
    // The receiver's instant less the other's; raises for a nil date.
    TimeInterval timeIntervalSinceDate(const Date* other) const;

    // A date of the receiver's kind (a calendar date keeps its zone and format).
    virtual Ref<Date> dateByAddingTimeInterval(TimeInterval seconds) const;
    Ref<Date> addTimeInterval(TimeInterval seconds) const { return dateByAddingTimeInterval(seconds); }

    // Raises for a nil date.
    ComparisonResult compare(const Date* other) const;
    // The receiver when the other is nil or the two are equal.
    Ref<Date> earlierDate(Date* other);
    Ref<Date> laterDate(Date* other);
    bool isEqualToDate(const Date* other) const { return other && other->interval_ == interval_; }
    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;

    // The default calendar format in the default time zone.
    std::string description() const override;
    // A nil zone is the default zone. The locale's names are not consulted: the
    // calendar formats write English names.
    std::string descriptionWithCalendarFormat(const std::string& format, TimeZone* zone,
                                              Object* locale) const;
    Ref<CalendarDate> dateWithCalendarFormat(const std::string& format, TimeZone* zone) const;
    Ref<Object> copy() const override { return const_cast<Date*>(this); }

protected:
    // The current moment, from the process's clock.
    Date();
    explicit Date(TimeInterval sinceReferenceDate) : interval_(sinceReferenceDate) {}
    TimeInterval interval_;
};

} // namespace ns
