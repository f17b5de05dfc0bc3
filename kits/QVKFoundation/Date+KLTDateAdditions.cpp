/*
 * Shifts a date by calendar days through the calendar date's own arithmetic, with years, months
 * and clock fields left at zero.
 */
#include "QVKFoundation/Date+KLTDateAdditions.h"

#include "foundation/runtime/Category.h"

using namespace ns;

Ref<CalendarDate> KLTDateByAddingDays(const Date* date, int days) {
    Ref<CalendarDate> calendarDate(ns::dynamicCast<CalendarDate>(const_cast<Date*>(date)));
    // A plain date is rewrapped at the same instant.
    if (!calendarDate) calendarDate = make<CalendarDate>(date->timeIntervalSinceReferenceDate(), nullptr);
    return calendarDate->dateByAddingYears(0, 0, days, 0, 0, 0);
}

// Enters the operation above in the dates' table.
NS_DEFINE_CATEGORY(KLTRegisterDateAdditions) { Category<Date>().method("dateByAddingDays:", &KLTDateByAddingDays); }
