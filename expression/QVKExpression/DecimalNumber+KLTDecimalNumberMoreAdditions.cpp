/*
 * Gives decimal numbers four operations on a single value by handing a plain decimal function to
 * one shared helper, then enters them as messages that other code can send by name.
 */
#include "QVKExpression/DecimalNumber+KLTDecimalNumberMoreAdditions.h"

#include "QVKFoundation/KLTDecimalFunctions.h"
#include "foundation/runtime/Category.h"

using namespace ns;

namespace {

// The function reads the number's value through a const reference and writes to a separate result,
// so the receiver keeps its value. The number must not be nil, since its value is read without a
// test.
Ref<DecimalNumber> apply(CalculationError (*function)(Decimal&, const Decimal&),
                         const DecimalNumber* number) {
    Decimal result;
    function(result, number->decimalValue());
    return DecimalNumber::decimalNumberWithDecimal(result);
}

} // namespace

Ref<DecimalNumber> KLTDecimalNumberByTakingFloor(const DecimalNumber* number) {
    return apply(NSDecimalFloor, number);
}
Ref<DecimalNumber> KLTDecimalNumberByTakingCeiling(const DecimalNumber* number) {
    return apply(NSDecimalCeil, number);
}
Ref<DecimalNumber> KLTDecimalNumberByTakingAbsolute(const DecimalNumber* number) {
    return apply(NSDecimalAbsolute, number);
}
Ref<DecimalNumber> KLTDecimalNumberByTakingSign(const DecimalNumber* number) {
    return apply(NSDecimalSign, number);
}

// Enters the operations above in the decimal numbers' table.
NS_DEFINE_CATEGORY(KLTRegisterDecimalNumberMoreAdditions) {
    Category<DecimalNumber>()
        .method("decimalNumberByTakingFloor", &KLTDecimalNumberByTakingFloor)
        .method("decimalNumberByTakingCeiling", &KLTDecimalNumberByTakingCeiling)
        .method("decimalNumberByTakingAbsolute", &KLTDecimalNumberByTakingAbsolute)
        .method("decimalNumberByTakingSign", &KLTDecimalNumberByTakingSign);
}
