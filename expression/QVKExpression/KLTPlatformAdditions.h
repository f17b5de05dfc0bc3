#pragma once
// What the expression framework adds to platform classes.
#include "foundation/values/Array.h"
#include "foundation/time/CalendarDate.h"

// Midnight of the day in `zone` (nil: the default time zone).
NS_EXPORT ns::Ref<ns::CalendarDate> KLTDateAtMidnight(int year, unsigned month, unsigned day,
                                            ns::TimeZone* zone = nullptr);

// The names of the predicate functions the platform's expressions know,
// without private names. This platform has no predicate functions, so the
// array is empty.
NS_EXPORT ns::Ref<ns::MutableArray> KLTGetPredicateFunctionNames();
