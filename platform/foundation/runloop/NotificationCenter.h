#pragma once
// Delivers posted notifications to the observers whose name and object match
// (a nil name or object matches any), in the order the observers registered.
//
// Observers are not retained. An observer (and an object it filters on) is
// forgotten when it is destroyed, so a registration never outlives its
// object; removeObserver is for ending an observation earlier. An observer
// removed during a post is not called for that post afterwards; one added
// during a post hears only later posts.
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/Object.h"

#include <functional>
#include <memory>
#include <string_view>

namespace ns {

class NS_EXPORT NotificationCenter : public Object {
    NS_OBJECT(NotificationCenter, Object)

    using Callback = std::function<void(Notification* notification)>;

    ~NotificationCenter() override;
    static NotificationCenter* defaultCenter();

    // `selector` is sent to the observer with the notification (or with no
    // argument when it takes none). An empty name matches every name.
    void addObserver(Object* observer, SEL selector, std::string_view name, Object* object);
    // The callable is owned by the registration; `observer` identifies it for
    // removal and ends it when destroyed, so the callable may use the observer.
    void addObserver(Object* observer, std::string_view name, Object* object, Callback callback);

    void removeObserver(Object* observer);
    // Removes the observer's registrations for `name` (empty: any) and `object` (nil: any).
    void removeObserver(Object* observer, std::string_view name, Object* object);

    void postNotification(Notification* notification);
    void postNotificationName(std::string_view name, Object* object, Dictionary* userInfo = nullptr);

protected:
    NotificationCenter();
    // Forgets every registration (a process reset of a shared centre).
    void removeAllObservers();

private:
    class ObserverTable;
    void add(Object* observer, SEL selector, std::string_view name, Object* object, Callback callback);

    std::shared_ptr<ObserverTable> table_;
};

} // namespace ns
