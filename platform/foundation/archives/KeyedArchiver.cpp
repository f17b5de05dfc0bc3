#include "foundation/archives/KeyedArchiver.h"

#include "foundation/values/Array.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/archives/KeyedArchiveFormat.h"
#include "foundation/values/Number.h"
#include "foundation/text/String.h"

#include <bit>

namespace ns {

NS_DEFINE_CLASS_NAMED(KeyedArchiver, "NSKeyedArchiver")

using namespace keyedarchive;

KeyedArchiver::KeyedArchiver() : KeyedArchiver(make<MutableData>().get()) {}

KeyedArchiver::KeyedArchiver(MutableData* data) : data_(data), top_(make<MutableDictionary>()) {
    if (!data) raise(NSInvalidArgumentException, "*** -[NSKeyedArchiver initForWritingWithMutableData:]: nil data");
    objects_.push_back(String::with(NullObject));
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
        raise(NSInvalidArchiveOperationException, "*** -[NSKeyedArchiver %s]: archive already finished, cannot encode anything more",
              operation);
}

MutableDictionary* KeyedArchiver::currentContainer() const { return containers_.empty() ? top_.get() : containers_.back(); }

void KeyedArchiver::put(Object* value, std::string_view key) { currentContainer()->setObjectForKey(value, escapedKey(key)); }

void KeyedArchiver::encodeObject(Object* object, std::string_view key) {
    checkNotFinished("encodeObject:forKey:");
    auto reference = make<KeyedArchiveUID>(referenceFor(object));
    put(reference, key);
}

void KeyedArchiver::encodeConditionalObject(Object* object, std::string_view key) {
    checkNotFinished("encodeConditionalObject:forKey:");
    auto found = object ? references_.find(object) : references_.end();
    auto reference = make<KeyedArchiveUID>(found != references_.end() ? found->second : 0);
    put(reference, key);
    if (object && found == references_.end())
        conditionals_.push_back({currentContainer(), escapedKey(key), object, reference});
}

void KeyedArchiver::encodeBool(bool value, std::string_view key) {
    checkNotFinished("encodeBool:forKey:");
    put(Number::withBool(value), key);
}

void KeyedArchiver::encodeInt64(std::int64_t value, std::string_view key) {
    checkNotFinished("encodeInt64:forKey:");
    put(Number::withInt(value), key);
}

void KeyedArchiver::encodeFloat(float value, std::string_view key) {
    checkNotFinished("encodeFloat:forKey:");
    put(Number::withFloat(value), key);
}

void KeyedArchiver::encodeDouble(double value, std::string_view key) {
    checkNotFinished("encodeDouble:forKey:");
    put(Number::withDouble(value), key);
}

void KeyedArchiver::encodeBytes(std::span<const std::uint8_t> bytes, std::string_view key) {
    checkNotFinished("encodeBytes:length:forKey:");
    put(Data::with(bytes), key);
}

// Plain strings, numbers and data are values: equal ones share one entry
// however many objects carry them, as they do in the property list itself.
// The key is empty for objects that are written by identity.
static std::string valueKey(Object* object) {
    if (auto* string = ns::dynamicCast<String>(object); string && !ns::dynamicCast<MutableString>(object) && !object->supportsCoding())
        return "s" + string->string();
    if (auto* number = ns::dynamicCast<Number>(object); number && object->isa() == Number::classObject()) {
        std::uint64_t bits = 0;
        switch (number->kind()) {
        case Number::Kind::Bool: bits = number->boolValue(); break;
        case Number::Kind::Signed: bits = static_cast<std::uint64_t>(number->longLongValue()); break;
        case Number::Kind::Unsigned: bits = number->unsignedLongLongValue(); break;
        case Number::Kind::Float:
        case Number::Kind::Double: bits = std::bit_cast<std::uint64_t>(number->doubleValue()); break;
        }
        return "n" + std::to_string(static_cast<int>(number->kind())) + ":" + std::to_string(bits);
    }
    if (auto* data = ns::dynamicCast<Data>(object); data && object->isa() == Data::classObject()) return "d" + std::string(data->view());
    return {};
}

std::uint64_t KeyedArchiver::referenceFor(Object* object) {
    if (!object) return 0;
    if (auto found = references_.find(object); found != references_.end()) return found->second;
    std::string value = valueKey(object);
    if (!value.empty()) {
        if (auto found = valueReferences_.find(value); found != valueReferences_.end()) return found->second;
    }
    if (depth_ >= MaximumNestingDepth)
        raise(NSInvalidArchiveOperationException, "*** -[NSKeyedArchiver encodeObject:forKey:]: object graph nested deeper than %zu",
              MaximumNestingDepth);
    // The entry is reserved before the object writes itself, so an object met
    // again inside its own graph refers to this entry instead of recursing.
    const std::uint64_t reference = objects_.size();
    objects_.push_back(nullptr);
    references_[object] = reference;
    encoded_.emplace_back(reference, object);
    if (!value.empty()) valueReferences_[std::move(value)] = reference;
    ++depth_;
    try {
        objects_[reference] = archiveFormOf(object);
    } catch (...) {
        --depth_;
        forgetEntriesFrom(reference);
        throw;
    }
    --depth_;
    return reference;
}

// Everything from `reference` on was made while writing the object that
// failed, and nothing older refers to it, so dropping it leaves a consistent archive.
void KeyedArchiver::forgetEntriesFrom(std::uint64_t reference) {
    objects_.resize(reference);
    std::erase_if(references_, [&](const auto& entry) { return entry.second >= reference; });
    std::erase_if(valueReferences_, [&](const auto& entry) { return entry.second >= reference; });
    std::erase_if(classReferences_, [&](const auto& entry) { return entry.second >= reference; });
    while (!encoded_.empty() && encoded_.back().first >= reference) encoded_.pop_back();
}

Ref<Object> KeyedArchiver::archiveFormOf(Object* object) {
    if (!object->supportsCoding()) {
        if (Ref<Object> valueForm = encodedValueForm(object)) return valueForm;
        raise(NSInvalidArgumentException, "*** -[NSKeyedArchiver encodeObject:forKey:]: %@ does not support keyed archiving",
              object->className());
    }
    auto form = make<MutableDictionary>();
    form->setObjectForKey(make<KeyedArchiveUID>(referenceForClass(object->classForCoder())), ClassKey);
    containers_.push_back(form.get());
    try {
        object->encodeWithCoder(this);
    } catch (...) {
        containers_.pop_back();
        throw;
    }
    containers_.pop_back();
    return form;
}

std::uint64_t KeyedArchiver::referenceForClass(Class* cls) {
    if (auto found = classReferences_.find(cls); found != classReferences_.end()) return found->second;
    auto chain = make<MutableArray>();
    for (Class* c = cls; c; c = c->superclass()) chain->addObject(String::with(c->name()));
    auto form = make<MutableDictionary>();
    form->setObjectForKey(String::with(cls->name()), ClassNameKey);
    form->setObjectForKey(chain, ClassesKey);
    const std::uint64_t reference = objects_.size();
    objects_.push_back(form);
    classReferences_[cls] = reference;
    return reference;
}

void KeyedArchiver::finishEncoding() {
    if (finished_) return;
    for (const auto& conditional : conditionals_) {
        auto found = references_.find(conditional.object.get());
        if (found != references_.end() && conditional.container->objectForKey(conditional.key) == conditional.placeholder.get())
            conditional.container->setObjectForKey(make<KeyedArchiveUID>(found->second), conditional.key);
    }
    conditionals_.clear();
    auto plist = make<MutableDictionary>();
    plist->setObjectForKey(Number::withInt(ArchiveVersion), VersionKey);
    plist->setObjectForKey(String::with(ArchiverName), ArchiverKey);
    plist->setObjectForKey(top_, TopKey);
    plist->setObjectForKey(make<Array>(Array::Storage(objects_.begin(), objects_.end())), ObjectsKey);
    Ref<Data> bytes = PropertyListSerialization::dataWithPropertyList(plist, outputFormat_);
    data_->appendBytes(bytes->span());
    propertyList_ = Ref<Dictionary>(plist);
    finished_ = true;
    encoded_.clear();
    references_.clear();
}

} // namespace ns
