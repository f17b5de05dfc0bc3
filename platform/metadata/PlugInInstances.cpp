#include "metadata/PlugInInstances.h"

#include <map>
#include <mutex>

namespace ns {

namespace {

// The metadata server may call importers from several threads, so the
// registry is the one part of this layer that guards itself.
struct Registry {
    std::mutex mutex;
    std::map<std::array<std::uint8_t, 16>, std::size_t> counts;
};

Registry& registry() {
    static Registry* shared = new Registry; // outlives every bundle that is still unloading
    return *shared;
}

} // namespace

void PlugInAddInstanceForFactory(const UUID* factoryID) {
    if (!factoryID) return;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    ++r.counts[factoryID->bytes().bytes];
}

void PlugInRemoveInstanceForFactory(const UUID* factoryID) {
    if (!factoryID) return;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.counts.find(factoryID->bytes().bytes);
    if (it == r.counts.end()) return;
    if (--it->second == 0) r.counts.erase(it);
}

std::size_t PlugInInstanceCountForFactory(const UUID* factoryID) {
    if (!factoryID) return 0;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.counts.find(factoryID->bytes().bytes);
    return it == r.counts.end() ? 0 : it->second;
}

} // namespace ns
