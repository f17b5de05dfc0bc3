#pragma once
// What the base frameworks add to decimal numbers: the square root under a
// decimal behaviour, answered by every decimal number as
// "decimalNumberByTakingSquareRootWithBehavior:".
#include "foundation/decimal/DecimalNumber.h"

// The square root, to 38 digits and then to the behaviour's scale with its
// rounding mode (nil: the default handler's). A negative value or
// not-a-number has no decimal root and gives not-a-number.
NS_EXPORT ns::Ref<ns::DecimalNumber> KLTDecimalNumberByTakingSquareRoot(const ns::DecimalNumber* number,
                                                                        const ns::DecimalNumberBehaviors* behavior);
