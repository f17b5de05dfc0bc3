#pragma once
// Keyed collections with value equality of keys. Entries keep the order in
// which they were added, so property lists and archives are written in a
// stable order.
#include "foundation/runtime/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ns {

class Array;

struct NS_EXPORT ObjectKeyHash {
    using is_transparent = void;
    std::size_t operator()(const Object* o) const { return o->hash(); }
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct NS_EXPORT ObjectKeyEqual {
    using is_transparent = void;
    bool operator()(const Object* a, const Object* b) const { return a->isEqual(b); }
    bool operator()(const Object* a, std::string_view b) const;
    bool operator()(std::string_view a, const Object* b) const { return (*this)(b, a); }
};

class NS_EXPORT Dictionary : public Object {
    NS_OBJECT(Dictionary, Object)

    using Entry = std::pair<Ref<Object>, Ref<Object>>;
    // For makers whose equal keys are always one object and never mutable (a
    // reader that shares its keys): the entries are taken as they are, and a
    // repeat is found by identity.
    struct KeysSharedByIdentity {};

    std::size_t count() const { return entries_.size(); }
    Object* objectForKey(const Object* key) const;
    Object* objectForKey(std::string_view key) const;
    // In insertion order.
    const std::vector<Entry>& entries() const { return entries_; }
    Ref<Array> allKeys() const;
    Ref<Array> allValues() const;
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    bool isEqual(const Object* other) const override;
    std::size_t hash() const override { return entries_.size(); }
    std::string description() const override;
    Ref<Object> copy() const override;
    Ref<Object> mutableCopy() const override;

    // A dictionary answers its entries by key; keys that start with "@" go to the object's own keys.
    Ref<Object> valueForKey(std::string_view key) override;
    void setValueForKey(Object* value, std::string_view key) override;

protected:
    Dictionary() = default;
    Dictionary(const Dictionary& other);
    // Takes the entries in order; a repeated key keeps its first place and its last value.
    explicit Dictionary(std::vector<Entry> entries);
    Dictionary(std::vector<Entry> entries, KeysSharedByIdentity);
    // Replaces the value of an existing key (keeping its place) or appends.
    void put(Object* value, Object* key);
    void erase(const Object* key);
    void clear();
    void reserveCapacity(std::size_t count);

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t find(const Object* key) const;
    std::size_t find(std::string_view key) const;
    void indexEntry(std::size_t entry, std::size_t hash);
    bool indexDistinctKeys();
    void reindex();

    // A property list holds a million small dictionaries: those of a few
    // entries are searched entry by entry, larger ones through an
    // open-addressing table of entry positions (each slot the position + 1,
    // 0 when empty), so no entry costs an allocation of its own. Slots are
    // one byte wide up to 256 of them, two up to 65536, else four.
    static constexpr std::size_t linearLimit = 8;
    std::vector<Entry> entries_;
    std::vector<std::uint8_t> slots_;
};

class NS_EXPORT MutableDictionary : public Dictionary {
    NS_OBJECT(MutableDictionary, Dictionary)

    // A nil value or key raises NSInvalidArgumentException.
    void setObjectForKey(Object* value, Object* key);
    void setObjectForKey(Object* value, std::string_view key);
    void removeObjectForKey(const Object* key) { erase(key); }
    void removeObjectForKey(std::string_view key);
    void removeAllObjects() { clear(); }
    // Room for `count` entries in all, so that adding up to that many grows nothing.
    void reserve(std::size_t count) { reserveCapacity(count); }
    void addEntriesFromDictionary(const Dictionary* other);
    Ref<Object> copy() const override;

protected:
    MutableDictionary() = default;
    explicit MutableDictionary(std::vector<Entry> entries) : Dictionary(std::move(entries)) {}
    MutableDictionary(std::vector<Entry> entries, KeysSharedByIdentity shared)
        : Dictionary(std::move(entries), shared) {}
};

} // namespace ns
