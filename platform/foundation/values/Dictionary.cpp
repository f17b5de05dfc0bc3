/*
 * Keeps entries in a vector in insertion order and, once there are more than a few, finds them
 * through a separate hash table of positions. Additions go through put, which looks for an equal
 * key first and then replaces the value or appends and indexes the entry. Removal shifts
 * positions, so it rebuilds the table. Lookups accept either an object or plain text, and both
 * follow the same probe sequence. An empty table means that entries are searched one by one, so
 * the table must be either empty or complete.
 */
#include "foundation/values/Dictionary.h"

#include "foundation/values/Array.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/CollectionEquality.h"
#include "foundation/runtime/Description.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"

#include <cstring>

namespace ns {

NS_DEFINE_CLASS_NAMED(Dictionary, "NSDictionary")
NS_DEFINE_CLASS_NAMED(MutableDictionary, "NSMutableDictionary")

namespace {

// The index's slots, read and written at the width their number calls for.
class SlotTable {
public:
    // Three quarters of the slots at most are used, so the largest stored number fits the width:
    // 256 slots hold up to 192 entries, and 192 fits one byte. 512 slots take 1024 bytes.
    static std::size_t bytesFor(std::size_t slots) { return slots * (slots <= 256 ? 1 : slots <= 65536 ? 2 : 4); }
    // The fewest slots (a power of two) that keep at most three quarters in use.
    static std::size_t slotsFor(std::size_t entries) {
        // 12 entries fit 16 slots, as 48 is not more than 48; a 13th gives 52 and doubles the
        // table to 32.
        std::size_t size = 16;
        while (entries * 4 > size * 3) size *= 2;
        return size;
    }

    // Recovers the width from the byte count alone, which works because sizes come from bytesFor:
    // 65536 slots are 131072 bytes at width 2, and the next size is 524288 bytes at width 4. The
    // vector must not be empty, or the mask would wrap around, and must not be reallocated while
    // this view is in use.
    explicit SlotTable(const std::vector<std::uint8_t>& bytes)
        : bytes_(const_cast<std::uint8_t*>(bytes.data())),
          width_(bytes.size() <= 256 ? 1 : bytes.size() <= 131072 ? 2 : 4), mask_(bytes.size() / width_ - 1) {}

    std::size_t mask() const { return mask_; }
    std::size_t operator[](std::size_t i) const {
        if (width_ == 1) return bytes_[i];
        if (width_ == 2) {
            // memcpy reads the wider slot without assuming that the byte storage is aligned for it
            // or holds that type.
            std::uint16_t v;
            std::memcpy(&v, bytes_ + i * 2, 2);
            return v;
        }
        std::uint32_t v;
        std::memcpy(&v, bytes_ + i * 4, 4);
        return v;
    }
    void set(std::size_t i, std::size_t value) {
        if (width_ == 1) {
            bytes_[i] = static_cast<std::uint8_t>(value);
        } else if (width_ == 2) {
            auto v = static_cast<std::uint16_t>(value);
            std::memcpy(bytes_ + i * 2, &v, 2);
        } else {
            auto v = static_cast<std::uint32_t>(value);
            std::memcpy(bytes_ + i * 4, &v, 4);
        }
    }

private:
    std::uint8_t* bytes_;
    std::size_t width_;
    std::size_t mask_;
};

} // namespace

bool ObjectKeyEqual::operator()(const Object* a, std::string_view b) const {
    const std::string* text = a->textIfString();
    return text && *text == b;
}

// The table can be copied as it is because it stores positions, not addresses.
Dictionary::Dictionary(const Dictionary& other) : Object(), entries_(other.entries_), slots_(other.slots_) {}

Dictionary::Dictionary(std::vector<Entry> entries) {
    entries_.reserve(entries.size());
    // Sized for the full input beforehand, so put never has to rebuild it on the way.
    if (entries.size() > linearLimit) slots_.assign(SlotTable::bytesFor(SlotTable::slotsFor(entries.size())), 0);
    for (auto& [key, value] : entries) put(value.get(), key.get());
    // Repeated keys may have left the table larger than the entries need.
    if (entries_.size() < entries.size()) reindex();
}

Dictionary::Dictionary(std::vector<Entry> entries, KeysSharedByIdentity) : entries_(std::move(entries)) {
    if (indexDistinctKeys()) return;
    // A repeat was found, perhaps with the table half filled. Both members are emptied before put
    // adds the entries again, since old slots would point at entries that are no longer there.
    std::vector<Entry> repeated = std::move(entries_);
    entries_.clear();
    slots_.clear();
    for (auto& [key, value] : repeated)
        put(value.get(), key.get());
}

// Indexes the entries if no key occurs twice; a key's equals are the same object.
bool Dictionary::indexDistinctKeys() {
    const std::size_t count = entries_.size();
    if (count <= linearLimit) {
        // With at most 8 entries this is 28 pointer comparisons at worst, and no key is hashed.
        for (std::size_t i = 1; i < count; ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (entries_[i].first.get() == entries_[j].first.get()) return false;
        return true;
    }
    slots_.assign(SlotTable::bytesFor(SlotTable::slotsFor(count)), 0);
    SlotTable slots(slots_);
    for (std::size_t entry = 0; entry < count; ++entry) {
        const Object* key = entries_[entry].first.get();
        // The same object has the same hash, so a repeat must turn up before the first empty slot
        // of its probe.
        std::size_t i = key->hash() & slots.mask();
        for (; slots[i]; i = (i + 1) & slots.mask())
            if (entries_[slots[i] - 1].first.get() == key) return false;
        slots.set(i, entry + 1);
    }
    return true;
}

Object* Dictionary::objectForKey(const Object* key) const {
    if (!key) return nullptr;
    std::size_t at = find(key);
    return at == npos ? nullptr : entries_[at].second.get();
}

Object* Dictionary::objectForKey(std::string_view key) const {
    std::size_t at = find(key);
    return at == npos ? nullptr : entries_[at].second.get();
}

// The key must not be null; callers check that first.
std::size_t Dictionary::find(const Object* key) const {
    // Keys read from one file are mostly the same objects, so identity is tried before equality.
    if (slots_.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const Object* stored = entries_[i].first.get();
            if (stored == key || stored->isEqual(key)) return i;
        }
        return npos;
    }
    SlotTable slots(slots_);
    // Ends because a quarter of the slots or more stay empty. Position + 1 is stored, so 0 can
    // mean empty and a hit is returned as slot - 1.
    for (std::size_t i = key->hash() & slots.mask();; i = (i + 1) & slots.mask()) {
        std::size_t slot = slots[i];
        if (!slot) return npos;
        const Object* stored = entries_[slot - 1].first.get();
        if (stored == key || stored->isEqual(key)) return slot - 1;
    }
}

std::size_t Dictionary::find(std::string_view key) const {
    if (slots_.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (ObjectKeyEqual{}(entries_[i].first.get(), key)) return i;
        return npos;
    }
    SlotTable slots(slots_);
    // Starts from the hash of the text, so a string object's own hash must agree with it for its
    // key to be found here.
    for (std::size_t i = ObjectKeyHash{}(key) & slots.mask();; i = (i + 1) & slots.mask()) {
        std::size_t slot = slots[i];
        if (!slot) return npos;
        if (ObjectKeyEqual{}(entries_[slot - 1].first.get(), key)) return slot - 1;
    }
}

// Keys and values are both listed in entry order, so the same index in allKeys and allValues
// belongs to one entry.
Ref<Array> Dictionary::allKeys() const {
    Array::Storage keys;
    keys.reserve(entries_.size());
    for (const auto& e : entries_) keys.push_back(e.first);
    return make<Array>(std::move(keys));
}

Ref<Array> Dictionary::allValues() const {
    Array::Storage values;
    values.reserve(entries_.size());
    for (const auto& e : entries_) values.push_back(e.second);
    return make<Array>(std::move(values));
}

bool Dictionary::isEqual(const Object* other) const {
    if (other == this) return true;
    auto* d = ns::dynamicCast<const Dictionary>(other);
    // With equal counts and distinct keys, finding each of these keys in the other dictionary is
    // enough; the order of entries does not matter.
    if (!d || d->count() != count()) return false;
    return compareCollectionsOnce(this, d, [&] {
        for (const auto& [key, value] : entries_) {
            Object* theirs = d->objectForKey(key.get());
            if (!theirs || (theirs != value.get() && !value->isEqual(theirs))) return false;
        }
        return true;
    });
}

std::string Dictionary::description() const { return describeIndented(this, 0); }

Ref<Object> Dictionary::copy() const { return const_cast<Dictionary*>(this); }

Ref<Object> Dictionary::mutableCopy() const {
    auto copy = make<MutableDictionary>();
    copy->addEntriesFromDictionary(this);
    return copy;
}

Ref<Object> Dictionary::valueForKey(std::string_view key) {
    // "@count" asks the object itself for "count", while plain "count" looks up an entry of that
    // name.
    if (key.starts_with("@")) return Object::valueForKey(key.substr(1));
    return objectForKey(key);
}

void Dictionary::setValueForKey(Object* value, std::string_view key) {
    auto* mutableSelf = ns::dynamicCast<MutableDictionary>(this);
    if (!mutableSelf) {
        Object::setValueForKey(value, key);
        return;
    }
    // A null value removes the key instead of raising as setObjectForKey does.
    if (value)
        mutableSelf->setObjectForKey(value, key);
    else
        mutableSelf->removeObjectForKey(key);
}

void Dictionary::put(Object* value, Object* key) {
    if (!value) raise(NSInvalidArgumentException, "*** -[NSMutableDictionary setObject:forKey:]: object cannot be nil (key: %@)", key);
    if (!key) raise(NSInvalidArgumentException, "*** -[NSMutableDictionary setObject:forKey:]: key cannot be nil");
    std::size_t at = find(key);
    if (at != npos) {
        // The stored key object stays; only the value changes.
        entries_[at].second = value;
        return;
    }
    // Keys are copied, so a mutable key changed later cannot corrupt the index.
    Ref<Object> storedKey = ns::dynamicCast<MutableString>(key) ? key->copy() : Ref<Object>(key);
    entries_.emplace_back(std::move(storedKey), Ref<Object>(value));
    // The ninth entry is the first to need a table. Its size is then 0, below the 16 bytes
    // required, so reindex enters all nine, the new one included.
    if (slots_.empty() && entries_.size() <= linearLimit) return;
    // At most three quarters of the slots are in use, so probes stay short.
    if (slots_.size() < SlotTable::bytesFor(SlotTable::slotsFor(entries_.size())))
        reindex();
    else
        indexEntry(entries_.size() - 1, entries_.back().first->hash());
}

void Dictionary::erase(const Object* key) {
    if (!key) return;
    std::size_t at = find(key);
    if (at == npos) return;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    // Entries after the erased one have moved down by one, so their stored positions are stale.
    // Each removal therefore costs time in proportion to the count.
    reindex();
}

void Dictionary::reserveCapacity(std::size_t count) {
    entries_.reserve(count);
    std::size_t bytes = SlotTable::bytesFor(SlotTable::slotsFor(count));
    // Never shrinks the table. After reserving for more than 8, even a dictionary with few entries
    // is searched through its table.
    if (count <= linearLimit || slots_.size() >= bytes) return;
    slots_.assign(bytes, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) indexEntry(i, entries_[i].first->hash());
}

void Dictionary::clear() {
    entries_.clear();
    // Leaves no table, so the next additions begin with the entry by entry search.
    slots_.clear();
}

// The entry's key must not be indexed yet and a free slot must exist; the loop checks neither.
void Dictionary::indexEntry(std::size_t entry, std::size_t hash) {
    SlotTable slots(slots_);
    std::size_t i = hash & slots.mask();
    while (slots[i]) i = (i + 1) & slots.mask();
    slots.set(i, entry + 1);
}

void Dictionary::reindex() {
    slots_.clear();
    if (entries_.size() <= linearLimit) {
        slots_.shrink_to_fit();
        return;
    }
    // assign fills the slots with zero, which marks all of them empty before the entries go in.
    slots_.assign(SlotTable::bytesFor(SlotTable::slotsFor(entries_.size())), 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) indexEntry(i, entries_[i].first->hash());
}

void MutableDictionary::setObjectForKey(Object* value, Object* key) { put(value, key); }

void MutableDictionary::setObjectForKey(Object* value, std::string_view key) {
    if (!value) raise(NSInvalidArgumentException, "*** -[NSMutableDictionary setObject:forKey:]: object cannot be nil (key: %@)", key);
    Object* existing = objectForKey(key);
    if (existing) {
        for (const auto& e : entries()) {
            // Several keys may hold the same value, so the pointer test only narrows the search
            // and the key decides. Passing the stored key to put avoids creating a new string.
            if (e.second.get() == existing && ObjectKeyEqual{}(e.first.get(), key)) {
                put(value, e.first.get());
                return;
            }
        }
    }
    put(value, String::with(key).get());
}

void MutableDictionary::removeObjectForKey(std::string_view key) {
    for (const auto& e : entries()) {
        if (ObjectKeyEqual{}(e.first.get(), key)) {
            // The entry may hold the last reference to its key, so the key is kept alive while
            // erase uses it. The loop must end here because erase invalidates its iterator.
            Ref<Object> keep = e.first;
            erase(keep.get());
            return;
        }
    }
}

void MutableDictionary::addEntriesFromDictionary(const Dictionary* other) {
    if (!other) return;
    for (const auto& [key, value] : other->entries()) put(value.get(), key.get());
}

// Copies the entries and their table but not the values, which both dictionaries then share.
Ref<Object> MutableDictionary::copy() const { return make<Dictionary>(*this); }

} // namespace ns
