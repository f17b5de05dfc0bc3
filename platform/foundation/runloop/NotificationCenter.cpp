#include "foundation/runloop/NotificationCenter.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/runtime/DeallocationWatch.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/MainThread.h"

#include <string>
#include <vector>

namespace ns {

NS_DEFINE_CLASS_NAMED(NotificationCenter, "NSNotificationCenter")

namespace {
struct Registration {
    Object* observer;
    SEL selector;
    NotificationCenter::Callback callback;
    std::string name;
    Object* object;
    bool removed = false;

    bool matches(const Notification& n) const {
        return !removed && (name.empty() || name == n.name()) && (!object || object == n.object());
    }
    void deliver(Notification* n) const {
        if (callback)
            callback(n);
        else if (selector.arity() == 0)
            observer->performSelector(selector);
        else
            observer->performSelector(selector, n);
    }
};
} // namespace

class NotificationCenter::ObserverTable final : public DeallocationListener {
public:
    std::vector<std::shared_ptr<Registration>> registrations;

    template <class Predicate>
    void removeIf(Predicate predicate) {
        // Dropped after the table is consistent again: a callable's captures
        // may die with it and post or unregister in turn.
        std::vector<std::shared_ptr<Registration>> dropped;
        std::erase_if(registrations, [&](const std::shared_ptr<Registration>& r) {
            if (!predicate(*r)) return false;
            r->removed = true;
            dropped.push_back(r);
            return true;
        });
    }

    void objectWillDeallocate(Object* object) override {
        removeIf([object](const Registration& r) { return r.observer == object || r.object == object; });
    }
};

NotificationCenter::NotificationCenter() : table_(std::make_shared<ObserverTable>()) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter* NotificationCenter::defaultCenter() {
    assertMainThread("the default notification center");
    static NotificationCenter* center = [] {
        NotificationCenter* made = make<NotificationCenter>().detach();
        addProcessReset([made] { made->table_->removeIf([](const Registration&) { return true; }); });
        return made;
    }();
    return center;
}

void NotificationCenter::add(Object* observer, SEL selector, std::string_view name, Object* object,
                             Callback callback) {
    if (!observer) raise(NSInvalidArgumentException, "NotificationCenter: no observer for %@", name);
    table_->registrations.push_back(std::make_shared<Registration>(
        Registration{observer, selector, std::move(callback), std::string(name), object}));
    watchDeallocation(observer, table_);
    watchDeallocation(object, table_);
}

void NotificationCenter::addObserver(Object* observer, SEL selector, std::string_view name, Object* object) {
    if (selector.isNull() || selector.arity() > 1)
        raise(NSInvalidArgumentException, "NotificationCenter: %@ must take the notification or nothing",
              selector.name());
    add(observer, selector, name, object, nullptr);
}

void NotificationCenter::addObserver(Object* observer, std::string_view name, Object* object, Callback callback) {
    if (!callback) raise(NSInvalidArgumentException, "NotificationCenter: no callable for %@", name);
    add(observer, SEL(), name, object, std::move(callback));
}

void NotificationCenter::removeObserver(Object* observer) {
    table_->removeIf([observer](const Registration& r) { return r.observer == observer; });
}

void NotificationCenter::removeObserver(Object* observer, std::string_view name, Object* object) {
    table_->removeIf([&](const Registration& r) {
        return r.observer == observer && (name.empty() || r.name == name) && (!object || r.object == object);
    });
}

void NotificationCenter::postNotification(Notification* notification) {
    if (!notification) raise(NSInvalidArgumentException, "NotificationCenter: no notification to post");
    Ref<Notification> keep(notification);
    std::shared_ptr<ObserverTable> table = table_; // the center may die in an observer
    std::vector<std::shared_ptr<Registration>> matching;
    for (const auto& r : table->registrations)
        if (r->matches(*notification)) matching.push_back(r);
    for (const auto& r : matching)
        if (!r->removed) r->deliver(notification);
}

void NotificationCenter::postNotificationName(std::string_view name, Object* object, Dictionary* userInfo) {
    postNotification(Notification::notificationWithName(name, object, userInfo));
}

} // namespace ns
