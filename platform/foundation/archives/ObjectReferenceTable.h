#pragma once
// The keyed archiver's map from each object it has written, by identity, to
// its entry in the archive: looked up once for every object and every
// reference written, so it is one flat open-addressing table rather than a
// node per object. A slot is 8 bytes (32 bits of the hash and the entry);
// the objects, kept alive so that no address is reused while archiving, are
// held once, by entry, and compared only when the hash bits agree.
#include "foundation/runtime/Object.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ns {

class NS_EXPORT ObjectReferenceTable {
public:
    // The reference stored for `object`, if any.
    std::optional<std::uint64_t> find(const Object* object) const {
        if (slots_.empty()) return std::nullopt;
        const std::size_t mask = slots_.size() - 1;
        const std::uint64_t h = hash(object);
        const auto tag = static_cast<std::uint32_t>(h >> 32);
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.reference == empty) return std::nullopt;
            if (slot.tag == tag && objects_[slot.reference].get() == object) return slot.reference;
        }
    }

    // Stores `reference` for an object not yet in the table, and keeps the
    // object alive until it is forgotten.
    void insert(Object* object, std::uint64_t reference);

    // Forgets every object whose reference is `first` or later.
    void forgetFrom(std::uint64_t first);

    // Empties the table and gives its memory back.
    void clear();

private:
    static constexpr std::uint32_t empty = static_cast<std::uint32_t>(-1);
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t reference = empty;
    };

    static std::uint64_t hash(const Object* object) {
        std::uint64_t x = reinterpret_cast<std::uintptr_t>(object);
        x ^= x >> 31;
        x *= 0x9e3779b97f4a7c15ull;
        return x ^ (x >> 29);
    }

    void place(std::uint64_t hash, std::uint32_t reference);
    void rebuild(std::size_t slots);

    std::vector<Slot> slots_;
    // By reference; null where a reference is not an object's (a class description).
    std::vector<Ref<Object>> objects_;
    std::size_t count_ = 0;
};

} // namespace ns
