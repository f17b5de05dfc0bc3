/*
 * Builds floor and ceiling on the decimal rounding call with scale 0, and works out magnitude and
 * sign from the decimal's fields.
 */
#include "QVKFoundation/KLTDecimalFunctions.h"

using namespace ns;

CalculationError NSDecimalFloor(Decimal& result, const Decimal& number) {
    return DecimalRound(result, number, 0, RoundDown);
}

CalculationError NSDecimalCeil(Decimal& result, const Decimal& number) {
    return DecimalRound(result, number, 0, RoundUp);
}

CalculationError NSDecimalAbsolute(Decimal& result, const Decimal& number) {
    // Copying first keeps the mantissa, exponent and not-a-number mark.
    result = number;
    result.isNegative = false;
    return CalculationError::NoError;
}

CalculationError NSDecimalSign(Decimal& result, const Decimal& number) {
    if (number.isNaN) {
        result = number;
    } else if (number.mantissa == 0) {
        // Decided before the sign flag is read, so a zero flagged negative still gives 0.
        result = Decimal{};
    } else {
        result = DecimalFromLongLong(number.isNegative ? -1 : 1);
    }
    return CalculationError::NoError;
}
