#pragma once
// Equal immutable values read from one property list become one object: a
// music library repeats its keys, artists, genres, kinds and small counts
// hundreds of thousands of times. Open addressing keeps the table free of
// allocations per entry, which matters as much as the objects saved.
#include "foundation/values/Number.h"
#include "foundation/text/String.h"

#include <algorithm>
#include <bit>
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

// Integers repeat too: counts, ratings, years, sample rates, and the track
// IDs that every playlist entry names again. Those below sharedLimit are
// shared through a table indexed by the value itself, grown as larger ones
// turn up. Larger integers (sizes, times, seconds) rarely repeat and are
// made afresh: a cache of them missed on its slot and again on the object it
// dropped, for few hits.
class NS_EXPORT IntegerUniquer {
public:
    Ref<Number> unique(std::int64_t value) {
        if (value < 0 || value >= sharedLimit) return Number::withInt(value);
        const auto index = static_cast<std::size_t>(value);
        if (index < std::size(small_)) {
            Ref<Number>& slot = small_[index];
            if (!slot) slot = Number::withInt(value);
            return slot;
        }
        if (index >= shared_.size())
            shared_.resize(std::min<std::size_t>(std::bit_ceil(index + 1) * 2, sharedLimit));
        Ref<Number>& slot = shared_[index];
        if (!slot) slot = Number::withInt(value);
        return slot;
    }

private:
    static constexpr std::int64_t sharedLimit = std::int64_t{1} << 17;
    Ref<Number> small_[1024];
    std::vector<Ref<Number>> shared_;
};

} // namespace ns::plist
