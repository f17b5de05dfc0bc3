#pragma once
// The rounding rule that turns an exposure time into a whole shutter speed:
// plain rounding to whole numbers; an inexact result is rounded like any
// other, and overflow, underflow and division by zero answer 0, so a strange
// exposure never fails a report.
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/decimal/DecimalNumberBehaviors.h"

class NS_EXPORT KLTExposureBehaviour : public ns::Object, public ns::DecimalNumberBehaviors {
    NS_OBJECT(KLTExposureBehaviour, ns::Object)
    static KLTExposureBehaviour* exposureBehaviour();

    ns::RoundingMode roundingMode() const override { return ns::RoundPlain; }
    short scale() const override { return 0; }
    ns::Ref<ns::DecimalNumber> exceptionDuringOperation(ns::SEL operation, ns::CalculationError error,
                                                        ns::DecimalNumber* leftOperand,
                                                        ns::DecimalNumber* rightOperand) const override;
};
