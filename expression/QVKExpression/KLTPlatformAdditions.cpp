#include "QVKExpression/KLTPlatformAdditions.h"

using namespace ns;

Ref<CalendarDate> KLTDateAtMidnight(int year, unsigned month, unsigned day, TimeZone* zone) {
    return CalendarDate::dateWithYear(year, static_cast<int>(month), static_cast<int>(day), 0, 0, 0,
                                      zone ? zone : TimeZone::defaultTimeZone().get());
}

Ref<MutableArray> KLTGetPredicateFunctionNames() {
    return make<MutableArray>();
}
