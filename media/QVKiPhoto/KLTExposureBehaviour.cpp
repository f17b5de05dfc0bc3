#include "QVKiPhoto/KLTExposureBehaviour.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTExposureBehaviour)

KLTExposureBehaviour* KLTExposureBehaviour::exposureBehaviour() {
    static ns::Ref<KLTExposureBehaviour> shared = ns::make<KLTExposureBehaviour>();
    return shared.get();
}

ns::Ref<ns::DecimalNumber> KLTExposureBehaviour::exceptionDuringOperation(ns::SEL, ns::CalculationError error,
                                                                          ns::DecimalNumber*,
                                                                          ns::DecimalNumber*) const {
    // An exposure read from a binary fraction (1/400 s is 0.0025000002...) makes
    // nearly every reciprocal inexact: that result, rounded to whole numbers,
    // is the shutter speed wanted, not a failure.
    if (error == ns::CalculationError::LossOfPrecision) return nullptr;
    return ns::DecimalNumber::zero();
}
