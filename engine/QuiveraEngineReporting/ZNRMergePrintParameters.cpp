/*
 * Makes the print settings reachable by selector and turns a progress target, an object told by
 * message, into the handler the merge calls. Whatever the target cannot answer counts as going on,
 * so only an explicit false cancels.
 */
#include "QuiveraEngineReporting/ZNRMergePrintParameters.h"

#include "appkit/SelectorCall.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Weak.h"

NS_DEFINE_CLASS(ZNRMergePrintParameters)

void ZNRMergePrintParameters::describeClass(ns::ClassBuilder<ZNRMergePrintParameters>& b) {
    NS_METHODS(b, printsAllRecords, failureReason)
        NS_PROPERTIES((firstRecord, setFirstRecord), (lastRecord, setLastRecord),
                      (mergeShouldExecuteDefaultFetchSpecification,
                       setMergeShouldExecuteDefaultFetchSpecification))
        // For callers that reach the framework by name: the target is told
        // mergePrintDidPrintRecords:ofRecords: and answers whether to go on.
        .method("setProgressTarget:", +[](ZNRMergePrintParameters* self, ns::Object* target) {
            // A null target removes the handler, including one set directly as a function.
            if (!target) return self->setProgressHandler({});
            // Held weakly, so the parameters do not keep the target alive; once it is gone, the
            // merge runs on without reports.
            ns::Weak<ns::Object> weakTarget(target);
            self->setProgressHandler([weakTarget](std::size_t done, std::size_t total) {
                // A strong reference for the length of the call, so the target cannot go away
                // while it is answering.
                ns::Ref<ns::Object> receiver(weakTarget.get());
                ns::Ref<ns::Object> answer;
                if (!receiver ||
                    !ns::sendWithArguments(receiver.get(), ns::SEL("mergePrintDidPrintRecords:ofRecords:"),
                                           {ns::toObject(static_cast<long>(done)).get(),
                                            ns::toObject(static_cast<long>(total)).get()},
                                           &answer))
                    return true;
                return !answer || ns::fromObject<bool>(answer.get());
            });
        });
}

ns::Ref<ZNRMergePrintParameters> ZNRMergePrintParameters::parameters() { return ns::make<ZNRMergePrintParameters>(); }
