#pragma once
// Writes an object graph as a keyed archive in the platform's structure: a
// property list whose "$objects" table holds every object once ("$null" first),
// whose "$top" names the root objects, and whose references are UIDs into the
// table. Objects that support coding write themselves through encodeWithCoder;
// the foundation's value classes are written in the platform's own forms, so an
// outside keyed-archive reader can read what this one writes.
#include "foundation/archives/Coder.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/text/StringHash.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace ns {

class NS_EXPORT KeyedArchiver : public Coder {
    NS_OBJECT(KeyedArchiver, Coder)

    ~KeyedArchiver() override;

    // The binary property-list archive of `rootObject`, under the key "root".
    static Ref<Data> archivedDataWithRootObject(Object* rootObject);

    // Binary by default; set before finishEncoding.
    void setOutputFormat(PropertyListFormat format) { outputFormat_ = format; }
    PropertyListFormat outputFormat() const { return outputFormat_; }

    bool allowsKeyedCoding() const override { return true; }
    void encodeObject(Object* object, std::string_view key) override;
    // Refers to `object` only if something else writes it unconditionally; otherwise nil.
    void encodeConditionalObject(Object* object, std::string_view key) override;
    void encodeBool(bool value, std::string_view key) override;
    void encodeInt64(std::int64_t value, std::string_view key) override;
    void encodeFloat(float value, std::string_view key) override;
    void encodeDouble(double value, std::string_view key) override;
    void encodeBytes(std::span<const std::uint8_t> bytes, std::string_view key) override;
    // The platform wrote a keyed archive's root object under the key "root".
    void encodeRootObject(Object* rootObject) { encodeObject(rootObject, "root"); }

    // Writes the archive; later encoding raises NSInvalidArchiveOperationException.
    void finishEncoding();
    // The archive as written, once finished.
    Data* encodedData() const { return data_.get(); }
    // The archive's property list ("$archiver", "$version", "$top", "$objects"), once finished.
    Dictionary* propertyList() const { return propertyList_.get(); }

protected:
    // Writes into new data, answered by encodedData after finishEncoding.
    KeyedArchiver();
    // Appends the archive to `data` at finishEncoding (initForWritingWithMutableData:).
    explicit KeyedArchiver(MutableData* data);

private:
    std::uint64_t referenceFor(Object* object);
    Ref<Object> archiveFormOf(Object* object);
    Ref<Object> encodedValueForm(Object* object);
    std::uint64_t referenceForClass(Class* cls);
    void forgetEntriesFrom(std::uint64_t reference);
    MutableDictionary* currentContainer() const;
    void put(Object* value, std::string_view key);
    void checkNotFinished(const char* operation) const;
    // A reference to `object` as the value forms write it, and a list of them.
    Ref<Object> referenceObject(Object* object);
    Ref<Array> referenceArray(const std::vector<Ref<Object>>& objects);

    Ref<MutableData> data_;
    PropertyListFormat outputFormat_ = PropertyListFormat::Binary;
    Ref<MutableDictionary> top_;
    std::vector<Ref<Object>> objects_;
    // Identity of each object written, kept alive so that no address is reused while archiving.
    std::unordered_map<const Object*, std::uint64_t> references_;
    std::vector<std::pair<std::uint64_t, Ref<Object>>> encoded_;
    StringMap<std::uint64_t> valueReferences_;
    std::unordered_map<const Class*, std::uint64_t> classReferences_;
    // The dictionaries of the objects being written, innermost last; empty at the top level.
    std::vector<MutableDictionary*> containers_;
    // References written conditionally before their object was written, settled at finishEncoding.
    struct ConditionalReference {
        Ref<MutableDictionary> container;
        std::string key;
        Ref<Object> object;
        // The nil reference written meanwhile; settled only if the key still holds it.
        Ref<Object> placeholder;
    };
    std::vector<ConditionalReference> conditionals_;
    std::size_t depth_ = 0;
    Ref<Dictionary> propertyList_;
    bool finished_ = false;
};

} // namespace ns
