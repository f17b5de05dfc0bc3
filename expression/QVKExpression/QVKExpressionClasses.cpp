// Adds the expression framework's operations to other libraries' classes when
// the library loads (its own classes register themselves).
#include "QVKExpression/CalendarDate+KLTMoreAdditions.h"
#include "QVKExpression/DecimalNumber+KLTDecimalNumberMoreAdditions.h"
#include "QVKExpression/Object+KLTEffectiveClass.h"
#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QVKExpression) {
    KLTRegisterCalendarDateMoreAdditions();
    KLTRegisterDecimalNumberMoreAdditions();
    KLTRegisterEffectiveClass();
}
