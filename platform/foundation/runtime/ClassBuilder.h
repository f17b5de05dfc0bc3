#pragma once
// Fills a class object when it is first made: its methods by selector, its
// key-value coding properties, its version and its initializer. A class
// declares `static void describeClass(ns::ClassBuilder<Self>&)` and binds each
// selector to the typed member that implements it, so the two cannot diverge:
// the selector's colons must match the member's parameter count. Members named
// like their selectors need no spelling out (NS_METHODS), and a property
// enters its getter and setter as methods too, so everything reachable by key
// is reachable by selector as well.
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ForEach.h"
#include "foundation/runtime/TypedMethod.h"

#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace ns {

namespace detail {
// What a bindable member or function looks like: its owner and parameter count.
template <class M>
struct MemberTraits;
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...)> {
    using Owner = C;
    using Result = R;
    static constexpr std::size_t arity = sizeof...(A);
    static constexpr bool isFunction = false;
};
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...) const> : MemberTraits<R (C::*)(A...)> {};
template <class R, class... A>
struct MemberTraits<R (*)(A...)> {
    using Owner = void;
    using Result = R;
    static constexpr std::size_t arity = sizeof...(A);
    static constexpr bool isFunction = true;
};
} // namespace detail

// Picks one of a member's overloads by its parameter types, for binding:
//   .method("setShouldDrawControlPoints:", ns::overload<bool>(&ZNRPageView::setShouldDrawControlPoints))
template <class... A>
struct Overload {
    template <class C, class R>
    constexpr auto operator()(R (C::*member)(A...)) const {
        return member;
    }
    template <class C, class R>
    constexpr auto operator()(R (C::*member)(A...) const) const {
        return member;
    }
    template <class R>
    constexpr auto operator()(R (*function)(A...)) const {
        return function;
    }
};
template <class... A>
inline constexpr Overload<A...> overload{};

template <class T>
class ClassBuilder {
public:
    using Target = T;
    explicit ClassBuilder(Class* cls) : cls_(cls) {}

    // An instance operation bound to a member of T (or of one of its bases).
    template <class C, class R, class... A>
    ClassBuilder& method(SEL sel, R (C::*member)(A...)) {
        static_assert(std::is_base_of_v<C, T>, "the member belongs to another class");
        return addInstance(sel, sizeof...(A), detail::memberImp<T, R, A...>(member));
    }
    template <class C, class R, class... A>
    ClassBuilder& method(SEL sel, R (C::*member)(A...) const) {
        static_assert(std::is_base_of_v<C, T>, "the member belongs to another class");
        return addInstance(sel, sizeof...(A), detail::memberImp<T, R, A...>(member));
    }
    // An instance operation implemented by a function that takes the receiver
    // first: an adapter where the member's parameters have no object form.
    template <class Receiver, class R, class... A>
    ClassBuilder& method(SEL sel, R (*function)(Receiver*, A...)) {
        static_assert(std::is_base_of_v<std::remove_const_t<Receiver>, T>, "the receiver must be the class's instances");
        return addInstance(sel, sizeof...(A), detail::receiverFirstImp(function));
    }
    // A class operation: a static member, which does not need the receiving
    // class, or a member of the metaclass, called on the receiving class object.
    template <class R, class... A>
    ClassBuilder& classMethod(SEL sel, R (*function)(A...)) {
        return addClass(sel, sizeof...(A), detail::functionImp<R, A...>(function));
    }
    template <class C, class R, class... A>
    ClassBuilder& classMethod(SEL sel, R (C::*member)(A...)) {
        static_assert(std::is_base_of_v<C, typename T::Meta>, "the member belongs to no metaclass of the class");
        return addClass(sel, sizeof...(A), detail::memberImp<typename T::Meta, R, A...>(member));
    }
    template <class C, class R, class... A>
    ClassBuilder& classMethod(SEL sel, R (C::*member)(A...) const) {
        static_assert(std::is_base_of_v<C, typename T::Meta>, "the member belongs to no metaclass of the class");
        return addClass(sel, sizeof...(A), detail::memberImp<typename T::Meta, R, A...>(member));
    }
    // A member named like its selector (`name` with no parameters, `name:`
    // with one): static members and members of the metaclass become class
    // operations, the others instance operations. NS_METHODS calls this.
    template <class M>
    ClassBuilder& member(std::string_view name, M member) {
        using Traits = detail::MemberTraits<M>;
        static_assert(Traits::arity <= 1, "a member of several parameters needs its selector spelled out");
        SEL sel = selectorForMemberName(name, Traits::arity);
        if constexpr (Traits::isFunction || !std::is_base_of_v<typename Traits::Owner, T>)
            return classMethod(sel, member);
        else
            return method(sel, member);
    }
    // A key-value coding key read through a typed member and, with a setter,
    // written through one. The getter is also the method `key`, the setter the
    // method `setKey:`.
    template <class G>
    ClassBuilder& property(std::string_view key, G getter) {
        static_assert(detail::MemberTraits<G>::arity == 0, "a getter takes no parameters");
        method(SEL(key), getter);
        cls_->addProperty(std::string(key), Property{makeGetter(getter), {}});
        return *this;
    }
    template <class G, class S>
    ClassBuilder& property(std::string_view key, G getter, S setter) {
        static_assert(detail::MemberTraits<G>::arity == 0, "a getter takes no parameters");
        static_assert(detail::MemberTraits<S>::arity == 1, "a setter takes one parameter");
        method(SEL(key), getter);
        method(setterSelectorForKey(key), setter);
        cls_->addProperty(std::string(key), Property{makeGetter(getter), makeSetter(setter)});
        return *this;
    }
    // T's own C++ override of a message the layers send through the table
    // (Dispatch.h), entered so that a send calls the virtual. A member T
    // inherits from its runtime superclass is that class's entry, not T's.
    template <class M, class C, class R, class... A>
    ClassBuilder& dispatched(const M& message, R (C::*member)(A...)) {
        return enterDispatched<C, R, A...>(message, member);
    }
    template <class M, class C, class R, class... A>
    ClassBuilder& dispatched(const M& message, R (C::*member)(A...) const) {
        return enterDispatched<C, R, A...>(message, member);
    }
    ClassBuilder& version(int v) {
        cls_->version_ = v;
        return *this;
    }
    ClassBuilder& initialize(void (*function)()) {
        cls_->initialize_ = function;
        return *this;
    }

private:
    template <class C, class R, class... A, class M, class Member>
    ClassBuilder& enterDispatched(const M& message, Member member) {
        static_assert(std::is_base_of_v<C, T>, "the member belongs to another class");
        if constexpr (!std::is_base_of_v<C, typename T::super>) {
            SEL sel = message.selector();
            detail::checkSelectorArity(cls_, sel, sizeof...(A));
            cls_->instanceMethods_[sel] =
                Method{sel, static_cast<int>(sizeof...(A)), detail::memberImp<T, R, A...>(member), true};
        }
        return *this;
    }
    ClassBuilder& addInstance(SEL sel, std::size_t arity, MethodImp imp) {
        detail::checkSelectorArity(cls_, sel, arity);
        cls_->instanceMethods_[sel] = Method{sel, static_cast<int>(arity), std::move(imp)};
        return *this;
    }
    ClassBuilder& addClass(SEL sel, std::size_t arity, MethodImp imp) {
        detail::checkSelectorArity(cls_, sel, arity);
        cls_->classMethods_[sel] = Method{sel, static_cast<int>(arity), std::move(imp)};
        return *this;
    }
    template <class G>
    static InlineFunction<Ref<Object>(Object*)> makeGetter(G getter) {
        return [getter](Object* self) { return toObject((static_cast<T*>(self)->*getter)()); };
    }
    template <class S>
    static InlineFunction<void(Object*, Object*)> makeSetter(S setter) {
        return [setter](Object* self, Object* value) {
            detail::TypedCall<void, typename SetterArgument<S>::type>::call(
                [self, setter](auto&& v) { (static_cast<T*>(self)->*setter)(std::forward<decltype(v)>(v)); },
                &value);
        };
    }
    template <class S>
    struct SetterArgument;
    template <class C, class R, class V>
    struct SetterArgument<R (C::*)(V)> {
        using type = V;
    };

    Class* cls_;
};

namespace detail {
template <class B>
using BuilderTarget = typename std::remove_reference_t<B>::Target;
} // namespace detail

template <class T>
Class* makeClassObject(const char* name) {
    if constexpr (!std::is_same_v<T, Object>)
        static_assert(std::is_base_of_v<typename T::super::Meta, typename T::Meta>,
                      "a class's Meta must derive from its superclass's Meta");
    auto* cls = new typename T::Meta(); // its one retain keeps it for the whole process
    cls->name_ = name;
    if constexpr (!std::is_same_v<T, Object>) cls->superclass_ = T::super::classObject();
    if constexpr (ObjectAccess::canCreate<T> && !std::is_abstract_v<T>)
        cls->factory_ = [] { return Ref<Object>::adopt(ObjectAccess::create<T>()); };
    ClassBuilder<T> builder(cls);
    if constexpr (requires { T::describeClass(builder); }) T::describeClass(builder);
    // Overrides of the messages the layers send through the table enter it by
    // themselves (Dispatch.h), after what the class describes.
    if constexpr (requires { T::enterDispatchedOverrides(builder); }) T::enterDispatchedOverrides(builder);
    return cls;
}

} // namespace ns

// Defines the class object of a class declared with NS_OBJECT; the class is
// known to the runtime by `Name_` (for platform classes the platform's name).
// This is the class's one registration: its module registers every class it
// defines when it loads (superclasses first, then by name), so no list can
// leave one out.
#define NS_DEFINE_CLASS_NAMED(Self_, Name_)                                                              \
    NS_DEFINE_CLASS_OBJECT_(Self_, Name_)                                                                \
    [[gnu::init_priority(NS_CLASS_DEFINITION_PRIORITY_)]] static ::ns::detail::ClassDefinition           \
        NS_CONCAT_(nsClassDefinition_, __COUNTER__){&::ns::detail::moduleAnchor, &Self_::classObject};      \
    [[maybe_unused]] static const bool NS_CONCAT_(nsModuleRegistered_, __COUNTER__) =                       \
        (::ns::detail::registerModuleClasses(&::ns::detail::moduleAnchor), true);
#define NS_DEFINE_CLASS(Self_) NS_DEFINE_CLASS_NAMED(Self_, #Self_)

// Defines a class that exists for the runtime (by name, in enumerations) only
// once code registers it with ns::registerClass<T>(): for tests of what
// happens with and without a class.
#define NS_DEFINE_CLASS_UNLISTED(Self_) NS_DEFINE_CLASS_OBJECT_(Self_, #Self_)

#define NS_DEFINE_CLASS_OBJECT_(Self_, Name_)                                                            \
    ::ns::Class* Self_::classObject() {                                                                  \
        static ::ns::Class* cls = ::ns::makeClassObject<Self_>(Name_);                                   \
        return cls;                                                                                      \
    }                                                                                                    \
    ::ns::Class* Self_::isa() const { return classObject(); }
// Before every ordinary static initialiser of the module (those have no
// priority and run after all that have one), so the module's list is whole
// when its first ordinary initialiser registers it.
#define NS_CLASS_DEFINITION_PRIORITY_ 200
#define NS_CONCAT_(a_, b_) NS_CONCAT2_(a_, b_)
#define NS_CONCAT2_(a_, b_) a_##b_

// Binds members named like their selectors in one line each way:
//   NS_METHODS(b, reloadIfChanged, addTrack, libraryFileTypes, Meta::displayName);
// enters `reloadIfChanged`, `addTrack:`, the class operation `libraryFileTypes`
// (a static member) and the class operation `displayName` (a metaclass member).
#define NS_METHODS(builder_, ...) (builder_) NS_FOR_EACH(NS_METHOD_ENTRY_, builder_, __VA_ARGS__)
#define NS_METHOD_ENTRY_(builder_, member_)                                                              \
    .member(#member_, &::ns::detail::BuilderTarget<decltype(builder_)>::member_)

// Enters, further along a class's own table, key-value properties whose key is
// the getter's name: `(title, setTitle)` reads and writes, `(image)` only reads.
//   NS_METHODS(b, reloadData) NS_PROPERTIES((title, setTitle), (tag, setTag), (image));
// binds `title`/`setTitle:` to Self::title/Self::setTitle, and so on.
#define NS_PROPERTIES(...) NS_FOR_EACH(NS_PROPERTY_ENTRY_, _, __VA_ARGS__)
#define NS_PROPERTY_ENTRY_(context_, accessors_) NS_PROPERTY_ROW_ accessors_
#define NS_PROPERTY_ROW_(getter_, ...) .property(#getter_, &Self::getter_ __VA_OPT__(, &Self::__VA_ARGS__))

// Binds, further along a class's own table, members of `Self` named like their
// selectors, as NS_METHODS does (`name`, or `name:` for a member of one
// parameter; static members as class operations):
//   .method("setTitle:ofColumn:", ...) NS_MEMBERS(reloadData, setPath)
#define NS_MEMBERS(...) NS_FOR_EACH(NS_MEMBER_ROW_, _, __VA_ARGS__)
#define NS_MEMBER_ROW_(context_, member_) .member(#member_, &Self::member_)

