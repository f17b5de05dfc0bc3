/*
 * Signs a delegate up with the default notification center for those of a sender's notifications
 * it has methods for, or signs it off.
 */
#include "appkit/DelegateObservation.h"

#include "foundation/runloop/NotificationCenter.h"

namespace ns {

void observeDelegate(Object* delegate, Object* sender, std::span<const DelegateObservation> observations, bool add) {
    auto* center = NotificationCenter::defaultCenter();
    for (const auto& observation : observations) {
        // Removal skips the method test, so nothing added earlier stays behind.
        if (!add) {
            center->removeObserver(delegate, observation.notification, sender);
            continue;
        }
        SEL selector(observation.selector);
        if (delegate->respondsToSelector(selector))
            center->addObserver(delegate, selector, observation.notification, sender);
    }
}

} // namespace ns
