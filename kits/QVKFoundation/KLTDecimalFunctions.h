#pragma once
// Decimal functions the platform lacks: whole-number rounding toward either
// infinity, magnitude and sign.
#include "foundation/decimal/Decimal.h"

// The greatest integral value not above `number`.
NS_EXPORT ns::CalculationError NSDecimalFloor(ns::Decimal& result, const ns::Decimal& number);
// The least integral value not below `number`.
NS_EXPORT ns::CalculationError NSDecimalCeil(ns::Decimal& result, const ns::Decimal& number);
NS_EXPORT ns::CalculationError NSDecimalAbsolute(ns::Decimal& result, const ns::Decimal& number);
// -1, 0 or 1; not-a-number stays not-a-number.
NS_EXPORT ns::CalculationError NSDecimalSign(ns::Decimal& result, const ns::Decimal& number);
