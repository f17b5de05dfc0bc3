#pragma once
// Unordered collections of distinct (by equality) objects; enumeration follows insertion order.
#include "foundation/runtime/Object.h"

#include <unordered_map>
#include <vector>

#include "foundation/values/Dictionary.h"

namespace ns {

class Array;

class NS_EXPORT Set : public Object {
    NS_OBJECT(Set, Object)

    std::size_t count() const { return items_.size(); }
    bool containsObject(const Object* object) const { return member(object) != nullptr; }
    // The stored object equal to `object`, or nil.
    Object* member(const Object* object) const;
    Ref<Array> allObjects() const;
    const std::vector<Ref<Object>>& items() const { return items_; }
    std::vector<Ref<Object>>::const_iterator begin() const { return items_.begin(); }
    std::vector<Ref<Object>>::const_iterator end() const { return items_.end(); }

    bool isEqual(const Object* other) const override;
    std::size_t hash() const override { return items_.size(); }
    std::string description() const override;
    Ref<Object> copy() const override;
    Ref<Object> mutableCopy() const override;

protected:
    Set() = default;
    explicit Set(const std::vector<Ref<Object>>& items) {
        for (const auto& item : items) insert(item.get());
    }
    void insert(Object* object);
    void erase(const Object* object);
    std::vector<Ref<Object>> items_;
    std::unordered_map<const Object*, std::size_t, ObjectKeyHash, ObjectKeyEqual> index_;
};

class NS_EXPORT MutableSet : public Set {
    NS_OBJECT(MutableSet, Set)

    void addObject(Object* object);
    void removeObject(const Object* object) { erase(object); }
    void removeAllObjects() {
        items_.clear();
        index_.clear();
    }
    Ref<Object> copy() const override;

protected:
    MutableSet() = default;
};

} // namespace ns
