/*
 * Acts as a target for named actions by giving each recorder its own method table, which
 * lookupMethod searches before the class's methods. Each call is added to a list that count
 * tallies by selector, and only then passed to the observer, if one is set.
 */
#include "support/ActionRecorder.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

NS_DEFINE_CLASS(ActionRecorder)

ns::Ref<ActionRecorder> ActionRecorder::answering(std::initializer_list<const char*> actions) {
    auto recorder = ns::make<ActionRecorder>();
    for (const char* name : actions) {
        ns::SEL action(name);
        if (action.arity() != 1) ns::raise(ns::NSInvalidArgumentException, "%@ is no action selector", name);
        // A plain pointer, because a Ref captured by a method the recorder owns would keep the
        // recorder alive.
        ActionRecorder* self = recorder.get();
        recorder->actions_[action] =
            ns::Method{action, 1, [self, action](ns::Object*, ns::Object* const* args) {
                           self->sent_.push_back({action, args[0]});
                           if (self->observer_) self->observer_(args[0]);
                           return ns::Ref<ns::Object>();
                       }};
    }
    return recorder;
}

std::size_t ActionRecorder::count(ns::SEL action) const {
    std::size_t found = 0;
    for (const Sent& sent : sent_)
        found += sent.action == action;
    return found;
}

const ns::Method* ActionRecorder::lookupMethod(ns::SEL sel) const {
    auto found = actions_.find(sel);
    return found != actions_.end() ? &found->second : Object::lookupMethod(sel);
}
