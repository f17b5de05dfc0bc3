/*
 * Converts between date objects and seconds since the reference date; for an object that is not a
 * date, the caller's seconds are left untouched.
 */
#include "foundation/time/Date.h"
#include "foundation/plist/PropertyListInternal.h"

namespace ns::plist {

Ref<Object> makeDate(double secondsSinceReferenceDate) { return Date::dateWithTimeIntervalSinceReferenceDate(secondsSinceReferenceDate); }

bool dateInterval(const Object* object, double& secondsSinceReferenceDate) {
    auto* date = ns::dynamicCast<const Date>(object);
    if (!date) return false;
    secondsSinceReferenceDate = date->timeIntervalSinceReferenceDate();
    return true;
}

} // namespace ns::plist
