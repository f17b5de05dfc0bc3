/*
 * Turns a message sent to the processor into an invocation and replays it on each array element.
 * The lookup finds the processor's own methods first, then builds a forwarding entry if the last
 * element answers the selector. Calling that entry packs the arguments, runs the forwarding and
 * hands back the invocation's return value. Entries are kept per processor and reused.
 */
#include "QVKFoundation/KLTArrayInvocationProcessor.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Invocation.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(KLTArrayInvocationProcessor)

void KLTArrayInvocationProcessor::describeClass(ns::ClassBuilder<KLTArrayInvocationProcessor>& b) {
    using T = KLTArrayInvocationProcessor;
    NS_METHODS(b, initWithArray, forwardInvocation, arrayInvocationWithArray)
        .method("methodSignatureForSelector:", +[](const T* self, std::string_view selector) {
            return self->methodSignatureForSelector(ns::SEL(selector));
        });
}

KLTArrayInvocationProcessor::KLTArrayInvocationProcessor() = default;
KLTArrayInvocationProcessor::~KLTArrayInvocationProcessor() = default;

ns::Ref<KLTArrayInvocationProcessor> KLTArrayInvocationProcessor::arrayInvocationWithArray(ns::Array* array) {
    auto processor = ns::make<KLTArrayInvocationProcessor>();
    processor->initWithArray(array);
    return processor;
}

KLTArrayInvocationProcessor* KLTArrayInvocationProcessor::initWithArray(ns::Array* array) {
    array_ = array;
    return this;
}

ns::Ref<ns::MethodSignature> KLTArrayInvocationProcessor::methodSignatureForSelector(ns::SEL selector) const {
    if (!array_ || array_->count() == 0) return ns::MethodSignature::signatureWithMessageArguments(0);
    // Only the last element is asked; the others are found to lack the method when the invocation
    // reaches them.
    ns::Object* last = array_->lastObject();
    if (!last || !last->respondsToSelector(selector)) return nullptr;
    // Every entry of a table takes as many arguments as its selector has colons.
    return ns::MethodSignature::signatureWithMessageArguments(selector.arity());
}

void KLTArrayInvocationProcessor::forwardInvocation(ns::Invocation* invocation) {
    if (!invocation || !array_) return;
    std::vector<ns::Ref<ns::Object>> elements;
    elements.reserve(array_->count());
    // The copied references also keep an element alive if an earlier one removes it from the
    // array.
    for (std::size_t i = 0; i < array_->count(); ++i) elements.emplace_back(array_->objectAtIndex(i));
    // One invocation serves all elements, so each call replaces the previous return value and the
    // sender gets that of the last.
    for (const auto& element : elements) invocation->invokeWithTarget(element.get());
}

const ns::Method* KLTArrayInvocationProcessor::lookupMethod(ns::SEL sel) const {
    // Messages the processor or its base class answers stop here and do not reach the elements.
    if (const ns::Method* own = super::lookupMethod(sel)) return own;
    ns::Ref<ns::MethodSignature> signature = methodSignatureForSelector(sel);
    if (!signature) return nullptr;
    // A nil signature has already returned, so a kept entry is not offered once the last element
    // stops answering the selector.
    for (const auto& forwarder : forwarders_)
        if (forwarder->selector == sel) return forwarder.get();
    // The send brings as many arguments as the selector names; those beyond
    // the signature (a message to no elements) are not handed on.
    auto forwarder = std::make_unique<ns::Method>();
    forwarder->selector = sel;
    forwarder->arity = sel.arity();
    forwarder->imp = [sel](ns::Object* self, ns::Object* const* args) -> ns::Ref<ns::Object> {
        auto* processor = static_cast<KLTArrayInvocationProcessor*>(self);
        // Asked again at each send, because the entry may be older than the array's present
        // contents.
        ns::Ref<ns::MethodSignature> messageSignature = processor->methodSignatureForSelector(sel);
        if (!messageSignature) processor->doesNotRecognizeSelector(sel);
        ns::Ref<ns::Invocation> invocation = ns::Invocation::invocationWithMethodSignature(messageSignature.get());
        invocation->setSelector(sel);
        // Indexes 0 and 1 of an invocation hold the receiver and the selector, so the first
        // message argument goes to index 2.
        for (int i = 0; i < messageSignature->numberOfMessageArguments(); ++i) invocation->setArgumentAtIndex(args[i], i + 2);
        processor->forwardInvocation(invocation.get());
        return invocation->returnValue();
    };
    // Each entry has its own allocation, so pointers handed out earlier stay valid when the vector
    // grows.
    forwarders_.push_back(std::move(forwarder));
    return forwarders_.back().get();
}
