#include "QVKiPhoto/KLTExposureBehaviour.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTExposureBehaviour)

KLTExposureBehaviour* KLTExposureBehaviour::exposureBehaviour() {
    static ns::Ref<KLTExposureBehaviour> shared = ns::make<KLTExposureBehaviour>();
    return shared.get();
}

ns::Ref<ns::DecimalNumber> KLTExposureBehaviour::exceptionDuringOperation(ns::SEL, ns::CalculationError,
                                                                          ns::DecimalNumber*,
                                                                          ns::DecimalNumber*) const {
    return ns::DecimalNumber::zero();
}
