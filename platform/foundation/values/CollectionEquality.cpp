/*
 * Remembers the results of nested collection comparisons. The outermost call owns the map on its
 * stack and lends it through a thread-local pointer, which is put back on return or exception so
 * that it never outlives the map.
 */
#include "foundation/values/CollectionEquality.h"

#include <unordered_map>
#include <utility>

namespace ns {

namespace {

struct PairHash {
    std::size_t operator()(const std::pair<const Object*, const Object*>& p) const {
        return std::hash<const void*>{}(p.first) * 31 + std::hash<const void*>{}(p.second);
    }
};

using Results = std::unordered_map<std::pair<const Object*, const Object*>, bool, PairHash>;

// The results of the comparison in progress on this thread, if any.
thread_local Results* current = nullptr;

} // namespace

bool compareCollectionsOnce(const Object* a, const Object* b, const std::function<bool()>& compareContents) {
    Results* outer = current;
    Results own;
    Results& results = outer ? *outer : own;
    auto [entry, fresh] = results.try_emplace({a, b}, true);
    if (!fresh) return entry->second;
    current = &results;
    bool equal;
    try {
        equal = compareContents();
    } catch (...) {
        current = outer;
        throw;
    }
    current = outer;
    // Looked up again because nested comparisons may have added pairs and rehashed the map,
    // invalidating `entry`.
    results[{a, b}] = equal;
    return equal;
}

} // namespace ns
