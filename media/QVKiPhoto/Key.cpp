/*
 * Wraps a photo library number in a one-entry dictionary, which is also the archived form. The
 * factories all end in initWithKey, which stores the number; value, isEqual, hash and the coder
 * then read that same dictionary. A key decoded from an archive may therefore hold no number, and
 * the readers deal with that case in different ways.
 */
#include "QVKiPhoto/Key.h"

#include "QVKiPhoto/KLTRecordSupport.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"

#include <charconv>

NS_DEFINE_CLASS(Key)
NS_DEFINE_CLASS(ImageRefKey)

void Key::describeClass(ns::ClassBuilder<Key>& b) {
    b.version(1);
    NS_METHODS(b, value, stringValue);
}

void Key::setNumber(ns::Object* number) { dictionary_->setObjectForKey(number, "Key"); }

ns::Ref<Key> Key::initWithKey(std::uint32_t key) {
    auto made = ns::make<Key>();
    made->setNumber(ns::Number::withUnsigned(key).get());
    return made;
}

// Anything asNumber does not accept gives key 0, not nil, so a caller cannot tell a bad value from
// a real zero.
ns::Ref<Key> Key::initWithKeyValue(ns::Object* number) {
    auto* value = iphoto::asNumber(number);
    return initWithKey(value ? value->unsignedIntValue() : 0);
}

// Only leading spaces are skipped, and parsing stops at the first non-digit: " 42abc" gives 42.
// Text without leading digits, a minus sign or a number above 32 bits leaves value at 0.
ns::Ref<Key> Key::initWithKeyString(std::string_view text) {
    std::uint32_t value = 0;
    std::size_t start = text.find_first_not_of(' ');
    if (start != std::string_view::npos) std::from_chars(text.data() + start, text.data() + text.size(), value);
    return initWithKey(value);
}

std::uint32_t Key::value() const {
    auto* number = iphoto::asNumber(dictionary_->objectForKey("Key"));
    if (!number) ns::raise(ns::NSInternalInconsistencyException, "%@ with no Key value", className());
    return number->unsignedIntValue();
}

bool Key::isEqual(const ns::Object* other) const {
    auto* key = ns::dynamicCast<const Key>(other);
    return key && dictionary_->isEqual(key->dictionary_.get());
}

// Hashes the number alone, so keys with equal numbers land in the same bucket. Without a number it
// answers 0 where value() would raise.
std::size_t Key::hash() const {
    auto* number = iphoto::asNumber(dictionary_->objectForKey("Key"));
    return number ? number->hash() : 0;
}

std::string Key::description() const { return iphoto::recordDescription(this, dictionary_.get()); }

void Key::encodeWithCoder(ns::Coder* coder) const { coder->encodeObject(dictionary_.get()); }

ns::Ref<ns::Object> Key::initWithCoder(ns::Coder* coder) {
    dictionary_ = iphoto::decodeRecordDictionary(this, coder);
    return ns::Ref<ns::Object>(this);
}

void ImageRefKey::describeClass(ns::ClassBuilder<ImageRefKey>& b) { b.version(0); }
