#pragma once
// Whole-number rounding, magnitude and sign of decimal numbers, answered by
// every decimal number as "decimalNumberByTakingFloor", "...Ceiling",
// "...Absolute" and "...Sign".
#include "foundation/decimal/DecimalNumber.h"

NS_EXPORT ns::Ref<ns::DecimalNumber> KLTDecimalNumberByTakingFloor(const ns::DecimalNumber* number);
NS_EXPORT ns::Ref<ns::DecimalNumber> KLTDecimalNumberByTakingCeiling(const ns::DecimalNumber* number);
NS_EXPORT ns::Ref<ns::DecimalNumber> KLTDecimalNumberByTakingAbsolute(const ns::DecimalNumber* number);
// -1, 0 or 1.
NS_EXPORT ns::Ref<ns::DecimalNumber> KLTDecimalNumberByTakingSign(const ns::DecimalNumber* number);
