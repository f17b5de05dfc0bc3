#pragma once
// A set of object addresses in one flat table (open addressing, at most half
// full), for groupings that ask of each of thousands of tracks whether they
// hold it already: no member costs an allocation of its own.
#include "foundation/runtime/Export.h"
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class NS_EXPORT KLTiTunesPointerSet {
public:
    bool contains(const void* pointer) const {
        if (slots_.empty()) return false;
        for (std::size_t at = slotOf(pointer);; at = (at + 1) & (slots_.size() - 1)) {
            if (slots_[at] == pointer) return true;
            if (!slots_[at]) return false;
        }
    }

    void insert(const void* pointer) {
        if (!pointer) return;
        if (2 * (count_ + 1) > slots_.size()) grow();
        std::size_t at = slotOf(pointer);
        while (slots_[at] && slots_[at] != pointer) at = (at + 1) & (slots_.size() - 1);
        if (!slots_[at]) ++count_;
        slots_[at] = pointer;
    }

private:
    std::size_t slotOf(const void* pointer) const {
        auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(slots_.size())));
    }

    void grow() {
        std::vector<const void*> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, nullptr);
        count_ = 0;
        for (const void* pointer : old)
            if (pointer) insert(pointer);
    }

    std::vector<const void*> slots_;
    std::size_t count_ = 0;
};
