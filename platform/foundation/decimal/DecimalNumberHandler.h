#pragma once
// A behaviour with fixed settings: a rounding mode, a scale, and for each
// kind of error whether it raises. The default handler rounds plainly with no
// scale and raises on overflow, underflow and division by zero, never on a
// loss of precision.
#include "foundation/decimal/DecimalNumberBehaviors.h"
#include "foundation/runtime/Object.h"

namespace ns {

class NS_EXPORT DecimalNumberHandler : public Object, public DecimalNumberBehaviors {
    NS_OBJECT(DecimalNumberHandler, Object)

    static Ref<DecimalNumberHandler> decimalNumberHandlerWithRoundingMode(RoundingMode roundingMode, short scale,
                                                                          bool raiseOnExactness, bool raiseOnOverflow,
                                                                          bool raiseOnUnderflow,
                                                                          bool raiseOnDivideByZero);
    static DecimalNumberHandler* defaultDecimalNumberHandler();

    RoundingMode roundingMode() const override { return roundingMode_; }
    short scale() const override { return scale_; }
    // Raises the error's exception when this handler raises on it; otherwise nil.
    Ref<DecimalNumber> exceptionDuringOperation(SEL operation, CalculationError error, DecimalNumber* leftOperand,
                                                DecimalNumber* rightOperand) const override;

protected:
    // The default handler's settings.
    DecimalNumberHandler() = default;
    DecimalNumberHandler(RoundingMode roundingMode, short scale, bool raiseOnExactness, bool raiseOnOverflow,
                         bool raiseOnUnderflow, bool raiseOnDivideByZero);

private:
    RoundingMode roundingMode_ = RoundPlain;
    short scale_ = DecimalNoScale;
    bool raiseOnExactness_ = false;
    bool raiseOnOverflow_ = true;
    bool raiseOnUnderflow_ = true;
    bool raiseOnDivideByZero_ = true;
};

}  // namespace ns
