#pragma once
// What people and groups share: a unique identifier and values by property name.
#include "foundation/values/Dictionary.h"
#include "foundation/text/String.h"

#include <string>

namespace ns {

template <class T>
class ClassBuilder;

class NS_EXPORT Record : public Object {
    NS_OBJECT(Record, Object)
    static void describeClass(ClassBuilder<Record>& b);

    const std::string& uniqueId() const { return uniqueId_; }
    // Also the value of ABUIDProperty.
    void setUniqueId(std::string identifier);
    // The value of a property (AddressBookConstants.h), or nil.
    Object* valueForProperty(const std::string& property) const;
    void setValueForProperty(Object* value, const std::string& property);

protected:
    Record() = default;

private:
    std::string uniqueId_;
    Ref<MutableDictionary> values_ = make<MutableDictionary>();
};

} // namespace ns
