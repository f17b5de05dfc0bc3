/*
 * Builds calendar dates at 0:00:00 of a given day and enters them as class messages. The form
 * without a zone passes nil to the form with one, which does the work.
 */
#include "QVKExpression/CalendarDate+KLTMoreAdditions.h"

#include "foundation/runtime/Category.h"

using namespace ns;

Ref<CalendarDate> KLTDateAtMidnight(Class* receiver, int year, unsigned month, unsigned day) {
    return KLTDateAtMidnightInZone(receiver, year, month, day, nullptr);
}

Ref<CalendarDate> KLTDateAtMidnightInZone(Class*, int year, unsigned month, unsigned day, TimeZone* zone) {
    // The default zone is looked up at the call, not stored at registration.
    return CalendarDate::dateWithYear(year, static_cast<int>(month), static_cast<int>(day), 0, 0, 0,
                                      zone ? zone : TimeZone::defaultTimeZone().get());
}

// Enters both operations in the calendar dates' table.
NS_DEFINE_CATEGORY(KLTRegisterCalendarDateMoreAdditions) {
    Category<CalendarDate>()
        .classMethod("dateAtMidnightWithYear:month:day:", &KLTDateAtMidnight)
        .classMethod("dateAtMidnightWithYear:month:day:timeZone:", &KLTDateAtMidnightInZone);
}
