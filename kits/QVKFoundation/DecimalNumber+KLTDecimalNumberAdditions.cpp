#include "QVKFoundation/DecimalNumber+KLTDecimalNumberAdditions.h"

#include "foundation/decimal/DecimalNumberHandler.h"
#include "foundation/runtime/Category.h"

#include <cmath>

using namespace ns;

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

// Enters the operation above in the decimal numbers' table.
NS_DEFINE_CATEGORY(KLTRegisterDecimalNumberAdditions) {
    Category<DecimalNumber>().method("decimalNumberByTakingSquareRootWithBehavior:",
                                     &KLTDecimalNumberByTakingSquareRoot);
}
