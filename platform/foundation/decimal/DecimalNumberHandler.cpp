/*
 * Implements a behaviour whose answers are fixed at construction. Decimal arithmetic reads its
 * mode and scale before an operation and calls exceptionDuringOperation afterwards if there was an
 * error. That method maps the error to a flag and an exception name, then raises or answers nil.
 * It never supplies a replacement number.
 */
#include "foundation/decimal/DecimalNumberHandler.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Exception.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(DecimalNumberHandler, "NSDecimalNumberHandler")

DecimalNumberHandler::DecimalNumberHandler(RoundingMode roundingMode, short scale, bool raiseOnExactness,
                                           bool raiseOnOverflow, bool raiseOnUnderflow, bool raiseOnDivideByZero)
    : roundingMode_(roundingMode),
      scale_(scale),
      raiseOnExactness_(raiseOnExactness),
      raiseOnOverflow_(raiseOnOverflow),
      raiseOnUnderflow_(raiseOnUnderflow),
      raiseOnDivideByZero_(raiseOnDivideByZero) {}

Ref<DecimalNumberHandler> DecimalNumberHandler::decimalNumberHandlerWithRoundingMode(
    RoundingMode roundingMode, short scale, bool raiseOnExactness, bool raiseOnOverflow, bool raiseOnUnderflow,
    bool raiseOnDivideByZero) {
    // The four flags are positional and of one type, so a swapped pair compiles unnoticed:
    // exactness, overflow, underflow, division by zero.
    return make<DecimalNumberHandler>(roundingMode, scale, raiseOnExactness, raiseOnOverflow, raiseOnUnderflow,
                                      raiseOnDivideByZero);
}

DecimalNumberHandler* DecimalNumberHandler::defaultDecimalNumberHandler() {
    // Takes its settings from the member initialisers in the class, so changing those changes all
    // arithmetic done without an explicit behaviour.
    static DecimalNumberHandler* handler = make<DecimalNumberHandler>().detach();  // shared for the whole process
    return handler;
}

Ref<DecimalNumber> DecimalNumberHandler::exceptionDuringOperation(SEL operation, CalculationError error,
                                                                  DecimalNumber* leftOperand,
                                                                  DecimalNumber* rightOperand) const {
    struct Rule {
        // Starts as not raising, so an error value the switch does not list ends in nil.
        bool raises = false;
        const char* name = "";
        const char* what = "";
    } rule;
    switch (error) {
        case CalculationError::NoError: return nullptr;
        case CalculationError::LossOfPrecision:
            rule = {raiseOnExactness_, NSDecimalNumberExactnessException, "Loss of precision"};
            break;
        case CalculationError::Underflow:
            rule = {raiseOnUnderflow_, NSDecimalNumberUnderflowException, "Underflow"};
            break;
        case CalculationError::Overflow:
            rule = {raiseOnOverflow_, NSDecimalNumberOverflowException, "Overflow"};
            break;
        case CalculationError::DivideByZero:
            rule = {raiseOnDivideByZero_, NSDecimalNumberDivideByZeroException, "Division by zero"};
            break;
    }
    if (rule.raises) {
        // The right operand is null for operations with a single decimal operand, such as raising
        // to a power.
        raise(rule.name, "%s in %s with %@ and %@", rule.what, operation.name(), static_cast<Object*>(leftOperand),
              static_cast<Object*>(rightOperand));
    }
    // Nil tells DecimalNumber::resultOf to keep the operation's own value.
    return nullptr;
}

}  // namespace ns
