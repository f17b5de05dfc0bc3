#pragma once
// Ordered collections. Sorting is stable; nil cannot be stored (use ns::Null).
#include "foundation/runtime/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace ns {

enum class ComparisonResult;

class NS_EXPORT Array : public Object {
    NS_OBJECT(Array, Object)

    using Storage = std::vector<Ref<Object>>;
    using Comparator = std::function<ComparisonResult(Object*, Object*)>;

    template <class T>
    static Ref<Array> with(const std::vector<Ref<T>>& items) {
        return make<Array>(Storage(items.begin(), items.end()));
    }
    // An array of string objects: type lists and the like.
    static Ref<Array> withStrings(const std::vector<std::string>& strings);

    std::size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // Raises NSRangeException beyond the end.
    Object* objectAtIndex(std::size_t index) const;
    Object* firstObject() const { return items_.empty() ? nullptr : items_.front().get(); }
    Object* lastObject() const { return items_.empty() ? nullptr : items_.back().get(); }
    bool containsObject(const Object* object) const { return indexOfObject(object) != notFoundIndex(); }
    // Both answer NotFound when absent: equality, then identity.
    std::size_t indexOfObject(const Object* object) const;
    std::size_t indexOfObjectIdenticalTo(const Object* object) const;
    Ref<Array> sortedArrayUsingComparator(const Comparator& comparator) const;
    std::string componentsJoinedByString(std::string_view separator) const;
    const Storage& items() const { return items_; }
    Storage::const_iterator begin() const { return items_.begin(); }
    Storage::const_iterator end() const { return items_.end(); }

    bool isEqual(const Object* other) const override;
    std::size_t hash() const override { return items_.size(); }
    std::string description() const override;
    Ref<Object> copy() const override;
    Ref<Object> mutableCopy() const override;

    // Key-value coding maps a key over the elements (nil becomes ns::Null);
    // key paths understand the operators @count, @sum, @avg, @min and @max.
    Ref<Object> valueForKey(std::string_view key) override;
    void setValueForKey(Object* value, std::string_view key) override;
    Ref<Object> valueForKeyPath(std::string_view keyPath) override;

protected:
    Array() = default;
    explicit Array(Storage items);
    static std::size_t notFoundIndex();
    Storage items_;
};

// The texts of an array's string elements (others are left out); none for nil.
NS_EXPORT std::vector<std::string> stringsOf(const Array* array);

class NS_EXPORT MutableArray : public Array {
    NS_OBJECT(MutableArray, Array)

    // Adding nil raises NSInvalidArgumentException.
    void addObject(Object* object);
    void insertObject(Object* object, std::size_t index);
    void replaceObjectAtIndex(std::size_t index, Object* object);
    void removeObjectAtIndex(std::size_t index);
    void removeObject(const Object* object);
    void removeObjectIdenticalTo(const Object* object);
    void removeLastObject();
    void removeAllObjects() { items_.clear(); }
    void addObjectsFromArray(const Array* other);
    void setArray(const Array* other);
    void exchangeObjectAtIndex(std::size_t a, std::size_t b);
    void sortUsingComparator(const Comparator& comparator);
    Storage& storage() { return items_; }
    Ref<Object> copy() const override { return make<Array>(items_); }

protected:
    MutableArray() = default;
    explicit MutableArray(Storage items) : Array(std::move(items)) {}
};

} // namespace ns
