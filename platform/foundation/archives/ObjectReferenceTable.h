#pragma once
// The keyed archiver's map from each object it has written, by identity, to
// its entry in the archive: looked up once for every object and every
// reference written, so it is one flat open-addressing table rather than a
// node per object. A slot is the 4-byte entry alone: the objects, kept alive
// so that no address is reused while archiving, are held once, by entry, and
// each probe compares with the one its slot names (a large document's table
// is the archiver's largest part, and the probes are few). An object that
// only the table still holds (a list an object made on the fly to write
// itself) can never be met again, so it is let go when the table would grow.
#include "foundation/plist/PropertyListBinaryBuilder.h"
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
        for (std::size_t i = hash(object) & mask;; i = (i + 1) & mask) {
            const std::uint32_t reference = slots_[i];
            if (reference == empty) return std::nullopt;
            if (objects_[reference].get() == object) return reference;
        }
    }

    // Stores `reference` for an object not yet in the table, and keeps the
    // object alive for as long as anything else holds it.
    void insert(Object* object, std::uint64_t reference);

    // Forgets every object whose reference is `first` or later.
    void forgetFrom(std::uint64_t first);

    // Empties the table and gives its memory back.
    void clear();

private:
    static constexpr std::uint32_t empty = static_cast<std::uint32_t>(-1);

    static std::uint64_t hash(const Object* object) {
        std::uint64_t x = reinterpret_cast<std::uintptr_t>(object);
        x ^= x >> 31;
        x *= 0x9e3779b97f4a7c15ull;
        return x ^ (x >> 29);
    }

    void place(std::uint64_t hash, std::uint32_t reference);
    void rebuild(std::size_t slots);
    void releaseUnheld();

    std::vector<std::uint32_t> slots_;
    // By reference; null where a reference is not an object's (a class
    // description, a value). Grows by blocks, as doubling would hold a large
    // archive's list twice over for a moment; small ones, since each is
    // cleared when made.
    plist::BlockTable<Ref<Object>, 12> objects_;
    std::size_t count_ = 0;
};

} // namespace ns
