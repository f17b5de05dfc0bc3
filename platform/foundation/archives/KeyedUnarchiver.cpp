#include "foundation/archives/KeyedUnarchiver.h"

#include "foundation/values/Array.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/archives/KeyedArchiveFormat.h"
#include "foundation/files/FileBuffer.h"
#include "foundation/values/Number.h"
#include "foundation/plist/BinaryPropertyListObjects.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/text/String.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace ns {

NS_DEFINE_CLASS_NAMED(KeyedUnarchiver, "NSKeyedUnarchiver")

using namespace keyedarchive;

KeyedUnarchiver::KeyedUnarchiver(std::span<const std::uint8_t> bytes) { readArchive(bytes); }

KeyedUnarchiver::KeyedUnarchiver(std::vector<std::uint8_t>&& bytes) : bytes_(std::move(bytes)) {
    readArchive(bytes_);
    if (!binary_) std::vector<std::uint8_t>().swap(bytes_);
}

void KeyedUnarchiver::readArchive(std::span<const std::uint8_t> bytes) {
    Ref<Object> plist;
    try {
        // A binary archive (every document's) is read object by object as they
        // are made: the whole property list of a large document would take
        // several times the file's size on top of the objects made from it.
        if (BinaryPropertyListObjects::isBinary(bytes)) return adoptBinaryArchive(bytes);
        plist = PropertyListSerialization::propertyListWithData(bytes);
    } catch (const Exception& e) {
        if (e.name() != NSParseErrorException) throw;
        raise(NSInvalidArgumentException, "*** -[NSKeyedUnarchiver initForReadingWithData:]: incomprehensible archive (%@)",
              e.reason());
    }
    adoptArchive(plist);
    ownsArchive_ = true;
}

KeyedUnarchiver::~KeyedUnarchiver() = default;

Ref<KeyedUnarchiver> KeyedUnarchiver::withPropertyList(Object* propertyList) {
    Ref<KeyedUnarchiver> unarchiver = make<KeyedUnarchiver>();
    unarchiver->adoptArchive(propertyList);
    return unarchiver;
}

namespace {

// A document's archive takes some 60 bytes an object, so about a megabyte
// of it is resident at a time. Objects are read roughly in the order they
// were written; the pages read again after a release (shared values, class
// descriptions, the offset table) come from the file cache. Releasing more
// often costs more in page tables torn down and rebuilt than it saves.
constexpr std::size_t objectsBetweenPageReleases = 16384;

[[noreturn]] void refuseIncomprehensibleArchive(const char* why) {
    raise(NSInvalidArgumentException, "*** -[NSKeyedUnarchiver initForReadingWithData:]: incomprehensible archive (%s)", why);
}

// The frame every archive has, read whole or object by object.
void checkArchiveFrame(Object* archiverName, Object* archiveVersion, Object* top, bool hasObjects, Object* first) {
    auto* archiver = ns::dynamicCast<String>(archiverName);
    if (!archiver || archiver->string() != ArchiverName) refuseIncomprehensibleArchive("no NSKeyedArchiver in $archiver");
    auto* version = ns::dynamicCast<Number>(archiveVersion);
    if (!version || version->isFloatingPoint() || version->longLongValue() != ArchiveVersion)
        refuseIncomprehensibleArchive("unknown $version");
    if (!ns::dynamicCast<Dictionary>(top) || !hasObjects) refuseIncomprehensibleArchive("no $top or $objects");
    auto* null = ns::dynamicCast<String>(first);
    if (!null || null->string() != NullObject) refuseIncomprehensibleArchive("$objects does not begin with $null");
}

} // namespace

void KeyedUnarchiver::adoptArchive(Object* propertyList) {
    auto* archive = ns::dynamicCast<Dictionary>(propertyList);
    if (!archive) refuseIncomprehensibleArchive("not a dictionary");
    auto* objects = ns::dynamicCast<Array>(archive->objectForKey(ObjectsKey));
    checkArchiveFrame(archive->objectForKey(ArchiverKey), archive->objectForKey(VersionKey), archive->objectForKey(TopKey),
                      objects != nullptr, objects && objects->count() ? objects->objectAtIndex(0) : nullptr);
    archive_ = archive;
    top_ = ns::dynamicCast<Dictionary>(archive->objectForKey(TopKey));
    objects_ = objects;
    entries_.resize(objects->count());
}

void KeyedUnarchiver::adoptBinaryArchive(std::span<const std::uint8_t> bytes) {
    auto binary = std::make_unique<BinaryPropertyListObjects>(bytes);
    Ref<Object> archiver, version, top;
    std::optional<std::size_t> objects;
    for (const auto& [key, index] : binary->dictionaryEntriesAt(binary->topIndex())) {
        if (key == ArchiverKey)
            archiver = binary->objectAt(index);
        else if (key == VersionKey)
            version = binary->objectAt(index);
        else if (key == TopKey)
            top = binary->objectAt(index);
        else if (key == ObjectsKey)
            objects = index;
    }
    // The list's elements are looked up in the file as they are needed:
    // a copy of a large archive's list would be held through the whole read.
    const std::size_t count = objects ? binary->arrayCountAt(*objects) : 0;
    checkArchiveFrame(archiver.get(), version.get(), top.get(), objects.has_value(),
                      count ? binary->objectAt(binary->arrayElementAt(*objects, 0)).get() : nullptr);
    top_ = ns::dynamicCast<Dictionary>(top.get());
    binaryObjects_ = *objects;
    binary_ = std::move(binary);
    entries_.resize(count);
}

Ref<Object> KeyedUnarchiver::storedObject(std::uint64_t uid, const char* operation) {
    if (!binary_) return objects_->objectAtIndex(uid);
    try {
        if (file_ && ++readSinceRelease_ == objectsBetweenPageReleases) {
            file_->releaseMappedPages();
            readSinceRelease_ = 0;
        }
        return binary_->objectAt(binary_->arrayElementAt(binaryObjects_, uid));
    } catch (const Exception& e) {
        if (e.name() != NSParseErrorException) throw;
        fail(operation, e.reason());
    }
}

Ref<Object> KeyedUnarchiver::unarchiveObjectWithData(std::span<const std::uint8_t> bytes) {
    auto unarchiver = make<KeyedUnarchiver>(bytes);
    Ref<Object> root = unarchiver->decodeObjectForKey(RootKey);
    unarchiver->finishDecoding();
    return root;
}

Ref<Object> KeyedUnarchiver::unarchiveObjectWithData(std::vector<std::uint8_t>&& bytes) {
    auto unarchiver = make<KeyedUnarchiver>(std::move(bytes));
    Ref<Object> root = unarchiver->decodeObjectForKey(RootKey);
    unarchiver->finishDecoding();
    return root;
}

Ref<Object> KeyedUnarchiver::unarchiveObjectWithFile(FileBuffer& file) {
    auto unarchiver = make<KeyedUnarchiver>(file.bytes());
    unarchiver->file_ = &file;
    Ref<Object> root = unarchiver->decodeObjectForKey(RootKey);
    unarchiver->finishDecoding();
    file.releaseMappedPages();
    return root;
}

Ref<Object> KeyedUnarchiver::unarchiveObjectWithData(const Data* data) {
    if (!data) raise(NSInvalidArgumentException, "*** +[NSKeyedUnarchiver unarchiveObjectWithData:]: nil data");
    return unarchiveObjectWithData(data->span());
}

void KeyedUnarchiver::fail(const char* operation, const std::string& reason) const {
    raise(NSInvalidUnarchiveOperationException, "*** -[NSKeyedUnarchiver %s]: %@", operation, reason);
}

void KeyedUnarchiver::finishDecoding() {
    finished_ = true;
    // The decoded objects belong to whoever asked for them now; letting go of
    // them here frees what nobody took. Entries in use by a decoding still
    // under way are kept until it unwinds.
    if (depth_ == 0) {
        decltype(entries_)().swap(entries_);
        values_.clear();
        classes_.clear();
        binary_.reset();
        std::vector<std::uint8_t>().swap(bytes_);
    }
}

Object* KeyedUnarchiver::archivedValueForKey(std::string_view key, const char* operation) const {
    if (finished_) fail(operation, "decoding already finished");
    const Dictionary* container = containers_.empty() ? top_.get() : containers_.back();
    return container->objectForKey(escapedKey(key));
}

bool KeyedUnarchiver::containsValueForKey(std::string_view key) const {
    return archivedValueForKey(key, "containsValueForKey:") != nullptr;
}

Ref<Object> KeyedUnarchiver::decodeObjectForKey(std::string_view key) {
    const char* operation = "decodeObjectForKey:";
    Object* reference = archivedValueForKey(key, operation);
    if (!reference) return nullptr;
    return objectForReference(reference, operation);
}

Number* KeyedUnarchiver::numberForKey(std::string_view key, const char* operation) const {
    Object* value = archivedValueForKey(key, operation);
    if (!value) return nullptr;
    auto* number = ns::dynamicCast<Number>(value);
    if (!number) fail(operation, format("value for key (%@) is not a number", key));
    return number;
}

bool KeyedUnarchiver::decodeBoolForKey(std::string_view key) {
    Number* number = numberForKey(key, "decodeBoolForKey:");
    return number && number->boolValue();
}

std::int64_t KeyedUnarchiver::decodeInt64ForKey(std::string_view key) {
    const char* operation = "decodeInt64ForKey:";
    Number* number = numberForKey(key, operation);
    if (!number) return 0;
    if (number->isFloatingPoint()) {
        const double value = std::trunc(number->doubleValue());
        // 2^63 is the first double beyond the integer range; NaN fails both tests.
        if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
            raise(NSRangeException, "*** -[NSKeyedUnarchiver %s]: value (%@) for key (%@) too large to fit in 64-bit integer",
                  operation, number->stringValue(), key);
        return static_cast<std::int64_t>(value);
    }
    if (number->kind() == Number::Kind::Unsigned &&
        number->unsignedLongLongValue() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        raise(NSRangeException, "*** -[NSKeyedUnarchiver %s]: value (%@) for key (%@) too large to fit in 64-bit integer",
              operation, number->stringValue(), key);
    return number->longLongValue();
}

std::int32_t KeyedUnarchiver::decodeInt32ForKey(std::string_view key) {
    const std::int64_t value = decodeInt64ForKey(key);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        raise(NSRangeException, "*** -[NSKeyedUnarchiver decodeInt32ForKey:]: value (%lld) for key (%@) too large to fit in 32-bit integer",
              static_cast<long long>(value), key);
    return static_cast<std::int32_t>(value);
}

double KeyedUnarchiver::decodeDoubleForKey(std::string_view key) {
    Number* number = numberForKey(key, "decodeDoubleForKey:");
    return number ? number->doubleValue() : 0.0;
}

float KeyedUnarchiver::decodeFloatForKey(std::string_view key) {
    const double value = decodeDoubleForKey(key);
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        raise(NSRangeException, "*** -[NSKeyedUnarchiver decodeFloatForKey:]: value (%g) for key (%@) too large to fit in float",
              value, key);
    return static_cast<float>(value);
}

std::vector<std::uint8_t> KeyedUnarchiver::decodeBytesForKey(std::string_view key) {
    const char* operation = "decodeBytesForKey:returnedLength:";
    Object* value = archivedValueForKey(key, operation);
    if (!value) return {};
    auto* data = ns::dynamicCast<Data>(value);
    if (!data) fail(operation, format("value for key (%@) is not data", key));
    return {data->bytes(), data->bytes() + data->length()};
}

bool KeyedUnarchiver::isDecodingObject(const Object* object) const {
    return object && std::find(decoding_.begin(), decoding_.end(), object) != decoding_.end();
}

Ref<Object> KeyedUnarchiver::objectForReference(Object* reference, const char* operation) {
    auto* uid = ns::dynamicCast<KeyedArchiveUID>(reference);
    if (!uid) fail(operation, format("value is not an object reference (%@)", reference->className()));
    return objectAt(uid->value(), operation);
}

Ref<Object> KeyedUnarchiver::objectAt(std::uint64_t uid, const char* operation) {
    if (finished_) fail(operation, "decoding already finished");
    if (uid >= entries_.size())
        fail(operation, format("object reference %llu out of range (%zu objects)", static_cast<unsigned long long>(uid),
                               entries_.size()));
    if (uid == 0) return nullptr;
    Entry& entry = entries_[uid];
    switch (entry.state) {
    case State::Done:
        return entry.object;
    case State::Decoding:
        // An object that refers to itself while being read gets the instance
        // being filled in; value forms are built from their contents, so a
        // collection that contains itself has nothing safe to hand out.
        if (!entry.object) fail(operation, format("object %llu refers to itself", static_cast<unsigned long long>(uid)));
        entry.referencedWhileDecoding = true;
        return entry.object;
    case State::Waiting:
        break;
    }
    if (depth_ >= MaximumNestingDepth)
        fail(operation, format("objects nested deeper than %zu", MaximumNestingDepth));
    entry.state = State::Decoding;
    ++depth_;
    const std::size_t firstValue = values_.size();
    Ref<Object> object;
    bool isValue = false;
    try {
        object = decodeEntry(uid, operation, isValue);
    } catch (...) {
        --depth_;
        Entry& failed = entries_[uid];
        failed.state = State::Waiting;
        failed.object = nullptr;
        failed.referencedWhileDecoding = false;
        throw;
    }
    --depth_;
    Entry& done = entries_[uid];
    done.state = State::Done;
    done.object = object;
    releaseForm(uid);
    forgetUnheldValues(firstValue);
    // Only a binary archive's forms can be read again.
    if (isValue && binary_) values_.push_back(uid);
    return object;
}

// The values this object's reading asked for (its strings, numbers and
// lists) are often read only to be copied into it: holding them until the
// whole archive is read would keep a large document's worth of them, then
// leave the allocator's pages full of holes between the objects that stay.
// A value nothing else holds once the object that asked for it is made is
// let go; a later reference to it reads it again, as an equal value. Objects
// of other classes stay, whoever holds them: they may be held without being
// retained, and reading them again could repeat what reading them did.
void KeyedUnarchiver::forgetUnheldValues(std::size_t firstValue) {
    for (std::size_t i = firstValue; i < values_.size(); ++i) {
        Entry& entry = entries_[values_[i]];
        if (entry.state == State::Done && entry.object && entry.object->retainCount() == 1) entry = Entry{};
    }
    values_.resize(firstValue);
}

// A form is read only while its object is made, and never again once the
// object is done; a form that could also serve as a class description stays.
void KeyedUnarchiver::releaseForm(std::uint64_t uid) {
    if (!ownsArchive_) return;
    auto* objects = ns::dynamicCast<MutableArray>(objects_);
    if (!objects) return;
    Ref<Object>& slot = objects->storage()[uid];
    auto* form = ns::dynamicCast<Dictionary>(slot.get());
    if (form && !form->objectForKey(ClassNameKey)) slot = nullptr;
}

Ref<Object> KeyedUnarchiver::decodeEntry(std::uint64_t uid, const char* operation, bool& isValue) {
    // Held here: the form of an archive read object by object lives only while its object is made.
    Ref<Object> stored = storedObject(uid, operation);
    isValue = true;
    if (ns::dynamicCast<String>(stored.get()) || ns::dynamicCast<Number>(stored.get()) || ns::dynamicCast<Data>(stored.get()))
        return stored;
    auto* form = ns::dynamicCast<Dictionary>(stored.get());
    if (!form) fail(operation, format("object %llu is a %@, not an archived object", static_cast<unsigned long long>(uid),
                                      stored->className()));
    Class* cls = classOf(form, operation);
    if (Ref<Object> value = decodeValueForm(cls, form, operation)) return value;
    isValue = false;
    return decodeCustomObject(cls, form, uid, operation);
}

Class* KeyedUnarchiver::classOf(const Dictionary* form, const char* operation) {
    auto* reference = ns::dynamicCast<KeyedArchiveUID>(form->objectForKey(ClassKey));
    if (!reference) fail(operation, "archived object has no $class reference");
    const std::uint64_t uid = reference->value();
    if (auto found = classes_.find(uid); found != classes_.end()) return found->second;
    if (uid == 0 || uid >= entries_.size()) fail(operation, "$class reference out of range");
    Ref<Object> stored = storedObject(uid, operation);
    auto* description = ns::dynamicCast<Dictionary>(stored.get());
    auto* name = description ? ns::dynamicCast<String>(description->objectForKey(ClassNameKey)) : nullptr;
    if (!name) fail(operation, "$class does not name a class");
    Class* cls = Class::named(name->string());
    // A class this program lacks is read as the first of its recorded superclasses that it has.
    if (auto* chain = ns::dynamicCast<Array>(description->objectForKey(ClassesKey)); !cls && chain) {
        for (const auto& item : *chain) {
            auto* superclassName = ns::dynamicCast<String>(item.get());
            if (superclassName && (cls = Class::named(superclassName->string()))) break;
        }
    }
    if (!cls) fail(operation, format("cannot decode object of class (%@); the class is not known", name->string()));
    classes_[uid] = cls;
    return cls;
}

Ref<Object> KeyedUnarchiver::decodeCustomObject(Class* cls, const Dictionary* form, std::uint64_t uid, const char* operation) {
    Ref<Object> instance = cls->createInstance();
    if (!instance || !instance->supportsCoding())
        fail(operation, format("cannot decode object of class (%@); it does not support keyed archiving", cls->name()));
    entries_[uid].object = instance;
    containers_.push_back(form);
    decoding_.push_back(instance.get());
    Ref<Object> initialized;
    try {
        initialized = instance->initWithCoder(this);
    } catch (...) {
        containers_.pop_back();
        decoding_.pop_back();
        throw;
    }
    containers_.pop_back();
    decoding_.pop_back();
    Ref<Object> object = initialized ? initialized->awakeAfterUsingCoder(this) : nullptr;
    // Objects that already received the instance would keep a stale one.
    if (entries_[uid].referencedWhileDecoding && object != instance)
        fail(operation, format("object of class (%@) refers to itself and was replaced while being read", cls->name()));
    return object;
}

} // namespace ns
