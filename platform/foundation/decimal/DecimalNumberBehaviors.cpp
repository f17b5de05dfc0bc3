#include "foundation/decimal/DecimalNumberBehaviors.h"

namespace ns {

DecimalNumberBehaviors::~DecimalNumberBehaviors() = default;

const char* const NSDecimalNumberExactnessException = "NSDecimalNumberExactnessException";
const char* const NSDecimalNumberOverflowException = "NSDecimalNumberOverflowException";
const char* const NSDecimalNumberUnderflowException = "NSDecimalNumberUnderflowException";
const char* const NSDecimalNumberDivideByZeroException = "NSDecimalNumberDivideByZeroException";

}  // namespace ns
