/*
 * Holds the behaviour interface's destructor and defines the exception names that
 * DecimalNumberHandler raises with.
 */
#include "foundation/decimal/DecimalNumberBehaviors.h"

namespace ns {

DecimalNumberBehaviors::~DecimalNumberBehaviors() = default;

NS_DEFINE_STRINGS(NSDecimalNumberExactnessException, NSDecimalNumberOverflowException,
                  NSDecimalNumberUnderflowException, NSDecimalNumberDivideByZeroException);

}  // namespace ns
