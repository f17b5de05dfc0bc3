#pragma once
// A notice posted through a notification center: a name, the object it is
// about (the sender, or nil) and optional user info. It retains both.
#include "foundation/values/Dictionary.h"
#include "foundation/runtime/Object.h"

#include <string>
#include <string_view>

namespace ns {

class NS_EXPORT Notification : public Object {
    NS_OBJECT(Notification, Object)

    static Ref<Notification> notificationWithName(std::string_view name, Object* object,
                                                  Dictionary* userInfo = nullptr);

    const std::string& name() const { return name_; }
    Object* object() const { return object_.get(); }
    Dictionary* userInfo() const { return userInfo_.get(); }

    std::string description() const override;

protected:
    Notification(std::string name, Object* object, Dictionary* userInfo = nullptr);

private:
    std::string name_;
    Ref<Object> object_;
    Ref<Dictionary> userInfo_;
};

} // namespace ns
