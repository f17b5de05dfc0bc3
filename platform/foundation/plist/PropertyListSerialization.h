#pragma once
// Property lists in the three forms the platform read and wrote, into and from
// ns objects: dictionary, array, string, number, boolean, date and data (and
// the UID references of keyed archives).
#include "foundation/values/Data.h"
#include "foundation/runtime/Object.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ns {

enum class PropertyListFormat { OpenStep = 1, XML = 100, Binary = 200 };

// An object reference inside a keyed archive: a UID in binary property lists,
// {"CF$UID" = n} in XML ones.
class NS_EXPORT KeyedArchiveUID : public Object {
    NS_OBJECT(KeyedArchiveUID, Object)
    std::uint64_t value() const { return value_; }
    bool isEqual(const Object* other) const override;
    std::size_t hash() const override { return std::hash<std::uint64_t>{}(value_); }
    std::string description() const override;

protected:
    KeyedArchiveUID() = default;
    explicit KeyedArchiveUID(std::uint64_t value) : value_(value) {}

private:
    std::uint64_t value_ = 0;
};

class NS_EXPORT PropertyListSerialization {
public:
    // Reads any of the three forms, detected from the bytes; answers the form
    // read through `format`. A malformed list raises NSParseErrorException whose
    // reason gives the byte offset (binary) or line (text forms).
    static Ref<Object> propertyListWithData(std::span<const std::uint8_t> bytes, PropertyListFormat* format = nullptr);
    // Raises NSInvalidArgumentException for an object that has no property-list form.
    static Ref<Data> dataWithPropertyList(Object* plist, PropertyListFormat format);
    // A ".strings" table: "key" = "value"; entries, as a dictionary of strings.
    static Ref<Object> stringsTableWithData(std::span<const std::uint8_t> bytes);
};

} // namespace ns
