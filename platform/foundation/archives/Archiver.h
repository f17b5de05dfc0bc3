#pragma once
// The platform's older sequential archiver: writes objects and typed values
// into a typedstream, in the order given, so that ns::Unarchiver reads them
// back in the same order. Objects archive through encodeWithCoder and
// classForCoder with their class versions; strings, numbers, geometry values,
// arrays, dictionaries, sets, data and dates are written in the platform's own form.
//
// Addresses given to encodeValueOfObjCType point at: c C B int8/uint8; s S
// int16/uint16; i I l L int32/uint32; q Q int64/uint64 (within 32 bits); f
// float; d double; @ `Object*` (nil allowed); * and + `std::string`; [Nt] N
// consecutive values of t.
#include "foundation/archives/Coder.h"
#include "foundation/values/Data.h"
#include "foundation/archives/TypedstreamFormat.h"
#include "foundation/archives/TypedstreamOutput.h"
#include "foundation/archives/TypedstreamTypes.h"

#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ns {

class NS_EXPORT Archiver : public Coder {
    NS_OBJECT(Archiver, Coder)
    using ByteOrder = typedstream::ByteOrder;

    // A complete archive of one object (little-endian unless asked otherwise).
    static Ref<Data> archivedDataWithRootObject(Object* root, ByteOrder order = ByteOrder::LittleEndian);

    bool allowsKeyedCoding() const override { return false; }
    void encodeRootObject(Object* root) { encodeObject(root); }
    void encodeObject(Object* object) override;
    void encodeValueOfObjCType(const char* type, const void* address) override;
    // One group of several values under one type string ("ii"), one address per value.
    void encodeValuesOfObjCTypes(const char* types, std::initializer_list<const void*> addresses);
    // The current version of a registered class; 2147483647 when no such class is registered.
    int versionForClassName(std::string_view className) const override;

    // The archive written so far.
    Ref<Data> archiverData() const { return make<Data>(out_.bytes()); }

protected:
    Archiver() : Archiver(ByteOrder::LittleEndian) {}
    explicit Archiver(ByteOrder order) : out_(order) {}

private:
    using ClassChain = std::vector<std::pair<std::string, int>>;

    void writeGroup(std::string_view typeText, const std::vector<typedstream::TypeEncoding>& types,
                    const void* const* addresses);
    void writeValue(const typedstream::TypeEncoding& type, const void* address);
    void writeObject(Object* object);
    void writeClassChain(const ClassChain& chain);
    void writeCString(const std::string& text);
    // The platform's value classes, written in the platform's form; false for other objects.
    bool writeValueObject(Object* object);
    void writeNumber(Object* number);
    void writeGeometry(Object* value);
    void writeCount(std::size_t count, const char* type);

    typedstream::Output out_;
    // The object table numbers objects, classes and C strings in the order written.
    std::size_t tableSize_ = 0;
    std::unordered_map<const Object*, std::size_t> objects_;
    std::unordered_map<std::string, std::size_t> classes_;
    std::unordered_map<std::string, std::size_t> cStrings_;
    // Objects written stay alive, so no later object can take an address already numbered.
    std::vector<Ref<Object>> written_;
    int depth_ = 0;
};

} // namespace ns
