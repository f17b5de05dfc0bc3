#pragma once
// The keyed archiver's map from each object it has written, by identity, to
// its entry in the archive: looked up once for every object and every
// reference written, so it is one flat open-addressing table rather than a
// node per object.
#include "foundation/runtime/Object.h"

#include <cstdint>
#include <vector>

namespace ns {

class NS_EXPORT ObjectReferenceTable {
public:
    // The reference stored for `object`, or nullptr.
    const std::uint64_t* find(const Object* object) const {
        if (slots_.empty()) return nullptr;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash(object) & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.object == object) return &slot.reference;
            if (!slot.object) return nullptr;
        }
    }

    // Stores a reference for an object not yet in the table.
    void insert(const Object* object, std::uint64_t reference) {
        if ((count_ + 1) * 4 > slots_.size() * 3) grow();
        place(object, reference);
        ++count_;
    }

    // Empties the table and gives its memory back.
    void clear() {
        std::vector<Slot>().swap(slots_);
        count_ = 0;
    }

private:
    struct Slot {
        const Object* object = nullptr;
        std::uint64_t reference = 0;
    };

    static std::size_t hash(const Object* object) {
        std::uint64_t x = reinterpret_cast<std::uintptr_t>(object);
        x ^= x >> 31;
        x *= 0x9e3779b97f4a7c15ull;
        return static_cast<std::size_t>(x ^ (x >> 29));
    }

    void place(const Object* object, std::uint64_t reference) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash(object) & mask;
        while (slots_[i].object)
            i = (i + 1) & mask;
        slots_[i] = {object, reference};
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        for (const Slot& slot : old)
            if (slot.object) place(slot.object, slot.reference);
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

} // namespace ns
