// Registers the expression framework's classes when the library loads, in a
// fixed order: operation families enumerate their classes in this order
// before sorting them by display order.
#include "QVKExpression/CalendarDate+KLTMoreAdditions.h"
#include "QVKExpression/DecimalNumber+KLTDecimalNumberMoreAdditions.h"
#include "QVKExpression/KLTArrayOperationExpression.h"
#include "QVKExpression/KLTBinaryOperationExpression.h"
#include "QVKExpression/KLTConstantValueExpression.h"
#include "QVKExpression/KLTDateOperationExpression.h"
#include "QVKExpression/KLTKeyPathValueExpression.h"
#include "QVKExpression/KLTNamedConstantExpression.h"
#include "QVKExpression/KLTStringConcatenationExpression.h"
#include "QVKExpression/KLTUnaryOperationExpression.h"
#include "QVKExpression/Object+KLTEffectiveClass.h"
#include "QVKExpression/QVKExpressionFramework.h"
#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QVKExpression) {
    using ns::registerClass;
    registerClass<QVKExpressionFramework>();
    registerClass<KLTExpression>();
    registerClass<KLTConstantValueExpression>();
    registerClass<KLTKeyPathValueExpression>();
    registerClass<KLTBinaryOperationExpression>();
    registerClass<KLTUnaryOperationExpression>();
    registerClass<KLTArrayOperationExpression>();
    registerClass<KLTDateOperationExpression>();
    registerClass<KLTStringConcatenationExpression>();
    registerClass<KLTNamedConstantExpression>();

    registerClass<KLTExpressionOperation>();
    registerClass<KLTBinaryOperation>();
    registerClass<KLTBinaryAddOperation>();
    registerClass<KLTBinarySubtractOperation>();
    registerClass<KLTBinaryMultiplyOperation>();
    registerClass<KLTBinaryDivideOperation>();
    registerClass<KLTBinaryPowerOperation>();
    registerClass<KLTBinaryScaleOperation>();
    registerClass<KLTUnaryOperation>();
    registerClass<KLTUnaryNegateOperation>();
    registerClass<KLTUnaryReciprocalOperation>();
    registerClass<KLTUnarySquaredOperation>();
    registerClass<KLTUnaryCubedOperation>();
    registerClass<KLTUnarySquareRootOperation>();
    registerClass<KLTUnaryLog10Operation>();
    registerClass<KLTUnaryLogOperation>();
    registerClass<KLTUnaryPercentOperation>();
    registerClass<KLTUnaryFloorOperation>();
    registerClass<KLTUnaryCeilingOperation>();
    registerClass<KLTUnaryStringValueOperation>();
    registerClass<KLTArrayOperation>();
    registerClass<KLTArrayMinOperation>();
    registerClass<KLTArrayMaxOperation>();
    registerClass<KLTArraySumOperation>();
    registerClass<KLTArrayAverageOperation>();
    registerClass<KLTArrayArrayOperation>();
    registerClass<KLTNamedConstantOperation>();
    registerClass<KLTNamedConstantZero>();
    registerClass<KLTNamedConstantPi>();
    registerClass<KLTNamedConstantE>();
    registerClass<KLTDateOperation>();
    registerClass<KLTDateDaysBetweenOperation>();
    registerClass<KLTDateByAddingDaysOperation>();

    KLTRegisterCalendarDateMoreAdditions();
    KLTRegisterDecimalNumberMoreAdditions();
    KLTRegisterEffectiveClass();
}
