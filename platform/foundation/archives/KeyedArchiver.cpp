/*
 * Turns an object graph into a flat table of entries that refer to each other by index.
 * encodeObject gets an object's reference from referenceFor, which reserves an entry, opens a
 * level of fields, lets encodeWithCoder fill it through put, and has setForm make the fields a
 * dictionary. Plain strings, numbers and data are shared by content, other objects by identity.
 * Nested calls share the builder, the tables and the level stack, so a failed object is rolled
 * back from all of them together. finishEncoding comes last, and encoding after it raises.
 */
#include "foundation/archives/KeyedArchiver.h"

#include "foundation/archives/KeyedArchiveFormat.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include <algorithm>
#include <bit>

namespace ns {

NS_DEFINE_CLASS_NAMED(KeyedArchiver, "NSKeyedArchiver")

using namespace keyedarchive;

// An archive reference or key with no entry yet.
static constexpr std::uint32_t unnumbered = static_cast<std::uint32_t>(-1);

KeyedArchiver::KeyedArchiver() : KeyedArchiver(make<MutableData>().get()) {}

// The archive goes to the output; the empty data object only keeps data_ from being null.
KeyedArchiver::KeyedArchiver(ByteOutput& output) : KeyedArchiver(make<MutableData>().get(), &output) {}

KeyedArchiver::KeyedArchiver(MutableData* data) : KeyedArchiver(data, nullptr) {}

KeyedArchiver::KeyedArchiver(MutableData* data, ByteOutput* output)
    : data_(data), output_(output), builder_(std::make_unique<plist::BinaryBuilder>()), levels_(1) {
    if (!data)
        raise(NSInvalidArgumentException, "*** -[NSKeyedArchiver initForWritingWithMutableData:]: nil data");
    if (output_) builder_->streamInto(*output_);
    // Entry 0 is the null object, which lets nil be written as reference 0 without a lookup.
    values_.push_back(String::with(NullObject));
    entries_.push_back(builder_->object(values_.back().get()));
    // Level 0 stays open for the whole archive and takes the keys encoded outside any object.
    levels_[0].stamp = ++levelsBegun_;
}

KeyedArchiver::~KeyedArchiver() = default;

Ref<Data> KeyedArchiver::archivedDataWithRootObject(Object* rootObject) {
    auto archiver = make<KeyedArchiver>();
    archiver->encodeRootObject(rootObject);
    archiver->finishEncoding();
    return archiver->encodedData();
}

void KeyedArchiver::checkNotFinished(const char* operation) const {
    if (finished_)
        raise(NSInvalidArchiveOperationException,
              "*** -[NSKeyedArchiver %s]: archive already finished, cannot encode anything more", operation);
    if (unfinishable_)
        raise(NSInvalidArchiveOperationException,
              "*** -[NSKeyedArchiver %s]: an object failed after part of the archive was written", operation);
}

// Entries after a conditional reference still to be settled wait for it,
// as the output holds them in order.
void KeyedArchiver::writeFinishedEntries() {
    // The front of pending_ sets the limit, so pending references must stay in the order of their
    // containers.
    builder_->writeFinished(pending_.empty() ? builder_->mark().objects : pending_.front().container.index);
}

std::uint32_t KeyedArchiver::keyNamed(std::string_view exactKey) {
    if (auto found = keyIndices_.find(exactKey); found != keyIndices_.end()) return found->second;
    const auto index = static_cast<std::uint32_t>(keys_.size());
    // keys_, keyStamps_ and keyEntries_ run parallel under one index, so a new key has to extend
    // all three.
    keys_.emplace_back(exactKey);
    keyIndices_.emplace(keys_.back(), index);
    keyStamps_.push_back(0);
    keyEntries_.push_back(unnumbered);
    return index;
}

std::uint32_t KeyedArchiver::keyEntry(std::uint32_t key) {
    // The key's string is made on first use. A rollback that removes the string resets this to
    // unnumbered, and the next use makes it again.
    if (keyEntries_[key] == unnumbered) keyEntries_[key] = builder_->string(keys_[key]);
    return keyEntries_[key];
}

// A key set again on the same object takes the place of its first value, as
// in a dictionary.
void KeyedArchiver::put(std::string_view key, FieldType type, std::uint64_t payload) {
    const std::uint32_t index = key.starts_with('$') ? keyNamed(escapedKey(key)) : keyNamed(key);
    Level& level = levels_[openLevels_ - 1];
    // Stamps grow with each level begun, so a key stamp below this level's proves the key is not
    // here yet and saves the search. A higher one may come from a nested object: if this level has
    // stamp 5 and a child with stamp 6 used the key, the fields must be searched, as the key may
    // or may not have been set here before the child.
    if (keyStamps_[index] >= level.stamp) {
        for (Field& field : level.fields) {
            if (field.key != index) continue;
            field.type = type;
            field.payload = payload;
            return;
        }
    }
    keyStamps_[index] = level.stamp;
    level.fields.push_back({payload, index, type});
}

std::uint64_t KeyedArchiver::blob(std::string_view bytes) {
    // The field outlives the caller's buffer, so the bytes are copied and the payload is the
    // copy's index in texts_.
    texts_.emplace_back(bytes);
    return texts_.size() - 1;
}

std::uint64_t KeyedArchiver::list(const std::vector<std::uint64_t>& references) {
    // The count goes first and its offset identifies the list: with 4 words already stored,
    // references 7 and 9 are added as 2, 7, 9 and the result is 4.
    const std::uint64_t offset = lists_.size();
    lists_.push_back(references.size());
    lists_.insert(lists_.end(), references.begin(), references.end());
    return offset;
}

void KeyedArchiver::setForm(std::uint64_t reference, const std::vector<Field>& fields) {
    entries_[reference] = dictionaryOf(fields);
    // The lists were made for this object's fields alone, after those of
    // any object that is still open; numbered, they are done with.
    std::size_t firstList = lists_.size();
    // The lowest offset among the list fields is where this object's lists begin; without such a
    // field nothing is cut.
    for (const Field& field : fields)
        if (field.type == FieldType::UIDList) firstList = std::min<std::size_t>(firstList, field.payload);
    lists_.resize(firstList);
}

void KeyedArchiver::encodeObject(Object* object, std::string_view key) {
    checkNotFinished("encodeObject:forKey:");
    // This may open and close nested levels, so it has to be complete before put stores into the
    // level on top, which is then this object's again.
    const std::uint64_t reference = referenceFor(object);
    put(key, FieldType::UID, reference);
}

void KeyedArchiver::encodeConditionalObject(Object* object, std::string_view key) {
    checkNotFinished("encodeConditionalObject:forKey:");
    // An object already in the archive is referred to at once, and nil becomes reference 0. Any
    // other leaves an index into conditionals_, which holds the object alive so that its address
    // stays its own until the reference is settled.
    const std::optional<std::uint64_t> found = object ? writtenReference(object) : std::nullopt;
    if (object && !found) {
        conditionals_.push_back(object);
        put(key, FieldType::Conditional, conditionals_.size() - 1);
        return;
    }
    put(key, FieldType::UID, found ? *found : 0);
}

void KeyedArchiver::encodeBool(bool value, std::string_view key) {
    checkNotFinished("encodeBool:forKey:");
    put(key, FieldType::Bool, value);
}

void KeyedArchiver::encodeInt64(std::int64_t value, std::string_view key) {
    checkNotFinished("encodeInt64:forKey:");
    // The payload carries the bit pattern, so a negative value survives the unsigned type: -1 is
    // held as 18446744073709551615.
    put(key, FieldType::Int, static_cast<std::uint64_t>(value));
}

void KeyedArchiver::encodeFloat(float value, std::string_view key) {
    checkNotFinished("encodeFloat:forKey:");
    // Kept as a 32-bit float with its own field type, where the base class would widen it to a
    // double.
    put(key, FieldType::Float, std::bit_cast<std::uint32_t>(value));
}

void KeyedArchiver::encodeDouble(double value, std::string_view key) {
    checkNotFinished("encodeDouble:forKey:");
    put(key, FieldType::Double, std::bit_cast<std::uint64_t>(value));
}

void KeyedArchiver::encodeBytes(std::span<const std::uint8_t> bytes, std::string_view key) {
    checkNotFinished("encodeBytes:length:forKey:");
    put(key, FieldType::Bytes, blob({reinterpret_cast<const char*>(bytes.data()), bytes.size()}));
}

// Plain strings, numbers and data are values: equal ones share one entry
// however many objects carry them, as they do in the property list itself.
static bool isWrittenByValue(const Object* object) {
    // A mutable string can change after it is written, and a string that supports coding writes
    // its own form, so both go by identity.
    if (ns::dynamicCast<const String>(object))
        return !ns::dynamicCast<const MutableString>(object) && !object->supportsCoding();
    // The class must match exactly, so an instance of a subclass goes by identity.
    return object->isa() == Number::classObject() || object->isa() == Data::classObject();
}

// Multiplying by an odd constant spreads small, close entry numbers over 64 bits, and two
// different entries cannot get the same hash.
static std::uint64_t valueHash(std::uint32_t entry) { return std::uint64_t{entry} * 0x9e3779b97f4a7c15ull; }

// The archive reference of the value equal to `object`, if one was written.
// Values are found by what they hold, never by identity: the objects
// encodeWithCoder makes for them on the fly need not outlive the call.
std::optional<std::uint64_t> KeyedArchiver::valueReference(const Object* object) const {
    // A value can have a builder entry and still no archive reference, for instance a text used
    // only as a key so far; the search below then finds nothing.
    const std::optional<std::uint32_t> entry = builder_->numbered(object);
    if (!entry) return std::nullopt;
    return valueReferences_.find(valueHash(*entry), [&](std::uint32_t r) { return entries_[r] == *entry; });
}

std::optional<std::uint64_t> KeyedArchiver::writtenReference(const Object* object) const {
    return isWrittenByValue(object) ? valueReference(object) : references_.find(object);
}

std::uint64_t KeyedArchiver::referenceForValue(Object* object) {
    if (const std::optional<std::uint64_t> found = valueReference(object)) return *found;
    if (depth_ >= MaximumNestingDepth)
        raise(NSInvalidArchiveOperationException,
              "*** -[NSKeyedArchiver encodeObject:forKey:]: object graph nested deeper than %zu",
              MaximumNestingDepth);
    const std::uint64_t reference = entries_.size();
    // References are stored in 32 bits and the all-ones value means unnumbered, so the highest
    // usable reference is 4294967294.
    if (reference >= unnumbered) raise(NSInvalidArchiveOperationException, "Archive has too many objects");
    // The text the builder keeps is the archive's own copy, and only a new one is kept.
    std::uint32_t entry;
    if (auto* number = ns::dynamicCast<Number>(object)) {
        entry = builder_->object(number);
    } else {
        // A result below this count is an entry the builder already had, so the fresh copy is
        // dropped. With 10 objects numbered, a new text gets 10 and its copy stays, while a
        // repeated one gets a lower number and its copy goes.
        const std::size_t numbered = builder_->mark().objects;
        const bool isString = ns::dynamicCast<String>(object) != nullptr;
        texts_.emplace_back(isString ? std::string_view(static_cast<String*>(object)->string())
                                     : static_cast<Data*>(object)->view());
        entry = isString ? builder_->string(texts_.back()) : builder_->data(texts_.back());
        if (entry < numbered) texts_.pop_back();
    }
    entries_.push_back(entry);
    // valueReference has just found no equal value, so the comparison answers false and the
    // reference is simply added.
    valueReferences_.findOrAdd(valueHash(entry), static_cast<std::uint32_t>(reference),
                               [](std::uint32_t) { return false; });
    return reference;
}

std::uint64_t KeyedArchiver::referenceFor(Object* object) {
    if (!object) return 0;
    if (isWrittenByValue(object)) return referenceForValue(object);
    if (const std::optional<std::uint64_t> found = references_.find(object)) return *found;
    if (depth_ >= MaximumNestingDepth)
        raise(NSInvalidArchiveOperationException,
              "*** -[NSKeyedArchiver encodeObject:forKey:]: object graph nested deeper than %zu",
              MaximumNestingDepth);
    // The entry is reserved before the object writes itself, so an object met
    // again inside its own graph refers to this entry instead of recursing.
    const std::uint64_t reference = entries_.size();
    // Taken before the entry is reserved, so that a failure can cut the tables back to where they
    // stood before this object.
    const Marks marks{builder_->mark(), texts_.size(),        lists_.size(),
                      values_.size(),   conditionals_.size(), pending_.size()};
    entries_.push_back(unnumbered);
    references_.insert(object, reference);
    ++depth_;
    try {
        writeFormOf(object, reference);
    } catch (...) {
        // The depth is restored on failure too, because a caller may catch the exception and go on
        // encoding.
        --depth_;
        forgetEntriesFrom(reference, marks);
        throw;
    }
    --depth_;
    writeFinishedEntries();
    return reference;
}

// Everything from `reference` on was made while writing the object that
// failed, and nothing older refers to it, so dropping it leaves a consistent archive.
void KeyedArchiver::forgetEntriesFrom(std::uint64_t reference, const Marks& marks) {
    // When the builder can no longer go back to the mark, half an object would remain, so the
    // archiver refuses all further encoding and finishEncoding as well.
    if (!builder_->canRollBack(marks.entries)) {
        unfinishable_ = true;
        return;
    }
    entries_.resize(reference);
    builder_->rollBack(marks.entries);
    // Keys stay registered, but a string numbered at or after the mark is gone. With a mark of 20,
    // a key at 12 keeps its entry and one at 25 is made again by keyEntry. Key stamps need no
    // reset, since a stale one only costs put a search.
    for (std::uint32_t& entry : keyEntries_)
        if (entry != unnumbered && entry >= marks.entries.objects) entry = unnumbered;
    texts_.resize(marks.texts);
    lists_.resize(marks.lists);
    values_.resize(marks.values);
    conditionals_.resize(marks.conditionals);
    pending_.resize(marks.pending);
    references_.forgetFrom(reference);
    valueReferences_.forgetFrom(static_cast<std::uint32_t>(reference));
    // Classes first met inside the failed object lose their descriptions with it and are described
    // again when next needed.
    std::erase_if(classReferences_, [&](const auto& entry) { return entry.second >= reference; });
}

void KeyedArchiver::writeFormOf(Object* object, std::uint64_t reference) {
    if (!object->supportsCoding()) {
        if (writeValueForm(object, reference)) return;
        raise(NSInvalidArgumentException,
              "*** -[NSKeyedArchiver encodeObject:forKey:]: %@ does not support keyed archiving",
              object->className());
    }
    // classForCoder lets an object be archived under a class other than its own.
    const std::uint64_t classReference = referenceForClass(object->classForCoder());
    // Levels are kept for reuse, so a deep graph allocates their fields once.
    if (openLevels_ == levels_.size()) levels_.emplace_back();
    // This reference is not used after encodeWithCoder, during which nested objects can grow
    // levels_; the fields are indexed afresh for setForm.
    Level& level = levels_[openLevels_++];
    level.fields.clear();
    level.stamp = ++levelsBegun_;
    // Added directly rather than through put, which would escape the key to "$$class". A caller's
    // own "$class" therefore cannot replace this field.
    level.fields.push_back({classReference, keyNamed(ClassKey), FieldType::UID});
    try {
        object->encodeWithCoder(this);
    } catch (...) {
        --openLevels_;
        throw;
    }
    setForm(reference, levels_[--openLevels_].fields);
}

std::uint64_t KeyedArchiver::referenceForClass(Class* cls) {
    if (auto found = classReferences_.find(cls); found != classReferences_.end()) return found->second;
    const std::uint64_t reference = entries_.size();
    auto description = builder_->dictionary(2);
    // In a dictionary of two pairs the keys take slots 0 and 1 and their values slots 2 and 3.
    builder_->setReference(description, 0, builder_->string(ClassNameKey));
    builder_->setReference(description, 2, builder_->string(cls->name()));
    builder_->setReference(description, 1, builder_->string(ClassesKey));
    // The array needs its size when it is made, so the superclass chain is walked once to count
    // and again to fill, from the class itself up to its root.
    std::size_t depth = 0;
    for (Class* c = cls; c; c = c->superclass())
        ++depth;
    auto chain = builder_->array(depth);
    builder_->setReference(description, 3, chain.index);
    std::size_t position = 0;
    for (Class* c = cls; c; c = c->superclass())
        builder_->setReference(chain, position++, builder_->string(c->name()));
    entries_.push_back(description.index);
    classReferences_[cls] = reference;
    return reference;
}

void KeyedArchiver::finishEncoding() {
    // A second call does nothing, so the archive is not written twice.
    if (finished_) return;
    checkNotFinished("finishEncoding");
    if (output_) {
        if (outputFormat_ != PropertyListFormat::Binary)
            raise(NSInvalidArgumentException, "*** -[NSKeyedArchiver finishEncoding]: an output takes binary archives");
        writeBinary(*output_);
    } else if (outputFormat_ == PropertyListFormat::Binary) {
        // The caller's data may already hold bytes, so the start is noted for propertyList to skip
        // them.
        archiveStart_ = data_->length();
        ByteOutput out(data_->storage());
        writeBinary(out);
    } else {
        // Other formats go by way of a binary archive in memory, which is read back as a property
        // list and then written in the format asked for.
        std::vector<std::uint8_t> binary;
        ByteOutput out(binary);
        writeBinary(out);
        propertyList_ = dynamicCast<Dictionary>(PropertyListSerialization::propertyListWithData(binary).get());
        Ref<Data> bytes = PropertyListSerialization::dataWithPropertyList(propertyList_, outputFormat_);
        data_->appendBytes(bytes->span());
    }
    finished_ = true;
}

void KeyedArchiver::forgetIdentities() {
    // Swapping with an empty vector gives back the memory as well as the objects, where clear
    // would keep the capacity. Call this only when no more objects are to be encoded: one already
    // written would no longer be recognised, and unsettled conditional references would be lost.
    std::vector<Ref<Object>>().swap(conditionals_);
    std::vector<PendingReference>().swap(pending_);
    references_.clear();
}

Dictionary* KeyedArchiver::propertyList() const {
    // An archive written into an output left no bytes here.
    if (!finished_ || data_->length() == archiveStart_) return nullptr;
    // A binary archive's list is read back from its bytes, only when asked.
    if (!propertyList_)
        propertyList_ = dynamicCast<Dictionary>(
            PropertyListSerialization::propertyListWithData(data_->span().subspan(archiveStart_)).get());
    // The caller borrows this pointer; propertyList_ holds the list, and later calls return the
    // same one.
    return propertyList_.get();
}

} // namespace ns
