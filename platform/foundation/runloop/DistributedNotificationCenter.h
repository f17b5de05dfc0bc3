#pragma once
// The centre for notices meant for every program of the user's session, such
// as a change of the system's date and time formats. Nothing outside this
// process posts here on this platform, so it is one process-wide centre of
// its own, apart from the default centre, on which the program's own code
// (and tests) post those notices.
//
// A distributed notice names its object by a string, matched by value rather
// than by identity; an empty object matches any. Delivery is immediate and in
// registration order, with the default centre's rules for observers that are
// removed or destroyed.
#include "foundation/runloop/NotificationCenter.h"

#include <map>
#include <string>
#include <string_view>

namespace ns {

class String;

class NS_EXPORT DistributedNotificationCenter : public NotificationCenter {
    NS_OBJECT(DistributedNotificationCenter, NotificationCenter)

    ~DistributedNotificationCenter() override;
    static DistributedNotificationCenter* defaultCenter();

    void addObserver(Object* observer, SEL selector, std::string_view name, std::string_view object);
    void addObserver(Object* observer, std::string_view name, std::string_view object, Callback callback);
    void removeObserver(Object* observer) { NotificationCenter::removeObserver(observer); }
    void removeObserver(Object* observer, std::string_view name, std::string_view object);
    void postNotificationName(std::string_view name, std::string_view object, Dictionary* userInfo = nullptr);

protected:
    DistributedNotificationCenter();

private:
    // One string object per distinct object name, so that the default
    // centre's matching by identity matches equal names; nil for empty.
    String* objectNamed(std::string_view object);

    std::map<std::string, Ref<String>, std::less<>> objects_;
};

} // namespace ns
