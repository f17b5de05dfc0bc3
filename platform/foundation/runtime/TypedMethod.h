#pragma once
// Turns typed C++ callables into entries of a class's tables: the arguments
// arrive as objects and are converted to the parameter types, the result is
// converted back to an object. The parameter count comes from the signature,
// so a selector and its implementation cannot disagree on it: a mismatch is
// refused when the entry is made, never discovered at a call.
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/SelectorNames.h"

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

namespace ns::detail {

// Raises NSInternalInconsistencyException unless `sel` has `count` colons.
NS_EXPORT void checkSelectorArity(const Class* cls, SEL sel, std::size_t count);

// Calls `f` with the typed forms of `args` and answers the object form of its
// result. A parameter taken by reference (`const std::vector<Ref<T>>&`,
// `const std::string&`, `const Rect&`) binds to the unboxed temporary, which
// lives until the call returns.
template <class R, class... A>
struct TypedCall {
    template <class F>
    static Ref<Object> call(const F& f, Object* const* args) {
        return callWith(f, args, std::index_sequence_for<A...>{});
    }

private:
    template <class F, std::size_t... I>
    static Ref<Object> callWith(const F& f, [[maybe_unused]] Object* const* args, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            f(fromObject<typename Unboxed<A>::type>(args[I])...);
            return nullptr;
        } else {
            return toObject(f(fromObject<typename Unboxed<A>::type>(args[I])...));
        }
    }
};

// Calls `member` (or `function`, given the receiver first) on `receiver`
// with the typed forms of `args`; one plain function per signature, so each
// table entry costs the compiler little beyond the call itself.
template <class R, class... A, class Receiver, class M, std::size_t... I>
Ref<Object> callOnReceiver(Receiver* receiver, M member, [[maybe_unused]] Object* const* args, std::index_sequence<I...>) {
    if constexpr (std::is_member_function_pointer_v<M>) {
        if constexpr (std::is_void_v<R>) {
            (receiver->*member)(fromObject<typename Unboxed<A>::type>(args[I])...);
            return nullptr;
        } else {
            return toObject((receiver->*member)(fromObject<typename Unboxed<A>::type>(args[I])...));
        }
    } else if constexpr (std::is_void_v<R>) {
        member(receiver, fromObject<typename Unboxed<A>::type>(args[I])...);
        return nullptr;
    } else {
        return toObject(member(receiver, fromObject<typename Unboxed<A>::type>(args[I])...));
    }
}

template <class C, class M, class R, class... A>
Ref<Object> invokeOnReceiver(const MethodImp& imp, Object* self, Object* const* args) {
    return callOnReceiver<R, A...>(static_cast<C*>(self), imp.payload<M>(), args, std::index_sequence_for<A...>{});
}

// The implementation of a member `R (C::*)(A...)` called on a receiver of type C.
template <class C, class R, class... A, class M>
MethodImp memberImp(M member) {
    return MethodImp::withPayload(&invokeOnReceiver<C, M, R, A...>, member);
}

// The implementation of a function whose first parameter is the receiver.
template <class Receiver, class R, class... A>
MethodImp receiverFirstImp(R (*function)(Receiver*, A...)) {
    return MethodImp::withPayload(&invokeOnReceiver<Receiver, R (*)(Receiver*, A...), R, A...>, function);
}

// The implementation of a function that does not need its receiver (a static member).
template <class R, class... A>
MethodImp functionImp(R (*function)(A...)) {
    return [function](Object*, Object* const* args) { return TypedCall<R, A...>::call(function, args); };
}

} // namespace ns::detail
