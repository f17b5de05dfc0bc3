#pragma once
// Writes an object graph as a keyed archive in the platform's structure: a
// property list whose "$objects" table holds every object once ("$null" first),
// whose "$top" names the root objects, and whose references are UIDs into the
// table. Objects that support coding write themselves through encodeWithCoder;
// the foundation's value classes are written in the platform's own forms, so an
// outside keyed-archive reader can read what this one writes.
#include "foundation/archives/Coder.h"
#include "foundation/archives/ObjectReferenceTable.h"
#include "foundation/plist/PropertyListBinaryBuilder.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/text/StringHash.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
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
    // The archive as written, once finished; empty for an archive written into an output.
    Data* encodedData() const { return data_.get(); }
    // The archive's property list ("$archiver", "$version", "$top", "$objects"),
    // once finished into the archiver's data.
    Dictionary* propertyList() const;

protected:
    // Writes into new data, answered by encodedData after finishEncoding.
    KeyedArchiver();
    // Appends the archive to `data` at finishEncoding (initForWritingWithMutableData:).
    explicit KeyedArchiver(MutableData* data);
    // Writes the archive in binary form into `output` as objects are encoded,
    // so that a large archive is never held whole: each object's entry goes
    // out once the archive is past 65,535 entries, when the size of a
    // reference is settled. finishEncoding writes the rest. An object that
    // fails after part of it went out cannot be taken back, so the archive
    // then refuses to be finished; the caller discards the output.
    explicit KeyedArchiver(ByteOutput& output);

private:
    KeyedArchiver(MutableData* data, ByteOutput* output);

    // Each object's entry goes into the binary writer's tables as soon as
    // the object is encoded, its dictionary after everything it refers to,
    // so an archive is never held twice (as fields, then as entries). An
    // object's fields wait in its level until it is done; entries_ maps each
    // archive reference to its entry. Other formats read the binary list back.
    enum class FieldType : std::uint8_t { UID, Conditional, Bool, Int, Float, Double, Text, Bytes, UIDList };
    struct Field {
        std::uint64_t payload; // the value; Text and Bytes: index in texts_; UIDList: offset in lists_;
                               // Conditional: index in conditionals_
        std::uint32_t key;     // index in keys_
        FieldType type;
    };
    // The fields of an object being written; level 0 is the archive's top.
    struct Level {
        std::vector<Field> fields;
        std::uint64_t stamp = 0;
    };
    // How far each store had grown when an object began, so that a failed one leaves nothing behind.
    struct Marks {
        plist::BinaryBuilder::Mark entries;
        std::size_t texts, lists, values, conditionals, pending;
    };
    // A reference to a conditional object, set once finishEncoding knows
    // whether the object was written.
    struct PendingReference {
        plist::BinaryBuilder::Container container;
        std::size_t position;
        std::size_t conditional;
    };

    std::uint64_t referenceFor(Object* object);
    std::uint64_t referenceForValue(Object* object);
    std::optional<std::uint64_t> valueReference(const Object* object) const;
    // The reference of `object` if it has been written.
    std::optional<std::uint64_t> writtenReference(const Object* object) const;
    void writeFormOf(Object* object, std::uint64_t reference);
    bool writeValueForm(Object* object, std::uint64_t reference);
    std::uint64_t referenceForClass(Class* cls);
    void forgetEntriesFrom(std::uint64_t reference, const Marks& marks);
    void forgetIdentities();
    void checkNotFinished(const char* operation) const;
    std::uint32_t keyNamed(std::string_view exactKey);
    std::uint32_t keyEntry(std::uint32_t key);
    void put(std::string_view key, FieldType type, std::uint64_t payload);
    std::uint64_t blob(std::string_view bytes);
    std::uint64_t list(const std::vector<std::uint64_t>& references);
    std::vector<std::uint64_t> referencesTo(const std::vector<Ref<Object>>& objects);
    void setForm(std::uint64_t reference, const std::vector<Field>& fields);
    std::uint32_t dictionaryOf(const std::vector<Field>& fields);
    void writeBinary(ByteOutput& out);
    void writeFinishedEntries();

    Ref<MutableData> data_;
    ByteOutput* output_ = nullptr;
    // An object failed after part of it was written into output_.
    bool unfinishable_ = false;
    PropertyListFormat outputFormat_ = PropertyListFormat::Binary;
    std::unique_ptr<plist::BinaryBuilder> builder_;
    // Grows by blocks: doubling a large archive's list would hold it twice over for a moment.
    plist::BlockTable<std::uint32_t> entries_;
    std::vector<Level> levels_;
    std::size_t openLevels_ = 1;
    // The text of each string or data field; a deque keeps it in place for the builder.
    std::deque<std::string> texts_;
    std::vector<std::uint64_t> lists_;
    std::vector<Ref<Object>> values_;
    // Keys as written (escaped), each once; a deque keeps their text in place.
    std::deque<std::string> keys_;
    StringMap<std::uint32_t> keyIndices_;
    // Each key's string entry, once it has one.
    std::vector<std::uint32_t> keyEntries_;
    // The key entries of the dictionary being numbered.
    std::vector<std::uint32_t> keyScratch_;
    // For each key, the stamp of the latest level that used it: a level whose
    // own stamp is later has not, so its fields need no search for the key.
    std::vector<std::uint64_t> keyStamps_;
    std::uint64_t levelsBegun_ = 0;
    // Identity of each object written other than values, each kept alive
    // while anything else holds it, so that no address it may be met at is reused.
    ObjectReferenceTable references_;
    // The archive references of values, found through their entries.
    plist::IndexTable valueReferences_;
    std::unordered_map<const Class*, std::uint64_t> classReferences_;
    // Objects referred to conditionally before they were written, and where.
    std::vector<Ref<Object>> conditionals_;
    std::vector<PendingReference> pending_;
    std::size_t depth_ = 0;
    mutable Ref<Dictionary> propertyList_;
    // Where the archive begins in data_, which may have held bytes before it.
    std::size_t archiveStart_ = 0;
    bool finished_ = false;
};

} // namespace ns
