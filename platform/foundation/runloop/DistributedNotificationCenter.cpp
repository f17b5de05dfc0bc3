/*
 * Adapts NotificationCenter, which matches objects by address, to objects named by strings. Adding
 * and removing observers turn the name into one shared String through objectNamed() and pass it to
 * the base class. Posting looks the name up in the same map, so equal names meet as the same
 * pointer.
 */
#include "foundation/runloop/DistributedNotificationCenter.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/MainThread.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/text/String.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(DistributedNotificationCenter, "NSDistributedNotificationCenter")

DistributedNotificationCenter::DistributedNotificationCenter() = default;
DistributedNotificationCenter::~DistributedNotificationCenter() = default;

// The centre is detached from its reference and so lives as long as the process. A process reset
// empties it instead of replacing it, which keeps pointers already handed out valid.
DistributedNotificationCenter* DistributedNotificationCenter::defaultCenter() {
    assertMainThread("the distributed notification center");
    static DistributedNotificationCenter* center = [] {
        DistributedNotificationCenter* made = make<DistributedNotificationCenter>().detach();
        addProcessReset([made] { made->removeAllObservers(); });
        return made;
    }();
    return center;
}

// The first use of a name creates its String and later uses return that same one. Nothing erases
// from objects_, so the returned pointer, which the map owns, stays good for the life of the
// centre.
String* DistributedNotificationCenter::objectNamed(std::string_view object) {
    if (object.empty()) return nullptr;
    auto found = objects_.find(object);
    if (found == objects_.end()) found = objects_.emplace(std::string(object), String::with(std::string(object))).first;
    return found->second.get();
}

void DistributedNotificationCenter::addObserver(Object* observer, SEL selector, std::string_view name,
                                                std::string_view object) {
    NotificationCenter::addObserver(observer, selector, name, objectNamed(object));
}

void DistributedNotificationCenter::addObserver(Object* observer, std::string_view name, std::string_view object,
                                                Callback callback) {
    NotificationCenter::addObserver(observer, name, objectNamed(object), std::move(callback));
}

// An empty `object` becomes nil, which the base class takes as a registration for any object.
void DistributedNotificationCenter::removeObserver(Object* observer, std::string_view name, std::string_view object) {
    NotificationCenter::removeObserver(observer, name, objectNamed(object));
}

void DistributedNotificationCenter::postNotificationName(std::string_view name, std::string_view object,
                                                         Dictionary* userInfo) {
    // A name nobody observes by gets no lasting entry: only observers of any object can hear it.
    if (object.empty()) return NotificationCenter::postNotificationName(name, nullptr, userInfo);
    auto found = objects_.find(object);
    // For an unknown name a temporary String is made: its address matches no registration, yet
    // observers of any object still receive it in the notice. The Ref keeps it alive during
    // delivery.
    Ref<Object> named = found != objects_.end() ? Ref<Object>(found->second) : String::with(std::string(object));
    NotificationCenter::postNotificationName(name, named.get(), userInfo);
}

} // namespace ns
