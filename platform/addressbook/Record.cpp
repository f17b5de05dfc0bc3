#include "addressbook/Record.h"

#include "addressbook/AddressBookConstants.h"

#include "foundation/runtime/ClassBuilder.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Record, "ABRecord")

void Record::describeClass(ClassBuilder<Record>& b) {
    NS_METHODS(b, uniqueId, valueForProperty).method("setValue:forProperty:", &Record::setValueForProperty);
}

void Record::setUniqueId(std::string identifier) {
    values_->setObjectForKey(String::with(identifier).get(), ABUIDProperty);
    uniqueId_ = std::move(identifier);
}

Object* Record::valueForProperty(const std::string& property) const { return values_->objectForKey(property); }

void Record::setValueForProperty(Object* value, const std::string& property) {
    if (value) values_->setObjectForKey(value, property);
    else values_->removeObjectForKey(property);
}

} // namespace ns
