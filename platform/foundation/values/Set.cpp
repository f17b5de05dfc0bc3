/*
 * Keeps a set as a vector of items plus an index from each object to its position in that vector.
 * Lookups go through the index, walks through the vector, and insert and erase must keep the two
 * in step.
 */
#include "foundation/values/Set.h"

#include "foundation/values/Array.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/CollectionEquality.h"
#include "foundation/runtime/Description.h"
#include "foundation/runtime/Exception.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Set, "NSSet")
NS_DEFINE_CLASS_NAMED(MutableSet, "NSMutableSet")

Object* Set::member(const Object* object) const {
    if (!object) return nullptr;
    auto it = index_.find(object);
    return it == index_.end() ? nullptr : items_[it->second].get();
}

Ref<Array> Set::allObjects() const { return make<Array>(items_); }

bool Set::isEqual(const Object* other) const {
    if (other == this) return true;
    auto* s = ns::dynamicCast<const Set>(other);
    if (!s || s->count() != count()) return false;
    return compareCollectionsOnce(this, s, [&] {
        // One direction is enough, because the counts match and insert refuses duplicates.
        for (const auto& item : items_)
            if (!s->containsObject(item.get())) return false;
        return true;
    });
}

std::string Set::description() const { return describeIndented(this, 0); }

// Returns this same object, since an immutable set can be shared. MutableSet overrides it to build
// a separate Set.
Ref<Object> Set::copy() const { return const_cast<Set*>(this); }

Ref<Object> Set::mutableCopy() const {
    auto copy = make<MutableSet>();
    for (const auto& item : items_) copy->addObject(item.get());
    return copy;
}

void Set::insert(Object* object) {
    if (!object) raise(NSInvalidArgumentException, "*** -[NSMutableSet addObject:]: object cannot be nil");
    // An object already present stays; the new one does not replace it.
    if (containsObject(object)) return;
    items_.emplace_back(object);
    index_.emplace(object, items_.size() - 1);
}

void Set::erase(const Object* object) {
    auto it = object ? index_.find(object) : index_.end();
    if (it == index_.end()) return;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(it->second));
    index_.clear();
    // Items after the removed one move down a place, so the index is refilled: erasing B from A,
    // B, C takes C from 2 to 1. Removal therefore costs time linear in the size of the set.
    for (std::size_t i = 0; i < items_.size(); ++i) index_.emplace(items_[i].get(), i);
}

void MutableSet::addObject(Object* object) { insert(object); }

Ref<Object> MutableSet::copy() const { return make<Set>(items_); }

} // namespace ns
