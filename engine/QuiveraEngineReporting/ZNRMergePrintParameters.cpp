#include "QuiveraEngineReporting/ZNRMergePrintParameters.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRMergePrintParameters)

void ZNRMergePrintParameters::describeClass(ns::ClassBuilder<ZNRMergePrintParameters>& b) {
    NS_METHODS(b, printsAllRecords)
        .property("firstRecord", &ZNRMergePrintParameters::firstRecord, &ZNRMergePrintParameters::setFirstRecord)
        .property("lastRecord", &ZNRMergePrintParameters::lastRecord, &ZNRMergePrintParameters::setLastRecord);
}

ns::Ref<ZNRMergePrintParameters> ZNRMergePrintParameters::parameters() { return ns::make<ZNRMergePrintParameters>(); }
