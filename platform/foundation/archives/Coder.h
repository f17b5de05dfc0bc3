#pragma once
// The archivers' common interface. Keyed coders (keyed archives) and
// sequential coders (the older typedstream archives) share it; each raises
// NSInvalidArgumentException for the other kind's operations.
#include "foundation/runtime/Object.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

class NS_EXPORT Coder : public Object {
    NS_OBJECT(Coder, Object)

    virtual bool allowsKeyedCoding() const = 0;

    // Keyed coding.
    virtual void encodeObject(Object* object, std::string_view key);
    virtual void encodeConditionalObject(Object* object, std::string_view key) { encodeObject(object, key); }
    virtual void encodeBool(bool value, std::string_view key);
    virtual void encodeInt(int value, std::string_view key) { encodeInt64(value, key); }
    virtual void encodeInt32(std::int32_t value, std::string_view key) { encodeInt64(value, key); }
    virtual void encodeInt64(std::int64_t value, std::string_view key);
    virtual void encodeFloat(float value, std::string_view key) { encodeDouble(value, key); }
    virtual void encodeDouble(double value, std::string_view key);
    virtual void encodeBytes(std::span<const std::uint8_t> bytes, std::string_view key);
    virtual bool containsValueForKey(std::string_view key) const;
    virtual Ref<Object> decodeObjectForKey(std::string_view key);
    virtual bool decodeBoolForKey(std::string_view key);
    virtual int decodeIntForKey(std::string_view key) { return static_cast<int>(decodeInt64ForKey(key)); }
    virtual std::int32_t decodeInt32ForKey(std::string_view key) { return static_cast<std::int32_t>(decodeInt64ForKey(key)); }
    virtual std::int64_t decodeInt64ForKey(std::string_view key);
    virtual float decodeFloatForKey(std::string_view key) { return static_cast<float>(decodeDoubleForKey(key)); }
    virtual double decodeDoubleForKey(std::string_view key);
    virtual std::vector<std::uint8_t> decodeBytesForKey(std::string_view key);

    // Sequential coding. Types are the platform's type encodings ("i", "I",
    // "c", "s", "f", "d", "@", "*", "[Nc]"); `address` points at a value of that type.
    virtual void encodeObject(Object* object);
    virtual Ref<Object> decodeObject();
    virtual void encodeValueOfObjCType(const char* type, const void* address);
    virtual void decodeValueOfObjCType(const char* type, void* address);
    // The version of a class as recorded in the archive being read, or the
    // class's current version while writing; 2147483647 when the class is absent.
    virtual int versionForClassName(std::string_view className) const;
    // Whether `object` is still being read: its initWithCoder encloses the
    // one running now. Such an object may be referred back to (a parent its
    // children point at), but anything it holds that keeps it in turn makes
    // a cycle that is never freed.
    virtual bool isDecodingObject(const Object* object) const;

protected:
    [[noreturn]] void refuse(const char* operation) const;
};

} // namespace ns
