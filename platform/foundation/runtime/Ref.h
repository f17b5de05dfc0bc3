#pragma once
// Owning link to a reference-counted ns::Object. A link that must not keep
// its object alive (delegates, targets, back links) is an ns::Weak (Weak.h);
// a plain T* is for a link that cannot outlive its object.
#include "foundation/runtime/Export.h"
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace ns {

class Class;
// Runs a class's initializer on its first use (defined with the runtime).
NS_EXPORT void ensureClassInitialized(Class* cls);

// Makes objects whose constructors a class keeps protected: NS_OBJECT makes it
// a friend of the class, and ns::make and the class's factory go through it.
struct NS_EXPORT ObjectAccess {
    template <class T, class... Args>
    static T* create(Args&&... args) {
        return new T(std::forward<Args>(args)...);
    }
    template <class T, class... Args>
    static constexpr bool canCreate = requires(Args&&... args) { new T(std::forward<Args>(args)...); };
};

template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* p) noexcept : p_(p) { retainIfSet(); }
    Ref(const Ref& other) noexcept : p_(other.p_) { retainIfSet(); }
    Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) noexcept : p_(other.get()) {
        retainIfSet();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& other) noexcept : p_(other.detach()) {}
    ~Ref() { releaseIfSet(); }

    Ref& operator=(const Ref& other) noexcept {
        Ref(other).swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        Ref(std::move(other)).swap(*this);
        return *this;
    }
    Ref& operator=(T* p) noexcept {
        Ref(p).swap(*this);
        return *this;
    }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    operator T*() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    // Takes over the one retain that `p` already carries (a new object's).
    static Ref adopt(T* p) noexcept {
        Ref ref;
        ref.p_ = p;
        return ref;
    }
    // Hands the link over without releasing it; the caller now owns one retain.
    T* detach() noexcept { return std::exchange(p_, nullptr); }
    void swap(Ref& other) noexcept { std::swap(p_, other.p_); }

private:
    void retainIfSet() const noexcept {
        if (p_) p_->retain();
    }
    void releaseIfSet() const noexcept {
        if (p_) p_->release();
    }
    T* p_ = nullptr;
};

template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) noexcept {
    return a.get() == b.get();
}

// Makes a new object; it starts with one retain, owned by the returned link.
template <class T, class... Args>
Ref<T> make(Args&&... args) {
    if constexpr (requires { T::classObject(); }) ensureClassInitialized(T::classObject());
    return Ref<T>::adopt(ObjectAccess::create<T>(std::forward<Args>(args)...));
}

} // namespace ns

template <class T>
struct std::hash<ns::Ref<T>> {
    std::size_t operator()(const ns::Ref<T>& r) const noexcept { return std::hash<const void*>{}(r.get()); }
};
