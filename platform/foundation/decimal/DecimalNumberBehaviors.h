#pragma once
// What decimal-number arithmetic asks of a behaviour: how to round a result
// (mode and scale) and what to do when an operation meets an error. Any
// object can adopt it next to its Object base, so a behaviour can travel in
// dictionaries (an evaluation context) and be found with ns::dynamicCast.
#include "foundation/decimal/Decimal.h"
#include "foundation/runtime/Ref.h"
#include "foundation/runtime/Selector.h"

namespace ns {

class DecimalNumber;

class NS_EXPORT DecimalNumberBehaviors {
public:
    // Out of line, so the interface's type information lives once, in this library.
    virtual ~DecimalNumberBehaviors();

    virtual RoundingMode roundingMode() const = 0;
    // Places after the point that results keep; DecimalNoScale for no limit.
    virtual short scale() const = 0;
    // Called when `operation` meets `error`. A number answered becomes the
    // operation's result; nil keeps the operation's own result (not-a-number
    // after an overflow or a division by zero, zero after an underflow, the
    // rounded value after a loss of precision). It may raise instead.
    virtual Ref<DecimalNumber> exceptionDuringOperation(SEL operation, CalculationError error,
                                                        DecimalNumber* leftOperand,
                                                        DecimalNumber* rightOperand) const = 0;
};

NS_EXPORT_STRINGS(NSDecimalNumberExactnessException, NSDecimalNumberOverflowException,
                  NSDecimalNumberUnderflowException, NSDecimalNumberDivideByZeroException);

}  // namespace ns
