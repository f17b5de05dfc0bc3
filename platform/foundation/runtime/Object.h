#pragma once
// The root of every class of the system: an intrusive reference count, the
// class link through which the runtime answers by name, equality distinct from
// identity, dynamic messaging through the class's method table, key-value
// coding through its property table, and associated storage for groups
// (categories) that add state to objects of another library.
#include "foundation/runtime/Export.h"
#include "foundation/runtime/Ref.h"
#include "foundation/runtime/Selector.h"

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace ns {

class Class;
class Coder;
class Object;
struct Method;

// A key under which a group keeps its own state on objects it does not define.
// Declare one as a static object; its address is the key.
template <class T>
struct AssociationKey {};

class WeakLink;

// Declares the runtime side of a class inside its body: the class object, the
// typed link to it, the superclass alias `super`, and access for ns::make and
// the class's factory to constructors kept protected. Leaves access public.
// Pair it with NS_DEFINE_CLASS in the class's source file, which also defines
// isa(): an out-of-line virtual gives the class one vtable and one type
// information, in its own module, instead of a copy in every module using it.
#define NS_OBJECT(Self_, Super_)                                                                    \
public:                                                                                             \
    using Self = Self_;                                                                             \
    using super = Super_;                                                                           \
    static ::ns::Class* classObject();                                                              \
    ::ns::Class* isa() const override;                                                              \
    friend struct ::ns::ObjectAccess;

// Declares inside a class body its side of archiving: it writes its own state
// in encodeWithCoder and reads it back in initWithCoder (Object's
// "Archiving" members below). NS_CODING_SUPPORTED also answers supportsCoding,
// for the first class of a line that archives.
#define NS_CODING_OVERRIDES                                                                         \
    void encodeWithCoder(::ns::Coder* coder) const override;                                        \
    ::ns::Ref<::ns::Object> initWithCoder(::ns::Coder* coder) override;
#define NS_CODING_SUPPORTED                                                                         \
    bool supportsCoding() const override { return true; }                                           \
    NS_CODING_OVERRIDES

class NS_EXPORT Object {
public:
    // The inline virtuals below are exported (inline functions are hidden by
    // default) so that each has one address in every module: the compiler
    // calls them without an indirect call when a vtable holds that address.
    // The class-side type of Object: class operations that subclasses override
    // live on a `Meta` struct deriving from the superclass's `Meta`.
    using Meta = Class;
    using Self = Object;

    // Objects are made by ns::make and copied by copy(): a class whose copy
    // starts from another's state says so in a constructor of its own.
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // A new object starts with one retain, which ns::make adopts. Once the
    // last release starts its destruction the object cannot be revived:
    // retains and releases made while it is destroyed (a destructor that
    // posts a notification naming it) balance out without destroying it again.
    void retain() const noexcept {
        assert(refCount_ != 0 && "retain of an object whose count reached zero");
        ++refCount_;
    }
    void release() const noexcept {
        if (--refCount_ != 0) return;
        refCount_ = destroyingCount;
        if (side_) revokeWeakLinks();
        delete this;
    }
    std::uint32_t retainCount() const noexcept { return refCount_; }
    bool isBeingDestroyed() const noexcept { return refCount_ >= destroyingCount; }
    // The control block shared with weak links (see Weak.h), made on first request.
    WeakLink* weakLink() const;

    static Class* classObject();
    virtual Class* isa() const;
    const std::string& className() const;
    bool isKindOfClass(const Class* cls) const;
    bool isMemberOfClass(const Class* cls) const;

    // Equality, as opposed to identity (pointer ==).
    NS_EXPORT virtual bool isEqual(const Object* other) const { return other == this; }
    NS_EXPORT virtual std::size_t hash() const { return std::hash<const void*>{}(this); }
    virtual std::string description() const;
    // The text of a string object, nullptr for every other object: lets hot
    // paths (dictionary keys) recognise strings without a dynamic cast.
    NS_EXPORT virtual const std::string* textIfString() const noexcept { return nullptr; }
    // Raises NSInvalidArgumentException for classes that do not support copying.
    virtual Ref<Object> copy() const;
    virtual Ref<Object> mutableCopy() const;

    // Archiving. A class that can be archived overrides encodeWithCoder and
    // initWithCoder; archivers make the instance through its class's factory,
    // then call initWithCoder, then awakeAfterUsingCoder, and use the object
    // each answers (so a class can hand back a shared instance instead).
    NS_EXPORT virtual bool supportsCoding() const { return false; }
    virtual void encodeWithCoder(Coder* coder) const;
    virtual Ref<Object> initWithCoder(Coder* coder);
    virtual Ref<Object> awakeAfterUsingCoder(Coder* coder);
    // The class written into archives for this object.
    NS_EXPORT virtual Class* classForCoder() const { return isa(); }

    // Dynamic messaging through the method table of the class.
    bool respondsToSelector(SEL sel) const;
    Ref<Object> performSelector(SEL sel);
    Ref<Object> performSelector(SEL sel, Object* arg);
    Ref<Object> performSelector(SEL sel, Object* arg1, Object* arg2);
    // The object to which selectors and keys that this one does not answer go.
    NS_EXPORT virtual Object* forwardingTarget() const { return nullptr; }
    [[noreturn]] virtual void doesNotRecognizeSelector(SEL sel) const;

    // Key-value coding: keys resolve through the class's property table, then
    // through zero-argument (getter) or one-argument ("setKey:") methods, then
    // through the forwarding target, then the undefined-key hooks.
    virtual Ref<Object> valueForKey(std::string_view key);
    virtual void setValueForKey(Object* value, std::string_view key);
    virtual Ref<Object> valueForKeyPath(std::string_view keyPath);
    virtual void setValueForKeyPath(Object* value, std::string_view keyPath);
    virtual Ref<Object> valueForUndefinedKey(std::string_view key);
    virtual void setValueForUndefinedKey(Object* value, std::string_view key);

    // Associated storage, made on first request and destroyed with the object.
    template <class T>
    T& associated(const AssociationKey<T>& key) {
        Slot& slot = associationSlot(&key);
        if (!slot.value) slot = Slot{std::make_shared<T>()};
        return *static_cast<T*>(slot.value.get());
    }
    template <class T>
    T* findAssociated(const AssociationKey<T>& key) const {
        const Slot* slot = findAssociationSlot(&key);
        return slot ? static_cast<T*>(slot->value.get()) : nullptr;
    }
    template <class T>
    void removeAssociated(const AssociationKey<T>& key) {
        removeAssociationSlot(&key);
    }

protected:
    friend struct ObjectAccess;
    Object() = default;

    // The method that answers `sel` for this receiver: the class's instance
    // method; class objects answer with their class methods.
    virtual const Method* lookupMethod(SEL sel) const;
    // Calls the method registered for `sel` with up to two object arguments.
    // Answers false, without calling, when the selector is not in the table.
    bool invokeMethod(SEL sel, Object* const* args, int count, Ref<Object>& result);

private:
    struct Slot {
        std::shared_ptr<void> value;
    };
    Slot& associationSlot(const void* key);
    const Slot* findAssociationSlot(const void* key) const;
    void removeAssociationSlot(const void* key);

    // The count while destroying: far from zero, so that balanced retains and
    // releases during destruction never reach it again.
    static constexpr std::uint32_t destroyingCount = 0x8000'0000u;
    void revokeWeakLinks() const noexcept;

    mutable std::uint32_t refCount_ = 1;
    // What few objects need, kept aside so that every object stays small:
    // associated storage and the control block of its weak links.
    struct SideTable {
        std::unordered_map<const void*, Slot> associations;
        WeakLink* weakLink = nullptr;
    };
    SideTable& sideTable() const;
    mutable std::unique_ptr<SideTable> side_;
};

// Type tests by the runtime's class pointer: a walk up the superclass chain
// from the object's class, the same answer in every module (the compiler's
// dynamic_cast compares type names, which costs a string comparison across
// shared libraries). A runtime class is one that declares NS_OBJECT itself;
// other types (abstract protocol classes) are tested with dynamic_cast.
template <class T>
concept RuntimeClass = requires {
    typename T::Self;
    T::classObject();
} && std::is_same_v<typename T::Self, std::remove_cv_t<T>>;

template <class T>
bool isa(const Object* object) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Object>)
        return object != nullptr;
    else if constexpr (RuntimeClass<T>)
        return object && object->isKindOfClass(T::classObject());
    else
        return dynamic_cast<const T*>(object) != nullptr;
}

// The typed form of isKindOfClass: nullptr unless `object` is a T.
template <class T>
T* dynamicCast(Object* object) {
    if constexpr (RuntimeClass<T> || std::is_same_v<std::remove_cv_t<T>, Object>)
        return isa<T>(object) ? static_cast<T*>(object) : nullptr;
    else
        return dynamic_cast<T*>(object);
}
template <class T>
const T* dynamicCast(const Object* object) {
    if constexpr (RuntimeClass<T> || std::is_same_v<std::remove_cv_t<T>, Object>)
        return isa<T>(object) ? static_cast<const T*>(object) : nullptr;
    else
        return dynamic_cast<const T*>(object);
}
// The owning form, for results that would otherwise die at the end of the expression.
template <class T, class U>
Ref<T> dynamicCast(const Ref<U>& object) {
    return Ref<T>(dynamicCast<T>(static_cast<Object*>(object.get())));
}

} // namespace ns
