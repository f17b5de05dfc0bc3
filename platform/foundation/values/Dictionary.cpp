#include "foundation/values/Dictionary.h"

#include "foundation/values/Array.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/CollectionEquality.h"
#include "foundation/runtime/Description.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Dictionary, "NSDictionary")
NS_DEFINE_CLASS_NAMED(MutableDictionary, "NSMutableDictionary")

bool ObjectKeyEqual::operator()(const Object* a, std::string_view b) const {
    const std::string* text = a->textIfString();
    return text && *text == b;
}

Dictionary::Dictionary(const Dictionary& other) : Object(other), entries_(other.entries_) { reindex(); }

Object* Dictionary::objectForKey(const Object* key) const {
    if (!key) return nullptr;
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].second.get();
}

Object* Dictionary::objectForKey(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].second.get();
}

Ref<Array> Dictionary::allKeys() const {
    Array::Storage keys;
    keys.reserve(entries_.size());
    for (const auto& e : entries_) keys.push_back(e.first);
    return make<Array>(std::move(keys));
}

Ref<Array> Dictionary::allValues() const {
    Array::Storage values;
    values.reserve(entries_.size());
    for (const auto& e : entries_) values.push_back(e.second);
    return make<Array>(std::move(values));
}

bool Dictionary::isEqual(const Object* other) const {
    if (other == this) return true;
    auto* d = dynamic_cast<const Dictionary*>(other);
    if (!d || d->count() != count()) return false;
    return compareCollectionsOnce(this, d, [&] {
        for (const auto& [key, value] : entries_) {
            Object* theirs = d->objectForKey(key.get());
            if (!theirs || (theirs != value.get() && !value->isEqual(theirs))) return false;
        }
        return true;
    });
}

std::string Dictionary::description() const { return describeIndented(this, 0); }

Ref<Object> Dictionary::copy() const { return const_cast<Dictionary*>(this); }

Ref<Object> Dictionary::mutableCopy() const {
    auto copy = make<MutableDictionary>();
    copy->addEntriesFromDictionary(this);
    return copy;
}

Ref<Object> Dictionary::valueForKey(std::string_view key) {
    if (key.starts_with("@")) return Object::valueForKey(key.substr(1));
    return objectForKey(key);
}

void Dictionary::setValueForKey(Object* value, std::string_view key) {
    auto* mutableSelf = dynamic_cast<MutableDictionary*>(this);
    if (!mutableSelf) {
        Object::setValueForKey(value, key);
        return;
    }
    if (value)
        mutableSelf->setObjectForKey(value, key);
    else
        mutableSelf->removeObjectForKey(key);
}

void Dictionary::put(Object* value, Object* key) {
    if (!value) raise(NSInvalidArgumentException, "*** -[NSMutableDictionary setObject:forKey:]: object cannot be nil (key: %@)", key);
    if (!key) raise(NSInvalidArgumentException, "*** -[NSMutableDictionary setObject:forKey:]: key cannot be nil");
    auto it = index_.find(key);
    if (it != index_.end()) {
        entries_[it->second].second = value;
        return;
    }
    // Keys are copied, so a mutable key changed later cannot corrupt the index.
    Ref<Object> storedKey = dynamic_cast<MutableString*>(key) ? key->copy() : Ref<Object>(key);
    entries_.emplace_back(storedKey, Ref<Object>(value));
    index_.emplace(storedKey.get(), entries_.size() - 1);
}

void Dictionary::erase(const Object* key) {
    if (!key) return;
    auto it = index_.find(key);
    if (it == index_.end()) return;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
    reindex();
}

void Dictionary::clear() {
    entries_.clear();
    index_.clear();
}

void Dictionary::reindex() {
    index_.clear();
    index_.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first.get(), i);
}

void MutableDictionary::setObjectForKey(Object* value, Object* key) { put(value, key); }

void MutableDictionary::setObjectForKey(Object* value, std::string_view key) {
    if (!value) raise(NSInvalidArgumentException, "*** -[NSMutableDictionary setObject:forKey:]: object cannot be nil (key: %@)", key);
    Object* existing = objectForKey(key);
    if (existing) {
        for (const auto& e : entries()) {
            if (e.second.get() == existing && ObjectKeyEqual{}(e.first.get(), key)) {
                put(value, e.first.get());
                return;
            }
        }
    }
    put(value, String::with(key).get());
}

void MutableDictionary::removeObjectForKey(std::string_view key) {
    for (const auto& e : entries()) {
        if (ObjectKeyEqual{}(e.first.get(), key)) {
            Ref<Object> keep = e.first;
            erase(keep.get());
            return;
        }
    }
}

void MutableDictionary::addEntriesFromDictionary(const Dictionary* other) {
    if (!other) return;
    for (const auto& [key, value] : other->entries()) put(value.get(), key.get());
}

Ref<Object> MutableDictionary::copy() const { return make<Dictionary>(*this); }

} // namespace ns
