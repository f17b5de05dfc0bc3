/*
 * Builds the immutable record that a notification center hands to observers, holding references to
 * its object and user info.
 */
#include "foundation/runloop/Notification.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Notification, "NSNotification")

Notification::Notification(std::string name, Object* object, Dictionary* userInfo)
    : name_(std::move(name)), object_(object), userInfo_(userInfo) {
    // Tests the member because the parameter has been moved from. An empty name stands for "any
    // name" in a center's registrations, so no notice may carry it.
    if (name_.empty()) raise(NSInvalidArgumentException, "Notification: a notification needs a name");
}

Ref<Notification> Notification::notificationWithName(std::string_view name, Object* object, Dictionary* userInfo) {
    return make<Notification>(std::string(name), object, userInfo);
}

std::string Notification::description() const {
    return ns::format("<Notification %@ object: %@ userInfo: %@>", name_, object_.get(), userInfo_.get());
}

} // namespace ns
