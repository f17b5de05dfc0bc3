/*
 * Captures the next message sent to a proxy and has the run loop deliver it to the real receiver
 * later. The proxy's method lookup makes a forwarding entry for a selector the receiver answers.
 * Calling the entry packs receiver, selector and arguments into one message object, schedules its
 * delivery with the proxy's delay and modes, and returns nil. The category functions at the end
 * create such proxies for any object.
 */
#include "QVKFoundation/KLTDelayedPerformer.h"

#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"

#include <vector>

NS_DEFINE_CLASS(KLTDelayedPerformer)

namespace {

// One message held until the run loop delivers it.
class KLTDelayedMessage : public ns::Object {
    NS_OBJECT(KLTDelayedMessage, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTDelayedMessage>& b) { NS_METHODS(b, deliver); }

    void deliver() {
        Object* args[2] = {arguments_[0].get(), arguments_[1].get()};
        // The selector's arity picks the call form. The default case means two arguments, since
        // the proxy's lookup refuses selectors with more.
        switch (selector_.arity()) {
        case 0: receiver_->performSelector(selector_); break;
        case 1: receiver_->performSelector(selector_, args[0]); break;
        default: receiver_->performSelector(selector_, args[0], args[1]); break;
        }
    }

protected:
    KLTDelayedMessage(ns::Object* receiver, ns::SEL selector, ns::Object* const* args, int count)
        : receiver_(receiver), selector_(selector) {
        // Slots beyond the count stay nil. Holding references matters because the caller's
        // argument array is gone by the time of delivery.
        for (int i = 0; i < count && i < 2; ++i) arguments_[i] = ns::Ref<ns::Object>(args[i]);
    }

private:
    ns::Ref<ns::Object> receiver_;
    ns::SEL selector_;
    ns::Ref<ns::Object> arguments_[2];
};
NS_DEFINE_CLASS(KLTDelayedMessage)

} // namespace

KLTDelayedPerformer::KLTDelayedPerformer(ns::Object* receiver, ns::TimeInterval delay, ns::RunLoopModes modes)
    : receiver_(receiver), delay_(delay), modes_(std::move(modes)) {}

ns::Ref<KLTDelayedPerformer> KLTDelayedPerformer::performerFor(ns::Object* receiver, ns::TimeInterval delay,
                                                              ns::RunLoopModes modes) {
    // A perform with no modes would have none to run in, so an empty list becomes the default
    // mode.
    if (modes.empty()) modes.push_back(ns::NSDefaultRunLoopMode);
    return ns::make<KLTDelayedPerformer>(receiver, delay, std::move(modes));
}

// Base-class methods are not consulted, so even a message every object answers is delayed. Nil,
// which refuses the send, comes back for a missing receiver, an unanswered selector or more than
// two arguments.
const ns::Method* KLTDelayedPerformer::lookupMethod(ns::SEL sel) const {
    // The performer's own class answers nothing of its own: every message is the receiver's.
    if (!receiver_ || !receiver_->respondsToSelector(sel) || sel.arity() > 2) return nullptr;
    auto found = forwarders_.find(sel);
    if (found != forwarders_.end()) return &found->second;
    // Capturing the bare pointer works because the entry lives in this proxy's own map; it must
    // not be copied out to outlive the proxy.
    ns::MethodImp imp = [this, sel](ns::Object*, ns::Object* const* args) -> ns::Ref<ns::Object> {
        auto message = ns::make<KLTDelayedMessage>(receiver_.get(), sel, args, sel.arity());
        // The run loop call passes a single argument, so the message object carries up to two and
        // is itself sent "deliver" with nil.
        ns::performSelector(message.get(), "deliver", nullptr, delay_, modes_);
        return nullptr;
    };
    // Pointers to an unordered map's elements survive rehashing, so entries returned earlier stay
    // valid as more are added.
    return &forwarders_.emplace(sel, ns::Method{sel, sel.arity(), std::move(imp)}).first->second;
}

ns::Ref<KLTDelayedPerformer> KLTInvokeAfterDelay(ns::Object* receiver, ns::TimeInterval delay) {
    return KLTDelayedPerformer::performerFor(receiver, delay, {});
}

ns::Ref<KLTDelayedPerformer> KLTInvokeAfterDelayInModes(ns::Object* receiver, ns::TimeInterval delay,
                                                        ns::Array* modes) {
    // Entries that are not strings are skipped. A nil array, or one with no strings, leaves the
    // list empty and so means the default mode.
    ns::RunLoopModes names;
    if (modes)
        for (std::size_t i = 0; i < modes->count(); ++i)
            if (const std::string* name = modes->objectAtIndex(i)->textIfString()) names.push_back(*name);
    return KLTDelayedPerformer::performerFor(receiver, delay, std::move(names));
}

// Enters "invokeAfterDelay:" and "invokeAfterDelay:inModes:" on every object.
NS_DEFINE_CATEGORY(KLTRegisterDelayedPerformer) {
    ns::Category<ns::Object>()
        .method("invokeAfterDelay:", &KLTInvokeAfterDelay)
        .method("invokeAfterDelay:inModes:", &KLTInvokeAfterDelayInModes);
}
