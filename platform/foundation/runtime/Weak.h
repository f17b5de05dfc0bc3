#pragma once
// A link that does not keep its object alive and reads nil once the object
// has begun to be destroyed: for delegates, data sources, targets, observers
// and back links (a view's superview, an album's database), which must never
// be followed to a freed object.
//
// The object and its weak links share a small control block (WeakLink), made
// when the first weak link to the object is taken. The object clears the
// block's pointer when its destruction starts; the block itself lives until
// the object and every weak link have let it go. A load reads the block and
// answers the pointer the link keeps, with no lookup in a table.
#include "foundation/runtime/Object.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace ns {

class NS_EXPORT WeakLink {
public:
    explicit WeakLink(Object* object) noexcept : object_(object) {}
    WeakLink(const WeakLink&) = delete;
    WeakLink& operator=(const WeakLink&) = delete;

    Object* object() const noexcept { return object_; }
    void retain() noexcept { ++holders_; }
    void release() noexcept {
        if (--holders_ == 0) delete this;
    }

private:
    friend class Object;
    Object* object_;
    // The weak links plus one for the object while it lives.
    std::uint32_t holders_ = 1;
};

template <class T>
class Weak {
public:
    Weak() noexcept = default;
    Weak(std::nullptr_t) noexcept {}
    Weak(T* object) : link_(linkOf(object)), object_(link_ ? object : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Weak(const Ref<U>& object) : Weak(static_cast<T*>(object.get())) {}
    Weak(const Weak& other) noexcept : link_(other.link_), object_(other.object_) {
        if (link_) link_->retain();
    }
    Weak(Weak&& other) noexcept
        : link_(std::exchange(other.link_, nullptr)), object_(std::exchange(other.object_, nullptr)) {}
    ~Weak() {
        if (link_) link_->release();
    }

    Weak& operator=(const Weak& other) noexcept {
        Weak(other).swap(*this);
        return *this;
    }
    Weak& operator=(Weak&& other) noexcept {
        Weak(std::move(other)).swap(*this);
        return *this;
    }
    Weak& operator=(T* object) {
        Weak(object).swap(*this);
        return *this;
    }

    // The object, or nullptr once its destruction has begun. A caller that
    // may release the object's last owner while using it takes strong() instead.
    T* get() const noexcept { return link_ && link_->object() ? object_ : nullptr; }
    Ref<T> strong() const noexcept { return Ref<T>(get()); }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }
    operator T*() const noexcept { return get(); }
    explicit operator bool() const noexcept { return get() != nullptr; }

    void swap(Weak& other) noexcept {
        std::swap(link_, other.link_);
        std::swap(object_, other.object_);
    }

private:
    static WeakLink* linkOf(T* object) {
        if (!object || object->isBeingDestroyed()) return nullptr;
        WeakLink* link = static_cast<const Object*>(object)->weakLink();
        link->retain();
        return link;
    }
    WeakLink* link_ = nullptr;
    // Kept typed beside the link, so that reading needs no conversion (and
    // a class may read a link to a class it only declares).
    T* object_ = nullptr;
};

} // namespace ns
