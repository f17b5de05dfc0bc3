#pragma once
// The platform's older sequential unarchiver: reads a typedstream written by
// ns::Archiver or by the platform, in the order it was written. The read
// position (`cursor`) is exposed, because readers of files that continue past
// an archive (or hold several archives) need to know where an object ended.
//
// Damaged data raises NSInconsistentArchiveException ("NSArchiverArchiveInconsistency")
// with a reason naming the fault; data that is no typedstream can be
// recognised first with `isTypedstream` or `unarchiverIfTypedstream`.
//
// Addresses given to decodeValueOfObjCType are those of ns::Archiver, except
// that "@" fills a `Ref<Object>`. Every read checks the archived type against
// the one asked for.
#include "foundation/archives/Coder.h"
#include "foundation/values/Data.h"
#include "foundation/archives/TypedstreamFormat.h"
#include "foundation/archives/TypedstreamInput.h"
#include "foundation/archives/TypedstreamTypes.h"

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace ns {

class NS_EXPORT Unarchiver : public Coder {
    NS_OBJECT(Unarchiver, Coder)
    using ByteOrder = typedstream::ByteOrder;
    static constexpr std::size_t toEnd = std::numeric_limits<std::size_t>::max();

    // Raises NSInvalidArgumentException for nil data.
    static Ref<Unarchiver> initForReadingWithData(Data* data, std::size_t offset = 0, std::size_t length = toEnd);
    // nil, without raising, when the bytes are no typedstream.
    static Ref<Unarchiver> unarchiverIfTypedstream(Data* data, std::size_t offset = 0, std::size_t length = toEnd);
    static bool isTypedstream(std::span<const std::uint8_t> bytes);
    // The first object of an archive; nil for nil data.
    static Ref<Object> unarchiveObjectWithData(Data* data);

    bool allowsKeyedCoding() const override { return false; }
    Ref<Object> decodeObject() override;
    void decodeValueOfObjCType(const char* type, void* address) override;
    void decodeValuesOfObjCTypes(const char* types, std::initializer_list<void*> addresses);
    // The version recorded in the archive for a class read so far; 2147483647 when none was.
    int versionForClassName(std::string_view className) const override;
    // Objects archived under `archivedName` are made as `trueName`.
    void decodeClassNameAsClassName(std::string_view archivedName, std::string_view trueName);

    // Offset in the data of the next unread byte.
    std::size_t cursor() const { return in_.position(); }
    bool isAtEnd() const { return in_.atEnd(); }
    ByteOrder byteOrder() const { return in_.byteOrder(); }
    int systemVersion() const { return in_.systemVersion(); }

protected:
    // Reads `length` bytes of `data` from `offset` (to its end by default);
    // raises NSInconsistentArchiveException when they do not begin with a typedstream header.
    explicit Unarchiver(Data* data, std::size_t offset = 0, std::size_t length = toEnd);

private:
    struct ArchivedClass {
        std::string name;
        int version;
    };
    // The object table numbers objects, classes and C strings in the order read.
    struct TableEntry {
        enum class Kind { Object, Class, CString } kind;
        Ref<Object> object;      // nil while the object is being read
        bool complete = false;
        std::size_t classIndex = 0;
        std::string text;
    };

    void readGroup(std::string_view requested, const std::vector<typedstream::TypeEncoding>& wanted,
                   void* const* addresses);
    int nextGroupHead();
    void readValue(const typedstream::TypeEncoding& type, void* address, std::vector<double>* numbers);
    Ref<Object> readObject(int head);
    std::optional<std::size_t> readClassChain(int head);
    std::string readCString(int head);
    Ref<Object> readContents(const ArchivedClass& archived, std::size_t slot);
    Ref<Object> readValueObject(const std::string& name);
    Ref<Object> readNumberOrValue(bool isNumber);
    std::size_t readCount(const char* type);
    Ref<Object> requireObject();
    void skipRestOfObject();

    Ref<Data> data_;
    typedstream::Input in_;
    std::vector<TableEntry> table_;
    std::vector<ArchivedClass> classes_;
    std::unordered_map<std::string, int> classVersions_;
    std::unordered_map<std::string, std::string> substitutions_;
    int depth_ = 0;
};

} // namespace ns
