#include "addressbook/Record.h"

#include "addressbook/AddressBookConstants.h"
#include "addressbook/PropertyKey.h"

#include "foundation/runtime/ClassBuilder.h"

#include <mutex>
#include <unordered_map>

namespace ns {

// Every card holds the same few property names: one key object for each
// name, shared by every record, instead of a copy of it in each card.
String* PropertyKey(std::string_view property) {
    static std::mutex guard;
    static std::unordered_map<std::string_view, Ref<String>> keys;
    std::lock_guard<std::mutex> lock(guard);
    auto found = keys.find(property);
    if (found == keys.end()) {
        auto key = String::with(property);
        found = keys.emplace(key->string(), key).first;
    }
    return found->second.get();
}

NS_DEFINE_CLASS_NAMED(Record, "ABRecord")

void Record::describeClass(ClassBuilder<Record>& b) {
    NS_METHODS(b, uniqueId, valueForProperty).method("setValue:forProperty:", &Record::setValueForProperty);
}

void Record::setUniqueId(std::string identifier) {
    values_->setObjectForKey(String::with(identifier).get(), PropertyKey(ABUIDProperty));
    uniqueId_ = std::move(identifier);
}

Object* Record::valueForProperty(const std::string& property) const { return values_->objectForKey(property); }

void Record::setValueForProperty(Object* value, const std::string& property) {
    if (value) values_->setObjectForKey(value, PropertyKey(property));
    else values_->removeObjectForKey(property);
}

} // namespace ns
