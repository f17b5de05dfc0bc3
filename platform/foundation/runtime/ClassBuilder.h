#pragma once
// Fills a class object when it is first made: its methods by selector, its
// key-value coding properties, its version and its initializer. A class
// declares `static void describeClass(ns::ClassBuilder<Self>&)` and binds each
// selector to the typed member that implements it, so the two cannot diverge:
// the selector's colons must match the member's parameter count.
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Exception.h"

#include <type_traits>
#include <typeinfo>
#include <utility>

namespace ns {

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(Class* cls) : cls_(cls) {}

    template <class R, class... A>
    ClassBuilder& method(SEL sel, R (T::*member)(A...)) {
        return addMethod<R, A...>(sel, [member](Object* self, Object* const* args) {
            return callMember<R, A...>(static_cast<T*>(self), member, args, std::index_sequence_for<A...>{});
        });
    }
    template <class R, class... A>
    ClassBuilder& method(SEL sel, R (T::*member)(A...) const) {
        return addMethod<R, A...>(sel, [member](Object* self, Object* const* args) {
            return callMember<R, A...>(static_cast<const T*>(self), member, args, std::index_sequence_for<A...>{});
        });
    }
    // A class operation, called with the class object's selector table.
    template <class R, class... A>
    ClassBuilder& classMethod(SEL sel, R (*function)(A...)) {
        checkArity(sel, sizeof...(A));
        cls_->classMethods_[sel] = Method{sel, static_cast<int>(sizeof...(A)),
                                          [function](Object*, Object* const* args) {
                                              return callFunction<R, A...>(function, args,
                                                                           std::index_sequence_for<A...>{});
                                          }};
        return *this;
    }
    // A key-value coding key read (and written, with a setter) through typed members.
    template <class G>
    ClassBuilder& property(std::string key, G getter) {
        cls_->properties_[std::move(key)] = Property{makeGetter(getter), {}};
        return *this;
    }
    template <class G, class S>
    ClassBuilder& property(std::string key, G getter, S setter) {
        cls_->properties_[std::move(key)] = Property{makeGetter(getter), makeSetter(setter)};
        return *this;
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
    template <class R, class... A, class F>
    ClassBuilder& addMethod(SEL sel, F&& imp) {
        checkArity(sel, sizeof...(A));
        cls_->instanceMethods_[sel] = Method{sel, static_cast<int>(sizeof...(A)), std::forward<F>(imp)};
        return *this;
    }
    void checkArity(SEL sel, std::size_t count) const {
        if (sel.arity() != static_cast<int>(count))
            throw Exception("NSInternalInconsistencyException",
                            cls_->name() + ": selector " + sel.name() + " does not match its member's " +
                                std::to_string(count) + " parameters");
    }
    template <class R, class... A, class Self, class M, std::size_t... I>
    static Ref<Object> callMember(Self* self, M member, Object* const* args, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            (self->*member)(fromObject<std::decay_t<A>>(args[I])...);
            return nullptr;
        } else {
            return toObject((self->*member)(fromObject<std::decay_t<A>>(args[I])...));
        }
    }
    template <class R, class... A, std::size_t... I>
    static Ref<Object> callFunction(R (*function)(A...), Object* const* args, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            function(fromObject<std::decay_t<A>>(args[I])...);
            return nullptr;
        } else {
            return toObject(function(fromObject<std::decay_t<A>>(args[I])...));
        }
    }
    template <class G>
    static std::function<Ref<Object>(Object*)> makeGetter(G getter) {
        return [getter](Object* self) { return toObject((static_cast<T*>(self)->*getter)()); };
    }
    template <class V>
    static std::function<void(Object*, Object*)> makeSetter(void (T::*setter)(V)) {
        return [setter](Object* self, Object* value) {
            (static_cast<T*>(self)->*setter)(fromObject<std::decay_t<V>>(value));
        };
    }

    Class* cls_;
};

template <class T>
Class* makeClassObject(const char* name) {
    auto* cls = new typename T::Meta();
    cls->retain(); // class objects live for the whole process
    cls->name_ = name;
    if constexpr (!std::is_same_v<T, Object>) cls->superclass_ = T::super::classObject();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        cls->factory_ = [] { return Ref<Object>(new T()); };
    if constexpr (requires(ClassBuilder<T>& b) { T::describeClass(b); }) {
        ClassBuilder<T> builder(cls);
        T::describeClass(builder);
    }
    return cls;
}

} // namespace ns

// Defines the class object of a class declared with NS_OBJECT; the class is
// known to the runtime by `Name_` (for platform classes the platform's name).
#define NS_DEFINE_CLASS_NAMED(Self_, Name_)                                                              \
    ::ns::Class* Self_::classObject() {                                                                  \
        static ::ns::Class* cls = ::ns::makeClassObject<Self_>(Name_);                                   \
        return cls;                                                                                      \
    }                                                                                                    \
    ::ns::Class* Self_::isa() const { return classObject(); }
#define NS_DEFINE_CLASS(Self_) NS_DEFINE_CLASS_NAMED(Self_, #Self_)
