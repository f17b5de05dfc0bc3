#pragma once
// What the expression framework adds to calendar dates: midnight of a day,
// answered by the class as "dateAtMidnightWithYear:month:day:" (in the default
// time zone) and "dateAtMidnightWithYear:month:day:timeZone:". Both take the
// receiving class first, as every class operation of a group does; the date
// made is a calendar date whichever class received the message.
#include "foundation/time/CalendarDate.h"

NS_EXPORT ns::Ref<ns::CalendarDate> KLTDateAtMidnight(ns::Class* receiver, int year, unsigned month, unsigned day);
// Midnight of the day in `zone` (nil: the default time zone).
NS_EXPORT ns::Ref<ns::CalendarDate> KLTDateAtMidnightInZone(ns::Class* receiver, int year, unsigned month,
                                                            unsigned day, ns::TimeZone* zone);
