#pragma once
// A copyable callable for method and property tables. Nearly every entry is a
// lambda holding one member or function pointer; kept in place with one
// invoker per signature, an entry costs the compiler a single small function
// where std::function instantiates a handler, a manager and their copies for
// every lambda type (a large share of the code of each class's source file).
// Larger or non-trivial callables are kept on the heap and shared by copies.
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace ns {

template <class Signature>
class InlineFunction;

template <class R, class... A>
class InlineFunction<R(A...)> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {} // NOLINT(google-explicit-constructor): an empty entry, as std::function's

    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, InlineFunction> && std::is_invocable_r_v<R, const std::decay_t<F>&, A...>)
    InlineFunction(F&& f) { // NOLINT(google-explicit-constructor): stands where a std::function stood
        using Stored = std::decay_t<F>;
        if constexpr (fitsInPlace<Stored>()) {
            ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(f));
            invoke_ = [](const InlineFunction& self, A... args) -> R {
                return (*std::launder(reinterpret_cast<const Stored*>(self.storage_)))(std::forward<A>(args)...);
            };
        } else {
            auto held = std::make_shared<Stored>(std::forward<F>(f));
            heap_ = held;
            invoke_ = [](const InlineFunction& self, A... args) -> R {
                return (*static_cast<const Stored*>(self.heap_.get()))(std::forward<A>(args)...);
            };
        }
    }

    // An entry whose invoker reads a trivially copyable payload (a member or
    // function pointer) back with payload(): one function per signature, no
    // wrapper around it.
    using Invoker = R (*)(const InlineFunction&, A...);
    template <class P>
    static InlineFunction withPayload(Invoker invoker, const P& payload) {
        static_assert(fitsInPlace<P>(), "a payload is small and trivially copyable");
        InlineFunction f;
        ::new (static_cast<void*>(f.storage_)) P(payload);
        f.invoke_ = invoker;
        return f;
    }
    template <class P>
    const P& payload() const {
        return *std::launder(reinterpret_cast<const P*>(storage_));
    }

    R operator()(A... args) const { return invoke_(*this, std::forward<A>(args)...); }
    explicit operator bool() const { return invoke_ != nullptr; }

private:
    static constexpr std::size_t capacity = 2 * sizeof(void*) + sizeof(void*);

    template <class F>
    static constexpr bool fitsInPlace() {
        return sizeof(F) <= capacity && alignof(F) <= alignof(std::max_align_t) && std::is_trivially_copyable_v<F> &&
               std::is_trivially_destructible_v<F>;
    }

    Invoker invoke_ = nullptr;
    alignas(std::max_align_t) unsigned char storage_[capacity] = {};
    std::shared_ptr<const void> heap_;
};

} // namespace ns
