/*
 * Implements what every object inherits: weak links, messaging by selector, key-value coding and
 * associated storage. Messages go from performSelector through invokeMethod to the class's method
 * table and, failing that, to the forwarding target; keys take a similar path, with the property
 * table first. What finds no taker ends in a hook that raises unless a subclass overrides it. Weak
 * links and associations share a side table that is made only when one of them is first needed.
 */
#include "foundation/runtime/Object.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Weak.h"

#include <cassert>
#include <utility>

namespace ns {

Class* Object::classObject() {
    static Class* cls = makeClassObject<Object>("NSObject");
    return cls;
}

Object::~Object() {
    // Retains taken while the object was destroyed must be given back by then:
    // a link that outlives the destruction would point at freed memory.
    assert((refCount_ <= 1 || refCount_ == destroyingCount) && "an object retained during its destruction outlives it");
    // release() has already revoked the links before the destructors ran. This second call catches
    // a link first requested during destruction.
    if (side_) revokeWeakLinks();
}

WeakLink* Object::weakLink() const {
    SideTable& side = sideTable();
    // The link is made once and then shared; the side table keeps one reference to it, given back
    // in revokeWeakLinks.
    if (!side.weakLink) side.weakLink = new WeakLink(const_cast<Object*>(this));
    return side.weakLink;
}

Object::SideTable& Object::sideTable() const {
    if (!side_) side_ = std::make_unique<SideTable>();
    return *side_;
}

void Object::revokeWeakLinks() const noexcept {
    if (!side_ || !side_->weakLink) return;
    // The link may outlive this object through its other holders, so its pointer is cleared before
    // the table's reference goes.
    side_->weakLink->object_ = nullptr;
    // The exchange empties the field first, so a repeated call returns early instead of releasing
    // twice.
    std::exchange(side_->weakLink, nullptr)->release();
}

Class* Object::isa() const { return classObject(); }

const std::string& Object::className() const { return isa()->name(); }

bool Object::isKindOfClass(const Class* cls) const { return cls && isa()->isSubclassOfClass(cls); }

bool Object::isMemberOfClass(const Class* cls) const { return isa() == cls; }

std::string Object::description() const { return format("<%s: %p>", className(), static_cast<const void*>(this)); }

Ref<Object> Object::copy() const {
    raise(NSInvalidArgumentException, "-[%@ copyWithZone:]: unrecognized selector sent to instance %p", className(),
          static_cast<const void*>(this));
}

Ref<Object> Object::mutableCopy() const {
    raise(NSInvalidArgumentException, "-[%@ mutableCopyWithZone:]: unrecognized selector sent to instance %p",
          className(), static_cast<const void*>(this));
}

void Object::encodeWithCoder(Coder*) const {
    raise(NSInvalidArgumentException, "*** -[%@ encodeWithCoder:]: %@ does not support archiving", className(),
          className());
}

Ref<Object> Object::initWithCoder(Coder*) {
    raise(NSInvalidArgumentException, "*** -[%@ initWithCoder:]: %@ does not support archiving", className(), className());
}

Ref<Object> Object::awakeAfterUsingCoder(Coder*) { return this; }

const Method* Object::lookupMethod(SEL sel) const { return isa()->instanceMethodForSelector(sel); }

bool Object::respondsToSelector(SEL sel) const {
    // A method in the class's own table wins; otherwise the target is asked the same question and
    // may pass it on to a target of its own.
    if (lookupMethod(sel)) return true;
    const Object* target = forwardingTarget();
    return target && target->respondsToSelector(sel);
}

// The boolean tells "no such method" apart from a method that answered null, which `result` alone
// could not.
bool Object::invokeMethod(SEL sel, Object* const* args, int count, Ref<Object>& result) {
    const Method* method = lookupMethod(sel);
    if (!method) {
        Object* target = forwardingTarget();
        // The method found there runs with the target as its receiver, not this object.
        return target && target->invokeMethod(sel, args, count, result);
    }
    // A wrong argument count raises here and is not forwarded, because `imp` reads `args` by its
    // own arity.
    if (method->arity != count)
        raise(NSInvalidArgumentException, "-[%@ %@]: called with %d arguments", className(), sel.name(), count);
    result = method->imp(this, args);
    return true;
}

Ref<Object> Object::performSelector(SEL sel) {
    Ref<Object> result;
    if (!invokeMethod(sel, nullptr, 0, result)) doesNotRecognizeSelector(sel);
    return result;
}

Ref<Object> Object::performSelector(SEL sel, Object* arg) {
    Object* args[] = {arg};
    Ref<Object> result;
    if (!invokeMethod(sel, args, 1, result)) doesNotRecognizeSelector(sel);
    return result;
}

Ref<Object> Object::performSelector(SEL sel, Object* arg1, Object* arg2) {
    Object* args[] = {arg1, arg2};
    Ref<Object> result;
    if (!invokeMethod(sel, args, 2, result)) doesNotRecognizeSelector(sel);
    return result;
}

void Object::doesNotRecognizeSelector(SEL sel) const {
    // A class object is itself a receiver; its message starts with "+" and names it by its
    // description.
    bool isClass = dynamic_cast<const Class*>(this) != nullptr;
    raise(NSInvalidArgumentException, "%s[%@ %@]: unrecognized selector sent to %s %p", isClass ? "+" : "-",
          isClass ? description() : className(), sel.name(), isClass ? "class" : "instance",
          static_cast<const void*>(this));
}

namespace {

// The selector `prefix` + Key + `suffix` if anything has made it; a key path
// typed by a user must not add names to the selector table.
SEL existingAccessor(std::string_view prefix, std::string_view key, std::string_view suffix) {
    std::string name;
    name.reserve(prefix.size() + key.size() + suffix.size());
    name += prefix;
    name += key;
    name += suffix;
    // The key's first letter follows the prefix: "set", "title" and ":" give "setTitle:". An empty
    // key leaves the suffix or the terminator here, hence the check below.
    char& first = name[prefix.size()];
    if (!key.empty() && first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
    return SEL::existing(name);
}

} // namespace

Ref<Object> Object::valueForKey(std::string_view key) {
    if (key == "self") return this;
    SEL getter;
    // `getter` is filled by the lookup for use when no property is found; it may stay null.
    if (const Property* property = isa()->propertyForKey(key, &getter)) return property->getter(this);
    // A method of the right name that takes arguments is passed over, since `imp` is called
    // without any.
    if (!getter.isNull())
        if (const Method* method = lookupMethod(getter); method && method->arity == 0) return method->imp(this, nullptr);
    // Lets the key "enabled" reach a method named "isEnabled".
    if (const SEL isGetter = existingAccessor("is", key, ""); !isGetter.isNull())
        if (const Method* method = lookupMethod(isGetter); method && method->arity == 0)
            return method->imp(this, nullptr);
    if (Object* target = forwardingTarget()) return target->valueForKey(key);
    return valueForUndefinedKey(key);
}

void Object::setValueForKey(Object* value, std::string_view key) {
    // A property without a setter does not end the search: a "setKey:" method or the forwarding
    // target may still take the value.
    if (const Property* property = isa()->propertyForKey(key); property && property->setter) {
        property->setter(this, value);
        return;
    }
    if (SEL setter = existingAccessor("set", key, ":"); !setter.isNull()) {
        const Method* method = lookupMethod(setter);
        if (method && method->arity == 1) {
            Object* args[] = {value};
            method->imp(this, args);
            return;
        }
    }
    if (Object* target = forwardingTarget()) {
        target->setValueForKey(value, key);
        return;
    }
    setValueForUndefinedKey(value, key);
}

Ref<Object> Object::valueForKeyPath(std::string_view keyPath) {
    auto dot = keyPath.find('.');
    if (dot == std::string_view::npos) return valueForKey(keyPath);
    // For "a.b.c" this reads "a" and leaves "b.c" to the object found, which may override the
    // lookup. `head` keeps that object alive meanwhile.
    Ref<Object> head = valueForKey(keyPath.substr(0, dot));
    // A null link along the path makes the whole answer null and does not raise.
    return head ? head->valueForKeyPath(keyPath.substr(dot + 1)) : nullptr;
}

void Object::setValueForKeyPath(Object* value, std::string_view keyPath) {
    auto dot = keyPath.find('.');
    if (dot == std::string_view::npos) return setValueForKey(value, keyPath);
    Ref<Object> head = valueForKey(keyPath.substr(0, dot));
    // With a null link on the way the value is dropped silently, matching the null that
    // valueForKeyPath answers.
    if (head) head->setValueForKeyPath(value, keyPath.substr(dot + 1));
}

Ref<Object> Object::valueForUndefinedKey(std::string_view key) {
    raise(NSUnknownKeyException, "[<%@ %p> valueForUndefinedKey:]: this class is not key value coding-compliant for the key %@.",
          className(), static_cast<const void*>(this), key);
}

void Object::setValueForUndefinedKey(Object*, std::string_view key) {
    raise(NSUnknownKeyException, "[<%@ %p> setValue:forUndefinedKey:]: this class is not key value coding-compliant for the key %@.",
          className(), static_cast<const void*>(this), key);
}

Object::Slot& Object::associationSlot(const void* key) {
    // Indexing adds an empty slot for a new key; associated() then fills it with a default-made
    // value.
    return sideTable().associations[key];
}

const Object::Slot* Object::findAssociationSlot(const void* key) const {
    // Looking up or removing must not create the side table, so objects without associations stay
    // small.
    if (!side_) return nullptr;
    auto it = side_->associations.find(key);
    return it == side_->associations.end() ? nullptr : &it->second;
}

void Object::removeAssociationSlot(const void* key) {
    if (side_) side_->associations.erase(key);
}

} // namespace ns
