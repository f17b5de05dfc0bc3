/*
 * Delivers a message by one of two routes, chosen by argument count: up to two arguments go
 * through performSelector, while more go straight to the implementation found in the receiver's
 * class, which bypasses forwarding.
 */
#include "appkit/SelectorCall.h"

#include "foundation/runtime/Class.h"

#include <vector>

namespace ns {

bool sendWithArguments(Object* receiver, SEL selector, std::initializer_list<Object*> arguments, Ref<Object>* result) {
    if (!receiver || selector.isNull()) return false;
    if (arguments.size() <= 2) {
        // Short messages take the ordinary path, forwarding included.
        if (!receiver->respondsToSelector(selector) || selector.arity() != static_cast<int>(arguments.size()))
            return false;
        auto it = arguments.begin();
        Ref<Object> answer = arguments.size() == 0   ? receiver->performSelector(selector)
                             : arguments.size() == 1 ? receiver->performSelector(selector, it[0])
                                                     : receiver->performSelector(selector, it[0], it[1]);
        if (result) *result = answer;
        return true;
    }
    const Method* method = receiver->isa()->instanceMethodForSelector(selector);
    // The count is checked here because the implementation receives a bare array without a length.
    if (!method || method->arity != static_cast<int>(arguments.size())) return false;
    std::vector<Object*> args(arguments);
    // Holds the receiver until the call is over, since the method may drop the last other
    // reference to it.
    Ref<Object> keep(receiver);
    Ref<Object> answer = method->imp(receiver, args.data());
    if (result) *result = answer;
    return true;
}

} // namespace ns
