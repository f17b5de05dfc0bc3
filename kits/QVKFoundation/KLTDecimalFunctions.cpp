#include "QVKFoundation/KLTDecimalFunctions.h"

#include "foundation/decimal/DecimalNumberHandler.h"

#include <cmath>

using namespace ns;

CalculationError NSDecimalFloor(Decimal& result, const Decimal& number) {
    return DecimalRound(result, number, 0, RoundDown);
}

CalculationError NSDecimalCeil(Decimal& result, const Decimal& number) {
    return DecimalRound(result, number, 0, RoundUp);
}

CalculationError NSDecimalAbsolute(Decimal& result, const Decimal& number) {
    result = number;
    result.isNegative = false;
    return CalculationError::NoError;
}

CalculationError NSDecimalSign(Decimal& result, const Decimal& number) {
    if (number.isNaN) {
        result = number;
    } else if (number.mantissa == 0) {
        result = Decimal{};
    } else {
        result = DecimalFromLongLong(number.isNegative ? -1 : 1);
    }
    return CalculationError::NoError;
}

namespace {

// Newton's iteration from the double's root, which already holds about 16
// digits, so each step doubles them and three steps reach the 38 kept; it stops
// early once a step changes nothing, which keeps exact roots exact.
Decimal squareRoot(const Decimal& value) {
    if (value.mantissa == 0) return Decimal{};
    static const Decimal two = DecimalFromLongLong(2);
    Decimal root = DecimalFromDouble(std::sqrt(DecimalToDouble(value)));
    if (root.isNaN || root.mantissa == 0) root = value;
    for (int step = 0; step < 6; ++step) {
        Decimal quotient, sum, next;
        DecimalDivide(quotient, value, root, RoundPlain);
        DecimalAdd(sum, root, quotient, RoundPlain);
        DecimalDivide(next, sum, two, RoundPlain);
        if (DecimalCompare(next, root) == ComparisonResult::Same) break;
        root = next;
    }
    return root;
}

} // namespace

Ref<DecimalNumber> KLTDecimalNumberByTakingSquareRoot(const DecimalNumber* number,
                                                      const DecimalNumberBehaviors* behavior) {
    const Decimal& value = number->decimalValue();
    if (value.isNaN || (value.isNegative && value.mantissa != 0)) return DecimalNumber::notANumber();
    if (!behavior) behavior = DecimalNumberHandler::defaultDecimalNumberHandler();
    Decimal rounded;
    DecimalRound(rounded, squareRoot(value), behavior->scale(), behavior->roundingMode());
    return DecimalNumber::decimalNumberWithDecimal(rounded);
}
