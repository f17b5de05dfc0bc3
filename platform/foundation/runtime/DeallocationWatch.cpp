/*
 * Hangs a list of weakly held listeners on a watched object as associated storage, so destroying
 * that storage is what sends the notice. watchDeallocation fills the list, and the destructor of
 * DeallocationWatchers walks it, calling those listeners that can still be locked.
 */
#include "foundation/runtime/DeallocationWatch.h"

#include "foundation/runtime/Object.h"

#include <algorithm>
#include <vector>

namespace ns {

DeallocationListener::~DeallocationListener() = default;
namespace {

// Kept in the object's associated storage, which the object destroys last.
struct DeallocationWatchers {
    Object* owner = nullptr;
    std::vector<std::weak_ptr<DeallocationListener>> listeners;

    DeallocationWatchers() = default;
    DeallocationWatchers(const DeallocationWatchers&) = delete;
    DeallocationWatchers& operator=(const DeallocationWatchers&) = delete;
    ~DeallocationWatchers() {
        // The loop runs over a local list, so a callback that changes the member cannot invalidate
        // the iteration.
        std::vector<std::weak_ptr<DeallocationListener>> told = std::move(listeners);
        for (const auto& weak : told)
            if (auto listener = weak.lock()) listener->objectWillDeallocate(owner);
    }
};

AssociationKey<DeallocationWatchers> watchersKey;

// Equal when neither orders before the other, meaning both share one control block; this works
// without locking, even after expiry.
bool sameListener(const std::weak_ptr<DeallocationListener>& a, const std::weak_ptr<DeallocationListener>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

void watchDeallocation(Object* object, const std::weak_ptr<DeallocationListener>& listener) {
    if (!object) return;
    DeallocationWatchers& watchers = object->associated(watchersKey);
    watchers.owner = object;
    auto& list = watchers.listeners;
    // Expired entries are dropped on each new watch, so a long-lived object does not collect dead
    // listeners.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& weak) { return weak.expired(); }), list.end());
    if (std::none_of(list.begin(), list.end(), [&](const auto& weak) { return sameListener(weak, listener); }))
        list.push_back(listener);
}

} // namespace ns
