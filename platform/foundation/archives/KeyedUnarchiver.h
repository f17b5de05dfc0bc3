#pragma once
// Reads a keyed archive in the platform's structure (see KeyedArchiver.h) back
// into objects. Each archived object is made through the runtime by its class
// name (falling back along its recorded superclasses to the first one known),
// told initWithCoder and then awakeAfterUsingCoder, and the object those answer
// stands for it everywhere it is referenced. A plain value (string, number,
// data, list, dictionary) read from a binary archive lives at least as long
// as the initWithCoder that asked for it runs; one that nothing else holds
// then may be let go and read again, equal, for a later reference. Malformed or hostile archives raise
// NSInvalidArgumentException (not an archive) or
// NSInvalidUnarchiveOperationException (bad contents); they never crash.
#include "foundation/archives/Coder.h"
#include "foundation/runtime/SystemPagesAllocator.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace ns {

class Array;
class BinaryPropertyListObjects;
class FileBuffer;
class Number;

class NS_EXPORT KeyedUnarchiver : public Coder {
    NS_OBJECT(KeyedUnarchiver, Coder)

    ~KeyedUnarchiver() override;
    // An unarchiver on an archive already read as a property list.
    static Ref<KeyedUnarchiver> withPropertyList(Object* propertyList);

    // The object archived under "root", or nil.
    static Ref<Object> unarchiveObjectWithData(std::span<const std::uint8_t> bytes);
    static Ref<Object> unarchiveObjectWithData(const Data* data);
    // The same, letting go of the bytes once they are read, so a large
    // archive's bytes are not held while its objects are made.
    static Ref<Object> unarchiveObjectWithData(std::vector<std::uint8_t>&& bytes);
    // The same for a file read whole: a mapped file's pages are given back to
    // the system as its objects are made, so a large archive is not held whole
    // beside them (the few pages read again come from the system's file cache).
    static Ref<Object> unarchiveObjectWithFile(FileBuffer& file);

    bool allowsKeyedCoding() const override { return true; }
    bool containsValueForKey(std::string_view key) const override;
    Ref<Object> decodeObjectForKey(std::string_view key) override;
    bool decodeBoolForKey(std::string_view key) override;
    int decodeIntForKey(std::string_view key) override { return decodeInt32ForKey(key); }
    std::int32_t decodeInt32ForKey(std::string_view key) override;
    std::int64_t decodeInt64ForKey(std::string_view key) override;
    float decodeFloatForKey(std::string_view key) override;
    double decodeDoubleForKey(std::string_view key) override;
    std::vector<std::uint8_t> decodeBytesForKey(std::string_view key) override;
    bool isDecodingObject(const Object* object) const override;
    // Ends reading; later decoding raises NSInvalidUnarchiveOperationException.
    void finishDecoding();

protected:
    // initForReadingWithData: reads the property list and checks the archive's frame.
    explicit KeyedUnarchiver(std::span<const std::uint8_t> bytes);

private:
    KeyedUnarchiver() = default;
    // Keeps the bytes of a binary archive, whose objects are read from them as
    // they are made; lets go of any other archive's once they are read.
    explicit KeyedUnarchiver(std::vector<std::uint8_t>&& bytes);
    void readArchive(std::span<const std::uint8_t> bytes);
    void adoptArchive(Object* propertyList);
    void adoptBinaryArchive(std::span<const std::uint8_t> bytes);
    // The archived form (or plain value) of object `uid`.
    Ref<Object> storedObject(std::uint64_t uid, const char* operation);

    enum class State : std::uint8_t { Waiting, Decoding, Done };
    // 16 bytes: a large archive has an entry per object.
    struct Entry {
        // Once done: the object. While decoding: the instance being filled
        // in, which a reference back to the entry may receive (none for a
        // value form, built from its contents).
        Ref<Object> object;
        State state = State::Waiting;
        // Whether a reference back received the instance being filled in.
        bool referencedWhileDecoding = false;
    };

    Object* archivedValueForKey(std::string_view key, const char* operation) const;
    Number* numberForKey(std::string_view key, const char* operation) const;
    Ref<Object> objectForReference(Object* reference, const char* operation);
    Ref<Object> objectAt(std::uint64_t uid, const char* operation);
    // `isValue`: whether the object is a plain value, equal whenever it is read.
    Ref<Object> decodeEntry(std::uint64_t uid, const char* operation, bool& isValue);
    void releaseForm(std::uint64_t uid);
    void forgetUnheldValues(std::size_t firstValue);
    Class* classOf(const Dictionary* form, const char* operation);
    Ref<Object> decodeCustomObject(Class* cls, const Dictionary* form, std::uint64_t uid,
                                   const char* operation);
    Ref<Object> decodeDecimalForm(const Dictionary* form, const char* operation);
    Ref<Object> decodeValueForm(Class* cls, const Dictionary* form, const char* operation);
    // A field of a value form, inline or referenced; nil when absent.
    Ref<Object> fieldOf(const Dictionary* form, std::string_view key, const char* operation);
    template <class T>
    T* requiredField(const Ref<Object>& value, std::string_view key, const char* operation);
    std::vector<Ref<Object>> objectsUnder(const Dictionary* form, std::string_view key,
                                          const char* operation);
    [[noreturn]] void fail(const char* operation, const std::string& reason) const;

    Ref<Dictionary> archive_;
    Ref<Dictionary> top_;
    // A property list given or read whole: its $objects.
    Array* objects_ = nullptr;
    // A binary archive read one object at a time: its bytes when owned here,
    // and the list index of its $objects.
    std::vector<std::uint8_t> bytes_;
    std::unique_ptr<BinaryPropertyListObjects> binary_;
    std::size_t binaryObjects_ = 0;
    // The file the bytes are mapped from, whose pages are given back every
    // so many objects read.
    FileBuffer* file_ = nullptr;
    std::size_t readSinceRelease_ = 0;
    // A large archive's entries take megabytes for the read alone.
    std::vector<Entry, SystemPagesAllocator<Entry>> entries_;
    // The values read for the objects under way, to be let go when unheld.
    std::vector<std::uint64_t> values_;
    std::unordered_map<std::uint64_t, Class*> classes_;
    // The dictionaries of the objects being read, innermost last; empty at the top level.
    std::vector<const Dictionary*> containers_;
    // The instances whose initWithCoder is under way, innermost last.
    std::vector<const Object*> decoding_;
    std::size_t depth_ = 0;
    bool finished_ = false;
    // Whether the archive's property list was read here (and not given):
    // then an object's form is let go once the object is made, so the forms
    // and the objects made from them are not all held at once.
    bool ownsArchive_ = false;
};

} // namespace ns
