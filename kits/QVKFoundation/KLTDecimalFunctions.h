#pragma once
// Decimal functions the platform lacks: whole-number rounding toward either
// infinity, magnitude, sign and square root.
#include "foundation/decimal/Decimal.h"
#include "foundation/decimal/DecimalNumber.h"

// The greatest integral value not above `number`.
NS_EXPORT ns::CalculationError NSDecimalFloor(ns::Decimal& result, const ns::Decimal& number);
// The least integral value not below `number`.
NS_EXPORT ns::CalculationError NSDecimalCeil(ns::Decimal& result, const ns::Decimal& number);
NS_EXPORT ns::CalculationError NSDecimalAbsolute(ns::Decimal& result, const ns::Decimal& number);
// -1, 0 or 1; not-a-number stays not-a-number.
NS_EXPORT ns::CalculationError NSDecimalSign(ns::Decimal& result, const ns::Decimal& number);

// The square root, to 38 digits and then to the behaviour's scale with its
// rounding mode (nil: the default handler's). A negative value or
// not-a-number has no decimal root and gives not-a-number.
NS_EXPORT ns::Ref<ns::DecimalNumber> KLTDecimalNumberByTakingSquareRoot(const ns::DecimalNumber* number,
                                                              const ns::DecimalNumberBehaviors* behavior);
