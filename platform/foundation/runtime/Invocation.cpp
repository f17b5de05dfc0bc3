/*
 * Keeps a message as data, so that it can be filled in, handed on and sent later. The signature
 * given at creation fixes the number of argument slots; the caller then sets selector and
 * arguments, and invokeWithTarget sends them through performSelector and stores the answer.
 * Indices from callers pass through slotOfArgument, which checks them against the signature.
 */
#include "foundation/runtime/Invocation.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(MethodSignature, "NSMethodSignature")
NS_DEFINE_CLASS_NAMED(Invocation, "NSInvocation")

void MethodSignature::describeClass(ClassBuilder<MethodSignature>& b) { NS_METHODS(b, numberOfArguments); }

Ref<MethodSignature> MethodSignature::signatureWithMessageArguments(int messageArguments) {
    if (messageArguments < 0)
        raise(NSInvalidArgumentException, "-[NSMethodSignature signatureWithMessageArguments:]: %d arguments",
              messageArguments);
    auto signature = make<MethodSignature>();
    signature->messageArguments_ = messageArguments;
    return signature;
}

bool MethodSignature::isEqual(const Object* other) const {
    auto* signature = dynamicCast<MethodSignature>(other);
    // A null or foreign `other` casts to null and compares unequal. Equal signatures share their
    // count, which is also their hash.
    return signature && signature->messageArguments_ == messageArguments_;
}

void Invocation::describeClass(ClassBuilder<Invocation>& b) {
    NS_METHODS(b, methodSignature, returnValue, invokeWithTarget, invocationWithMethodSignature)
        .method("setArgument:atIndex:", &Invocation::setArgumentAtIndex)
        .method("argumentAtIndex:", &Invocation::argumentAtIndex);
}

Ref<Invocation> Invocation::invocationWithMethodSignature(MethodSignature* signature) {
    if (!signature) raise(NSInvalidArgumentException, "+[NSInvocation invocationWithMethodSignature:]: nil signature");
    auto invocation = make<Invocation>();
    invocation->signature_ = signature;
    // The slots are sized here once; one that is never set goes out as a null argument.
    invocation->arguments_.resize(static_cast<std::size_t>(signature->numberOfMessageArguments()));
    return invocation;
}

std::size_t Invocation::slotOfArgument(long index) const {
    // With one message argument the signature counts 3, so index 2 gives slot 0 and index 3
    // raises.
    if (index < 2 || index >= signature_->numberOfArguments())
        raise(NSInvalidArgumentException, "-[NSInvocation argumentAtIndex:]: index (%ld) out of bounds [2, %d)", index,
              signature_->numberOfArguments());
    return static_cast<std::size_t>(index - 2);
}

Object* Invocation::argumentAtIndex(long index) const { return arguments_[slotOfArgument(index)].get(); }

void Invocation::setArgumentAtIndex(Object* argument, long index) { arguments_[slotOfArgument(index)] = argument; }

void Invocation::invokeWithTarget(Object* target) {
    if (!target) {
        // Drops the answer of an earlier send, so that a message to null answers null.
        returnValue_ = nullptr;
        return;
    }
    // performSelector takes at most two arguments, so a longer message raises instead of losing
    // some.
    switch (arguments_.size()) {
    case 0: returnValue_ = target->performSelector(selector_); break;
    case 1: returnValue_ = target->performSelector(selector_, arguments_[0].get()); break;
    case 2: returnValue_ = target->performSelector(selector_, arguments_[0].get(), arguments_[1].get()); break;
    default:
        raise(NSInvalidArgumentException, "-[NSInvocation invokeWithTarget:]: %@ takes more arguments than a send carries",
              selector_.name());
    }
}

} // namespace ns
