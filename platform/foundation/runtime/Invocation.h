#pragma once
// A message held as an object: what an object is handed for a message it
// does not answer itself and takes on for others (`forwardInvocation:`).
// The runtime's messages carry objects (typed values travel boxed), so a
// signature is the number of arguments; as on the platform it counts the
// receiver and the selector too, and the message's own arguments start at
// index 2.
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Selector.h"

#include <vector>

namespace ns {

template <class T>
class ClassBuilder;

class NS_EXPORT MethodSignature : public Object {
    NS_OBJECT(MethodSignature, Object)
    static void describeClass(ClassBuilder<MethodSignature>& b);

    // The signature of a method that takes `messageArguments` objects and answers one.
    static Ref<MethodSignature> signatureWithMessageArguments(int messageArguments);
    int numberOfArguments() const { return messageArguments_ + 2; }
    int numberOfMessageArguments() const { return messageArguments_; }
    bool isEqual(const Object* other) const override;
    std::size_t hash() const override { return static_cast<std::size_t>(messageArguments_); }

protected:
    MethodSignature() = default;

private:
    int messageArguments_ = 0;
};

class NS_EXPORT Invocation : public Object {
    NS_OBJECT(Invocation, Object)
    static void describeClass(ClassBuilder<Invocation>& b);

    static Ref<Invocation> invocationWithMethodSignature(MethodSignature* signature);
    MethodSignature* methodSignature() const { return signature_.get(); }
    SEL selector() const { return selector_; }
    void setSelector(SEL selector) { selector_ = selector; }
    // Index 2 is the message's first argument; an index outside the
    // signature raises NSInvalidArgumentException.
    Object* argumentAtIndex(long index) const;
    void setArgumentAtIndex(Object* argument, long index);
    Object* returnValue() const { return returnValue_.get(); }
    void setReturnValue(Object* value) { returnValue_ = value; }
    // Sends the message to `target` with the arguments held and keeps its answer.
    void invokeWithTarget(Object* target);

protected:
    Invocation() = default;

private:
    std::size_t slotOfArgument(long index) const;

    Ref<MethodSignature> signature_;
    SEL selector_;
    std::vector<Ref<Object>> arguments_;
    Ref<Object> returnValue_;
};

} // namespace ns
