#pragma once
// The numeric key of a photo, roll, keyword or folder, archived as {"Key": number}.
// Two keys are equal when their numbers are, so keys serve as dictionary keys.
#include "foundation/runtime/Class.h"
#include "foundation/values/Dictionary.h"

#include <cstdint>
#include <string>

class NS_EXPORT Key : public ns::Object {
    NS_OBJECT(Key, ns::Object)
    static void describeClass(ns::ClassBuilder<Key>& b);

    static ns::Ref<Key> initWithKey(std::uint32_t key);
    static ns::Ref<Key> initWithKeyValue(ns::Object* number);
    static ns::Ref<Key> initWithKeyString(std::string_view text);

    // Raises NSInternalInconsistencyException "%@ with no Key value" without a number.
    std::uint32_t value() const;
    std::string stringValue() const { return std::to_string(value()); }
    ns::Dictionary* key() const { return dictionary_.get(); }

    bool isEqual(const ns::Object* other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    NS_CODING_SUPPORTED

protected:
    Key() : dictionary_(ns::make<ns::MutableDictionary>()) {}
    void setNumber(ns::Object* number);

private:
    ns::Ref<ns::MutableDictionary> dictionary_;
};

class NS_EXPORT ImageRefKey : public Key {
    NS_OBJECT(ImageRefKey, Key)
    static void describeClass(ns::ClassBuilder<ImageRefKey>& b);
};
