#pragma once
// Messages that the layers send through the receiver's method table rather
// than as C++ virtual calls (events, drawing, cursor rectangles, context
// menus), so that an operation a group (category) enters for one is the one
// that runs, exactly as a subclass's override would be.
//
// Overrides enter the table by themselves: the class that declares such a
// virtual gives a hook,
//
//   template <class T> static void enterDispatchedOverrides(ns::ClassBuilder<T>& b) {
//       Base::enterDispatchedOverrides(b);                   // the superclass's messages first
//       NS_ENTER_OVERRIDE(b, messages::drawRect, drawRect, Rect);
//   }
//
// which the class builder runs for every class after its describeClass, and
// which enters `&T::member` only when T itself declares the member: a class
// cannot override one of these virtuals without its table knowing.
//
// A send (`ns::send(view, messages::drawRect, &View::drawRect, rect)`) finds
// the receiver's entry through a per-class cache that any change to any
// class's table invalidates. An entry that is the class's own C++ override is
// called as the virtual it is; one a group entered is called through the
// table. Calls that mean "the superclass's" (`View::mouseDown(event)` in an
// override) stay plain C++ calls.
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace ns {

// A message sent through the table. Defined as a constant-initialised global
// (constinit), so that classes made during any module's static
// initialisation can name it; its slot in the per-class caches is taken on
// first use and shared by every message of the same name.
class NS_EXPORT DispatchedMessage {
public:
    constexpr explicit DispatchedMessage(const char* name) : name_(name) {}
    DispatchedMessage(const DispatchedMessage&) = delete;
    DispatchedMessage& operator=(const DispatchedMessage&) = delete;

    const char* name() const { return name_; }
    SEL selector() const;
    unsigned slot() const { return slot_ ? slot_ : enroll(); }

private:
    unsigned enroll() const;

    const char* name_;
    mutable unsigned slot_ = 0;
};

inline const Method* Class::instanceMethodForMessage(const DispatchedMessage& message) const {
    unsigned slot = message.slot();
    if (slot < messageCache_.size()) [[likely]]
        if (const MessageEntry& entry = messageCache_[slot]; entry.generation == tablesGeneration_) [[likely]]
            return entry.method;
    return resolveMessage(message);
}

namespace detail {

template <class T> inline constexpr bool dependentFalse = false;

// A result the caller keeps while it uses it: an object the receiver answers
// is held by the caller (a group's function may answer one nobody else owns).
template <class R> struct SendResult { using type = R; };
template <class R>
requires(std::is_pointer_v<R>&&
             std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<R>>>) struct SendResult<R> {
    using type = Ref<std::remove_cv_t<std::remove_pointer_t<R>>>;
};

// Calls an entry of the table with the object forms of `args`.
template <class Result, class... P>
Result callTableEntry(const Method* method, Object* receiver, const P&... args) {
    std::array<Ref<Object>, sizeof...(P)> boxed{toObject(args)...};
    std::array<Object*, sizeof...(P) + 1> raw{};
    for (std::size_t i = 0; i < sizeof...(P); ++i)
        raw[i] = boxed[i].get();
    Ref<Object> result = method->imp(receiver, raw.data());
    if constexpr (!std::is_void_v<Result>) return fromObject<Result>(result.get());
}

} // namespace detail

namespace detail {

// The entry of the receiver's table for `message`: the virtual when it is
// the class's own override (or there is none), else the group's operation,
// which takes its receiver as any other object's message.
template <class Result, class Receiver, class Member, class... Args>
Result sendThroughTable(Receiver* receiver, const DispatchedMessage& message, Member member, Args&&... args) {
    const Method* method = receiver->isa()->instanceMethodForMessage(message);
    if (!method || method->callsVirtual) [[likely]] {
        if constexpr (std::is_void_v<Result>)
            (receiver->*member)(std::forward<Args>(args)...);
        else
            return Result((receiver->*member)(std::forward<Args>(args)...));
    } else {
        return callTableEntry<Result>(method, const_cast<std::remove_const_t<Receiver>*>(receiver), args...);
    }
}

} // namespace detail

// Sends `message` to `receiver`: the entry of its class's table (a group's
// operation, or an override), with `member` the virtual that C++ overrides
// implement. An answered object comes back owned (Ref).
template <class Receiver, class C, class R, class... P>
typename detail::SendResult<R>::type send(Receiver* receiver, const DispatchedMessage& message,
                                          R (C::*member)(P...), std::type_identity_t<P>... args) {
    static_assert(std::is_base_of_v<C, Receiver>, "the receiver does not have that member");
    return detail::sendThroughTable<typename detail::SendResult<R>::type>(receiver, message, member,
                                                                          std::forward<P>(args)...);
}

// The same for a member that leaves its receiver unchanged.
template <class Receiver, class C, class R, class... P>
typename detail::SendResult<R>::type send(const Receiver* receiver, const DispatchedMessage& message,
                                          R (C::*member)(P...) const, std::type_identity_t<P>... args) {
    static_assert(std::is_base_of_v<C, Receiver>, "the receiver does not have that member");
    return detail::sendThroughTable<typename detail::SendResult<R>::type>(receiver, message, member,
                                                                          std::forward<P>(args)...);
}

} // namespace ns

// Enters T's own override of `member_` (parameters `...`) under `message_`,
// inside a hook `enterDispatchedOverrides`; nothing when T inherits it. An
// override the hook cannot reach (not public) stops the build, since the
// table would otherwise miss it.
#define NS_ENTER_OVERRIDE(builder_, message_, member_, ...)                                                  \
    do {                                                                                                     \
        using NsTarget_ = ::ns::detail::BuilderTarget<decltype(builder_)>;                                   \
        if constexpr (requires { ::ns::overload<__VA_ARGS__>(&NsTarget_::member_); })                        \
            (builder_).dispatched(message_, ::ns::overload<__VA_ARGS__>(&NsTarget_::member_));               \
        else                                                                                                 \
            static_assert(::ns::detail::dependentFalse<NsTarget_>,                                           \
                          "an override of " #member_                                                         \
                          " must be public: the layers send it through the table");                          \
    } while (0)
