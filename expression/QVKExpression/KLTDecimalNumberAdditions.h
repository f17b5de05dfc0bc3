#pragma once
// Whole-number rounding, magnitude and sign of decimal numbers.
#include "foundation/decimal/DecimalNumber.h"

ns::Ref<ns::DecimalNumber> KLTDecimalNumberByTakingFloor(const ns::DecimalNumber* number);
ns::Ref<ns::DecimalNumber> KLTDecimalNumberByTakingCeiling(const ns::DecimalNumber* number);
ns::Ref<ns::DecimalNumber> KLTDecimalNumberByTakingAbsolute(const ns::DecimalNumber* number);
// -1, 0 or 1.
ns::Ref<ns::DecimalNumber> KLTDecimalNumberByTakingSign(const ns::DecimalNumber* number);
