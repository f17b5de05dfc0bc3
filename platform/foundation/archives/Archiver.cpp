#include "foundation/archives/Archiver.h"

#include "foundation/values/Array.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/time/Date.h"
#include "foundation/values/Dictionary.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Number.h"
#include "foundation/values/Set.h"
#include "foundation/text/String.h"
#include "foundation/values/Value.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace ns {

NS_DEFINE_CLASS_NAMED(Archiver, "NSArchiver")

using typedstream::TypeEncoding;
using Kind = TypeEncoding::Kind;

namespace {

std::size_t storedElementSize(const TypeEncoding& type) { return typedstream::addressSize(type, sizeof(Object*)); }

template <class T>
T load(const void* address) {
    T value;
    std::memcpy(&value, address, sizeof(T));
    return value;
}

typedstream::ArchivedClassLink const* valueClassLink(const Class* cls) {
    using namespace typedstream;
    if (cls == MutableString::classObject()) return &nsMutableStringLink;
    if (cls == String::classObject()) return &nsStringLink;
    if (cls == Number::classObject()) return &nsNumberLink;
    if (cls == Value::classObject()) return &nsValueLink;
    if (cls == MutableArray::classObject()) return &nsMutableArrayLink;
    if (cls == Array::classObject()) return &nsArrayLink;
    if (cls == MutableDictionary::classObject()) return &nsMutableDictionaryLink;
    if (cls == Dictionary::classObject()) return &nsDictionaryLink;
    if (cls == MutableSet::classObject()) return &nsMutableSetLink;
    if (cls == Set::classObject()) return &nsSetLink;
    if (cls == MutableData::classObject()) return &nsMutableDataLink;
    if (cls == DecimalNumber::classObject()) return &nsDecimalNumberLink;
    if (cls == Date::classObject()) return &nsDateLink;
    if (cls == CalendarDate::classObject()) return &nsCalendarDateLink;
    if (cls == Data::classObject()) return &nsDataLink;
    return nullptr;
}

} // namespace

Ref<Data> Archiver::archivedDataWithRootObject(Object* root, ByteOrder order) {
    auto archiver = make<Archiver>(order);
    archiver->encodeRootObject(root);
    return archiver->archiverData();
}

int Archiver::versionForClassName(std::string_view className) const {
    const int valueVersion = typedstream::valueClassVersion(className);
    if (valueVersion >= 0) return valueVersion;
    Class* cls = Class::named(className);
    return cls ? cls->version() : static_cast<int>(NotFound);
}

void Archiver::encodeObject(Object* object) {
    static const std::vector<TypeEncoding> objectType = typedstream::parseTypes("@");
    const void* addresses[] = {&object};
    writeGroup("@", objectType, addresses);
}

void Archiver::encodeValueOfObjCType(const char* type, const void* address) {
    const std::vector<TypeEncoding> types = typedstream::parseTypes(type ? type : "", NSInvalidArgumentException);
    if (types.size() != 1)
        raise(NSInvalidArgumentException, "*** -[NSArchiver encodeValueOfObjCType:at:]: \"%s\" is not one type", type);
    writeGroup(type, types, &address);
}

void Archiver::encodeValuesOfObjCTypes(const char* types, std::initializer_list<const void*> addresses) {
    const std::vector<TypeEncoding> parsed = typedstream::parseTypes(types ? types : "", NSInvalidArgumentException);
    if (parsed.size() != addresses.size())
        raise(NSInvalidArgumentException, "*** -[NSArchiver encodeValuesOfObjCTypes:]: %lu types for %lu values",
              static_cast<unsigned long>(parsed.size()), static_cast<unsigned long>(addresses.size()));
    writeGroup(types, parsed, addresses.begin());
}

void Archiver::writeGroup(std::string_view typeText, const std::vector<TypeEncoding>& types,
                          const void* const* addresses) {
    for (const TypeEncoding& type : types)
        if (!typedstream::isPassedByAddress(type, sizeof(Object*)))
            raise(NSInvalidArgumentException, "*** -[NSArchiver encodeValueOfObjCType:at:]: cannot encode \"%s\"",
                  type.text);
    out_.writeSharedString(typeText);
    for (std::size_t i = 0; i < types.size(); ++i) writeValue(types[i], addresses[i]);
}

void Archiver::writeValue(const TypeEncoding& type, const void* address) {
    switch (type.kind) {
    case Kind::Char: return out_.writeRawByte(load<std::uint8_t>(address));
    case Kind::Integer:
        switch (type.width) {
        case 2: return type.isSigned ? out_.writeSignedInteger(load<std::int16_t>(address))
                                     : out_.writeUnsignedInteger(load<std::uint16_t>(address));
        case 4: return type.isSigned ? out_.writeSignedInteger(load<std::int32_t>(address))
                                     : out_.writeUnsignedInteger(load<std::uint32_t>(address));
        default: return type.isSigned ? out_.writeSignedInteger(load<std::int64_t>(address))
                                      : out_.writeUnsignedInteger(load<std::uint64_t>(address));
        }
    case Kind::Float: return out_.writeFloat(load<float>(address));
    case Kind::Double: return out_.writeDouble(load<double>(address));
    case Kind::Object: return writeObject(load<Object*>(address));
    case Kind::CString: return writeCString(*static_cast<const std::string*>(address));
    case Kind::String: return out_.writeUnsharedString(*static_cast<const std::string*>(address));
    case Kind::Array: {
        const TypeEncoding& element = type.members.front();
        if (element.kind == Kind::Char) return out_.writeRawBytes(address, type.count);
        const std::size_t stride = storedElementSize(element);
        for (std::size_t i = 0; i < type.count; ++i)
            writeValue(element, static_cast<const std::uint8_t*>(address) + i * stride);
        return;
    }
    default: return; // refused by writeGroup
    }
}

void Archiver::writeCString(const std::string& text) {
    auto found = cStrings_.find(text);
    if (found != cStrings_.end()) return out_.writeReference(found->second);
    cStrings_.emplace(text, tableSize_++);
    out_.writeHead(typedstream::tagNew);
    out_.writeSharedString(text);
}

void Archiver::writeObject(Object* object) {
    if (!object) return out_.writeHead(typedstream::tagNil);
    auto found = objects_.find(object);
    if (found != objects_.end()) return out_.writeReference(found->second);
    if (depth_ >= typedstream::maximumObjectDepth)
        raise(NSInvalidArchiveOperationException, "*** -[NSArchiver encodeObject:]: objects nested more than %d deep",
              typedstream::maximumObjectDepth);
    ++depth_;
    objects_.emplace(object, tableSize_++);
    written_.emplace_back(object);
    out_.writeHead(typedstream::tagNew);

    Class* cls = object->classForCoder();
    ClassChain chain;
    if (const auto* link = valueClassLink(cls)) {
        for (; link; link = link->superclass) chain.emplace_back(std::string(link->name), link->version);
    } else {
        for (Class* c = cls; c; c = c->superclass()) chain.emplace_back(c->name(), versionForClassName(c->name()));
    }
    writeClassChain(chain);
    if (!writeValueObject(object)) object->encodeWithCoder(this);
    out_.writeHead(typedstream::tagEndOfObject);
    --depth_;
}

void Archiver::writeClassChain(const ClassChain& chain) {
    for (const auto& [name, version] : chain) {
        auto found = classes_.find(name);
        if (found != classes_.end()) return out_.writeReference(found->second);
        classes_.emplace(name, tableSize_++);
        out_.writeHead(typedstream::tagNew);
        out_.writeSharedString(name);
        out_.writeSignedInteger(version);
    }
    out_.writeHead(typedstream::tagNil);
}

void Archiver::writeCount(std::size_t count, const char* type) {
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        raise(NSInvalidArchiveOperationException, "*** -[NSArchiver encodeObject:]: %lu elements are too many",
              static_cast<unsigned long>(count));
    const std::int32_t value = static_cast<std::int32_t>(count);
    encodeValueOfObjCType(type, &value);
}

bool Archiver::writeValueObject(Object* object) {
    if (!valueClassLink(object->classForCoder())) return false;
    if (auto* string = dynamicCast<String>(object)) {
        encodeValueOfObjCType("+", &string->string());
    } else if (auto* decimal = dynamicCast<DecimalNumber>(object)) {
        // The exact value as plain text: a double would lose digits.
        const std::string text = DecimalString(decimal->decimalValue());
        encodeValueOfObjCType("*", &text);
    } else if (dynamicCast<Number>(object)) {
        writeNumber(object);
    } else if (auto* date = dynamicCast<Date>(object)) {
        const double interval = date->timeIntervalSinceReferenceDate();
        encodeValueOfObjCType("d", &interval);
        if (auto* calendarDate = dynamicCast<CalendarDate>(object)) {
            encodeObject(String::with(calendarDate->calendarFormat()).get());
            encodeObject(String::with(calendarDate->timeZone()->name()).get());
        }
    } else if (dynamicCast<Value>(object)) {
        writeGeometry(object);
    } else if (auto* array = dynamicCast<Array>(object)) {
        writeCount(array->count(), "i");
        for (const auto& item : *array) encodeObject(item.get());
    } else if (auto* dictionary = dynamicCast<Dictionary>(object)) {
        writeCount(dictionary->count(), "i");
        for (const auto& [key, value] : *dictionary) {
            encodeObject(key.get());
            encodeObject(value.get());
        }
    } else if (auto* set = dynamicCast<Set>(object)) {
        writeCount(set->count(), "I");
        for (const auto& item : *set) encodeObject(item.get());
    } else if (auto* data = dynamicCast<Data>(object)) {
        writeCount(data->length(), "i");
        const std::string type = "[" + std::to_string(data->length()) + "c]";
        encodeValueOfObjCType(type.c_str(), data->bytes());
    }
    return true;
}

void Archiver::writeNumber(Object* object) {
    auto* number = static_cast<Number*>(object);
    auto writeTyped = [this](const char* type, const void* address) {
        const std::string text = type;
        encodeValueOfObjCType("*", &text);
        encodeValueOfObjCType(type, address);
    };
    constexpr double exactLimit = 9007199254740992.0; // 2^53: integers a double holds exactly
    switch (number->kind()) {
    case Number::Kind::Bool: {
        const std::int8_t value = number->boolValue() ? 1 : 0;
        return writeTyped("c", &value);
    }
    case Number::Kind::Float: {
        const float value = number->floatValue();
        return writeTyped("f", &value);
    }
    case Number::Kind::Double: {
        const double value = number->doubleValue();
        return writeTyped("d", &value);
    }
    case Number::Kind::Signed: {
        const long long value = number->longLongValue();
        if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
            const std::int32_t narrow = static_cast<std::int32_t>(value);
            return writeTyped("i", &narrow);
        }
        if (value > 0 && value <= std::numeric_limits<std::uint32_t>::max()) {
            const std::uint32_t narrow = static_cast<std::uint32_t>(value);
            return writeTyped("I", &narrow);
        }
        break;
    }
    case Number::Kind::Unsigned: {
        const unsigned long long value = number->unsignedLongLongValue();
        if (value <= std::numeric_limits<std::uint32_t>::max()) {
            const std::uint32_t narrow = static_cast<std::uint32_t>(value);
            return writeTyped("I", &narrow);
        }
        break;
    }
    }
    // The format has no 64-bit integers; larger values travel as doubles while they stay exact.
    const double wide = number->doubleValue();
    if (std::fabs(wide) > exactLimit)
        raise(NSInvalidArchiveOperationException, "*** -[NSArchiver encodeObject:]: the number %@ does not fit the archive",
              number);
    writeTyped("d", &wide);
}

void Archiver::writeGeometry(Object* object) {
    auto* value = static_cast<Value*>(object);
    auto writeStruct = [this](const char* type, std::initializer_list<float> fields) {
        const std::string text = type;
        encodeValueOfObjCType("*", &text);
        out_.writeSharedString(type);
        for (float field : fields) out_.writeFloat(field);
    };
    if (value->holdsPoint()) {
        const Point p = value->pointValue();
        writeStruct("{_NSPoint=ff}", {p.x, p.y});
    } else if (value->holdsSize()) {
        const Size s = value->sizeValue();
        writeStruct("{_NSSize=ff}", {s.width, s.height});
    } else if (value->holdsRect()) {
        const Rect r = value->rectValue();
        writeStruct("{_NSRect={_NSPoint=ff}{_NSSize=ff}}", {r.origin.x, r.origin.y, r.size.width, r.size.height});
    } else if (value->holdsRange()) {
        const Range r = value->rangeValue();
        const std::string text = "{_NSRange=II}";
        encodeValueOfObjCType("*", &text);
        out_.writeSharedString(text);
        out_.writeUnsignedInteger(r.location);
        out_.writeUnsignedInteger(r.length);
    } else {
        raise(NSInvalidArchiveOperationException, "*** -[NSArchiver encodeObject:]: an empty NSValue cannot be archived");
    }
}

} // namespace ns
