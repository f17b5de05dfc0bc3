#pragma once
// The proxy of `invokeAfterDelay:`: whatever message it receives next (any
// selector the receiver answers, with its arguments) is sent to the receiver
// after the delay, from the run loop, in the given modes. A delay of 0 means
// the next turn of the loop. The message answers nil at once; the receiver
// and the arguments are kept until the call is made.
//
//   KLTInvokeAfterDelay(view, 0.2)->performSelector("setNeedsDisplay:", yes);
//   [by selector] [[view invokeAfterDelay:0.2] setNeedsDisplay:YES]
//
// A selector the receiver does not answer is refused at once
// (NSInvalidArgumentException), not when the call would run.
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/values/Array.h"
#include "foundation/runtime/Class.h"
#include "foundation/time/Clock.h"

#include <unordered_map>

class NS_EXPORT KLTDelayedPerformer : public ns::Object {
    NS_OBJECT(KLTDelayedPerformer, ns::Object)

    static ns::Ref<KLTDelayedPerformer> performerFor(ns::Object* receiver, ns::TimeInterval delay,
                                                    ns::RunLoopModes modes);
    ns::Object* receiver() const { return receiver_.get(); }

protected:
    KLTDelayedPerformer(ns::Object* receiver, ns::TimeInterval delay, ns::RunLoopModes modes);
    const ns::Method* lookupMethod(ns::SEL sel) const override;

private:
    ns::Ref<ns::Object> receiver_;
    ns::TimeInterval delay_;
    ns::RunLoopModes modes_;
    mutable std::unordered_map<ns::SEL, ns::Method, ns::SELHash> forwarders_;
};

// The proxy for `receiver`, in the default mode.
NS_EXPORT ns::Ref<KLTDelayedPerformer> KLTInvokeAfterDelay(ns::Object* receiver, ns::TimeInterval delay);
// `modes` holds the names of the run-loop modes (strings).
NS_EXPORT ns::Ref<KLTDelayedPerformer> KLTInvokeAfterDelayInModes(ns::Object* receiver, ns::TimeInterval delay,
                                                                  ns::Array* modes);
