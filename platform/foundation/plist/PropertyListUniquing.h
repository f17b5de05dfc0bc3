#pragma once
// Equal immutable values read from one property list become one object: a
// music library repeats its keys, artists, genres, kinds and small counts
// hundreds of thousands of times. Open addressing keeps the table free of
// allocations per entry, which matters as much as the objects saved.
#include "foundation/values/Number.h"
#include "foundation/text/String.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <string_view>
#include <vector>

namespace ns::plist {

template <class T>
class UniquingTable {
public:
    // The stored object for which `equal` holds, or the one `make` makes, now stored.
    template <class Equal, class Make>
    Ref<T> unique(std::uint64_t hash, Equal&& equal, Make&& make) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (!slot.object) {
                slot = {hash, make()};
                ++count_;
                return slot.object;
            }
            if (slot.hash == hash && equal(*slot.object)) return slot.object;
        }
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        Ref<T> object;
    };

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.clear();
        slots_.resize(old.empty() ? 256 : old.size() * 2);
        std::size_t mask = slots_.size() - 1;
        for (Slot& slot : old) {
            if (!slot.object) continue;
            std::size_t i = slot.hash & mask;
            while (slots_[i].object) i = (i + 1) & mask;
            slots_[i] = std::move(slot);
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

class NS_EXPORT StringUniquer {
public:
    Ref<String> unique(std::string_view text) {
        return table_.unique(
            std::hash<std::string_view>{}(text), [&](const String& s) { return s.string() == text; },
            [&] { return make<String>(std::string(text)); });
    }

private:
    UniquingTable<String> table_;
};

// Integers repeat too: counts and ratings, but also years, sample rates and the
// track IDs that every playlist entry names again. Small ones are looked up
// directly; larger ones in a direct-mapped cache that keeps the last integer
// of each slot: a complete table of a large file's integers would not stay in
// the processor's caches, and most large integers (sizes, times) occur once.
class NS_EXPORT IntegerUniquer {
public:
    Ref<Number> unique(std::int64_t value) {
        if (value >= 0 && value < static_cast<std::int64_t>(std::size(small_))) {
            Ref<Number>& slot = small_[static_cast<std::size_t>(value)];
            if (!slot) slot = Number::withInt(value);
            return slot;
        }
        if (recent_.empty()) recent_.resize(recentSize);
        Recent& slot = recent_[static_cast<std::uint64_t>(value) & (recentSize - 1)];
        if (!slot.number || slot.value != value) slot = {value, Number::withInt(value)};
        return slot.number;
    }

private:
    struct Recent {
        std::int64_t value = 0;
        Ref<Number> number;
    };
    static constexpr std::size_t recentSize = 1 << 16;
    Ref<Number> small_[1024];
    std::vector<Recent> recent_;
};

} // namespace ns::plist
