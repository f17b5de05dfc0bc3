#pragma once
// Sends one message to every element of an array: any message the processor
// does not answer itself, sent to it, goes to each element in turn, first to
// last (`setPrintable:` sent to the processor of an array of layers sets the
// flag on every layer). Made by `makeObjectsInvoke` (Array+KLTInvocation.h).
//
// The message takes the signature of the array's last element for it; an
// element that does not answer it raises as a send to it would. With no
// elements the message does nothing. Since a message the elements answer
// is one the processor takes, the processor responds to it by name too.
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Selector.h"

#include <memory>
#include <string_view>
#include <vector>

namespace ns {
class Array;
class Invocation;
class MethodSignature;
struct Method;
template <class T>
class ClassBuilder;
} // namespace ns

class NS_EXPORT KLTArrayInvocationProcessor : public ns::Object {
    NS_OBJECT(KLTArrayInvocationProcessor, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTArrayInvocationProcessor>& b);

    static ns::Ref<KLTArrayInvocationProcessor> arrayInvocationWithArray(ns::Array* array);
    // Keeps `array`, letting go of the one kept before.
    KLTArrayInvocationProcessor* initWithArray(ns::Array* array);
    ns::Array* array() const { return array_.get(); }

    // The last element's signature for `selector`; with no elements a message
    // of no arguments answering an object. Nil when the last element does not
    // answer `selector`.
    ns::Ref<ns::MethodSignature> methodSignatureForSelector(ns::SEL selector) const;
    // Sends the invocation to every element, first to last, over a copy of
    // the elements taken first (an element may change the array).
    void forwardInvocation(ns::Invocation* invocation);

    ~KLTArrayInvocationProcessor() override;

protected:
    KLTArrayInvocationProcessor();
    const ns::Method* lookupMethod(ns::SEL sel) const override;

private:
    ns::Ref<ns::Array> array_;
    // The forwarding entries made so far, one per selector (an entry must
    // outlive the send that looked it up).
    mutable std::vector<std::unique_ptr<ns::Method>> forwarders_;
};
