#pragma once
// Date arithmetic the base frameworks add to dates, answered by every date as
// "dateByAddingDays:".
#include "foundation/time/CalendarDate.h"

// The date `days` calendar days after `date` (before it for a negative count),
// at the same time of day in the date's time zone (a plain date is taken in
// the default zone), as a calendar date keeping that zone and format.
NS_EXPORT ns::Ref<ns::CalendarDate> KLTDateByAddingDays(const ns::Date* date, int days);
