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

KeyedArchiver::KeyedArchiver(MutableData* data)
    : data_(data), builder_(std::make_unique<plist::BinaryBuilder>()), levels_(1) {
    if (!data)
        raise(NSInvalidArgumentException, "*** -[NSKeyedArchiver initForWritingWithMutableData:]: nil data");
    values_.push_back(String::with(NullObject));
    entries_.push_back(builder_->object(values_.back().get()));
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
}

std::uint32_t KeyedArchiver::keyNamed(std::string_view exactKey) {
    if (auto found = keyIndices_.find(exactKey); found != keyIndices_.end()) return found->second;
    const auto index = static_cast<std::uint32_t>(keys_.size());
    keys_.emplace_back(exactKey);
    keyIndices_.emplace(keys_.back(), index);
    keyStamps_.push_back(0);
    keyEntries_.push_back(unnumbered);
    return index;
}

std::uint32_t KeyedArchiver::keyEntry(std::uint32_t key) {
    if (keyEntries_[key] == unnumbered) keyEntries_[key] = builder_->string(keys_[key]);
    return keyEntries_[key];
}

// A key set again on the same object takes the place of its first value, as
// in a dictionary.
void KeyedArchiver::put(std::string_view key, FieldType type, std::uint64_t payload) {
    const std::uint32_t index = key.starts_with('$') ? keyNamed(escapedKey(key)) : keyNamed(key);
    Level& level = levels_[openLevels_ - 1];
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
    texts_.emplace_back(bytes);
    return texts_.size() - 1;
}

std::uint64_t KeyedArchiver::list(const std::vector<std::uint64_t>& references) {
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
    for (const Field& field : fields)
        if (field.type == FieldType::UIDList) firstList = std::min<std::size_t>(firstList, field.payload);
    lists_.resize(firstList);
}

void KeyedArchiver::encodeObject(Object* object, std::string_view key) {
    checkNotFinished("encodeObject:forKey:");
    const std::uint64_t reference = referenceFor(object);
    put(key, FieldType::UID, reference);
}

void KeyedArchiver::encodeConditionalObject(Object* object, std::string_view key) {
    checkNotFinished("encodeConditionalObject:forKey:");
    const std::optional<std::uint64_t> found = object ? references_.find(object) : std::nullopt;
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
    put(key, FieldType::Int, static_cast<std::uint64_t>(value));
}

void KeyedArchiver::encodeFloat(float value, std::string_view key) {
    checkNotFinished("encodeFloat:forKey:");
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
// The key is empty for objects that are written by identity.
static std::string valueKey(Object* object) {
    if (auto* string = ns::dynamicCast<String>(object);
        string && !ns::dynamicCast<MutableString>(object) && !object->supportsCoding())
        return "s" + string->string();
    if (auto* number = ns::dynamicCast<Number>(object); number && object->isa() == Number::classObject()) {
        std::uint64_t bits = 0;
        switch (number->kind()) {
        case Number::Kind::Bool:
            bits = number->boolValue();
            break;
        case Number::Kind::Signed:
            bits = static_cast<std::uint64_t>(number->longLongValue());
            break;
        case Number::Kind::Unsigned:
            bits = number->unsignedLongLongValue();
            break;
        case Number::Kind::Float:
        case Number::Kind::Double:
            bits = std::bit_cast<std::uint64_t>(number->doubleValue());
            break;
        }
        return "n" + std::to_string(static_cast<int>(number->kind())) + ":" + std::to_string(bits);
    }
    if (auto* data = ns::dynamicCast<Data>(object); data && object->isa() == Data::classObject())
        return "d" + std::string(data->view());
    return {};
}

std::uint64_t KeyedArchiver::referenceFor(Object* object) {
    if (!object) return 0;
    if (const std::optional<std::uint64_t> found = references_.find(object)) return *found;
    std::string value = valueKey(object);
    if (!value.empty()) {
        if (auto found = valueReferences_.find(value); found != valueReferences_.end()) return found->second;
    }
    if (depth_ >= MaximumNestingDepth)
        raise(NSInvalidArchiveOperationException,
              "*** -[NSKeyedArchiver encodeObject:forKey:]: object graph nested deeper than %zu",
              MaximumNestingDepth);
    // The entry is reserved before the object writes itself, so an object met
    // again inside its own graph refers to this entry instead of recursing.
    const std::uint64_t reference = entries_.size();
    const Marks marks{builder_->mark(), texts_.size(),        lists_.size(),
                      values_.size(),   conditionals_.size(), pending_.size()};
    entries_.push_back(unnumbered);
    references_.insert(object, reference);
    if (!value.empty()) valueReferences_[std::move(value)] = reference;
    ++depth_;
    try {
        writeFormOf(object, reference);
    } catch (...) {
        --depth_;
        forgetEntriesFrom(reference, marks);
        throw;
    }
    --depth_;
    return reference;
}

// Everything from `reference` on was made while writing the object that
// failed, and nothing older refers to it, so dropping it leaves a consistent archive.
void KeyedArchiver::forgetEntriesFrom(std::uint64_t reference, const Marks& marks) {
    entries_.resize(reference);
    builder_->rollBack(marks.entries);
    for (std::uint32_t& entry : keyEntries_)
        if (entry != unnumbered && entry >= marks.entries.objects) entry = unnumbered;
    texts_.resize(marks.texts);
    lists_.resize(marks.lists);
    values_.resize(marks.values);
    conditionals_.resize(marks.conditionals);
    pending_.resize(marks.pending);
    references_.forgetFrom(reference);
    std::erase_if(valueReferences_, [&](const auto& entry) { return entry.second >= reference; });
    std::erase_if(classReferences_, [&](const auto& entry) { return entry.second >= reference; });
}

void KeyedArchiver::writeFormOf(Object* object, std::uint64_t reference) {
    if (!object->supportsCoding()) {
        if (writeValueForm(object, reference)) return;
        raise(NSInvalidArgumentException,
              "*** -[NSKeyedArchiver encodeObject:forKey:]: %@ does not support keyed archiving",
              object->className());
    }
    const std::uint64_t classReference = referenceForClass(object->classForCoder());
    // Levels are kept for reuse, so a deep graph allocates their fields once.
    if (openLevels_ == levels_.size()) levels_.emplace_back();
    Level& level = levels_[openLevels_++];
    level.fields.clear();
    level.stamp = ++levelsBegun_;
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
    builder_->setReference(description, 0, builder_->string(ClassNameKey));
    builder_->setReference(description, 2, builder_->string(cls->name()));
    builder_->setReference(description, 1, builder_->string(ClassesKey));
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
    if (finished_) return;
    if (outputFormat_ == PropertyListFormat::Binary) {
        archiveStart_ = data_->length();
        ByteOutput out(data_->storage());
        writeBinary(out);
    } else {
        std::vector<std::uint8_t> binary;
        ByteOutput out(binary);
        writeBinary(out);
        propertyList_ = dynamicCast<Dictionary>(PropertyListSerialization::propertyListWithData(binary).get());
        Ref<Data> bytes = PropertyListSerialization::dataWithPropertyList(propertyList_, outputFormat_);
        data_->appendBytes(bytes->span());
    }
    finished_ = true;
}

void KeyedArchiver::finishEncodingInto(ByteOutput& output) {
    checkNotFinished("finishEncoding");
    archiveStart_ = data_->length();
    writeBinary(output);
    finished_ = true;
}

void KeyedArchiver::forgetIdentities() {
    std::vector<Ref<Object>>().swap(conditionals_);
    std::vector<PendingReference>().swap(pending_);
    references_.clear();
}

Dictionary* KeyedArchiver::propertyList() const {
    // An archive written elsewhere (finishEncodingInto) left no bytes here.
    if (!finished_ || data_->length() == archiveStart_) return nullptr;
    // A binary archive's list is read back from its bytes, only when asked.
    if (!propertyList_)
        propertyList_ = dynamicCast<Dictionary>(
            PropertyListSerialization::propertyListWithData(data_->span().subspan(archiveStart_)).get());
    return propertyList_.get();
}

} // namespace ns
