#pragma once
// Calendar dates: a date together with the time zone and calendar format in
// which it shows its year, month, day and time. Dates on the proleptic
// Gregorian calendar.
#include "foundation/time/Date.h"
#include "foundation/time/DateFormat.h"
#include "foundation/time/TimeZone.h"

#include <string>

namespace ns {

struct CalendarDateFields;

class NS_EXPORT CalendarDate : public Date {
    NS_OBJECT(CalendarDate, Date)
    static void describeClass(ClassBuilder<CalendarDate>& b);

    static Ref<CalendarDate> calendarDate();
    // Fields out of their range carry into the larger ones: month 13 is January
    // of the next year, day 0 the last day of the month before, second 75 a
    // minute and 15 seconds. A local time that the zone's clocks skip lands as
    // far after the skip as it was into it; one they show twice is the earlier.
    // A nil zone is the default zone. Raises beyond the calendar's range.
    static Ref<CalendarDate> dateWithYear(int year, int month, int day, int hour, int minute, int second,
                                          TimeZone* zone);
    // nullptr when the text does not follow the format (see DateFormat.h). The
    // date keeps the format and the zone the text names, else the default zone.
    // A locale's names are not consulted: the calendar formats read English names.
    static Ref<CalendarDate> dateWithString(const std::string& text, const std::string& calendarFormat);
    static Ref<CalendarDate> dateWithString(const std::string& text, const std::string& calendarFormat,
                                            Object* locale);
    static Ref<CalendarDate> dateWithString(const std::string& text);

    const std::string& calendarFormat() const { return calendarFormat_; }
    void setCalendarFormat(const std::string& format) { calendarFormat_ = format; }
    TimeZone* timeZone() const { return timeZone_.get(); }
    // A nil zone is the default zone.
    void setTimeZone(TimeZone* zone);

    std::string description() const override { return descriptionWithCalendarFormat(calendarFormat_); }
    using Date::descriptionWithCalendarFormat;
    std::string descriptionWithCalendarFormat(const std::string& format) const;

    int yearOfCommonEra() const;
    int monthOfYear() const;
    int dayOfMonth() const;
    int dayOfWeek() const; // 0 = Sunday
    int dayOfYear() const;
    int hourOfDay() const;
    int minuteOfHour() const;
    int secondOfMinute() const;

    // Years, months and days move the date on the calendar of the receiver's
    // zone, carrying as dateWithYear does: the time of day stays across
    // summer-time changes, and 31 January plus one month is 3 March (2 March in
    // leap years). Hours, minutes and seconds then add elapsed time.
    Ref<CalendarDate> dateByAddingYears(int years, int months, int days, int hours, int minutes,
                                        int seconds) const;
    // The difference from `since` to the receiver in the units asked for (null
    // pointers are units not wanted), largest first: whole years, months and days
    // on the calendar of the receiver's zone, then elapsed hours, minutes and
    // seconds. Each unit takes what the larger ones leave; all are negative when
    // `since` is later. Counts beyond an int are cut to its range. Raises for a nil date.
    void years(int* years, int* months, int* days, int* hours, int* minutes, int* seconds,
               const Date* since) const;

    Ref<Date> dateByAddingTimeInterval(TimeInterval seconds) const override;
    Ref<Object> copy() const override;

protected:
    // The current moment in the default zone and format.
    CalendarDate();
    // A nil zone is the default zone.
    CalendarDate(TimeInterval sinceReferenceDate, TimeZone* zone,
                 std::string calendarFormat = std::string(kDefaultCalendarFormat));

private:
    CalendarDateFields fields() const;

    Ref<TimeZone> timeZone_;
    std::string calendarFormat_;
};

} // namespace ns
