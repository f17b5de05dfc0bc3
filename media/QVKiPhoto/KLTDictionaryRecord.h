#pragma once
// The C++ side that the archived dictionary records share: the dictionary,
// its entries, archiving as that one dictionary and the "%@: %@" description.
// It is no class of the runtime: each record names ns::Object as its runtime
// superclass, as the archives expect.
#include "QVKiPhoto/KLTRecordSupport.h"

class NS_EXPORT KLTDictionaryRecord : public ns::Object {
public:
    KLTDictionaryRecord() : dictionary_(ns::make<ns::MutableDictionary>()) {}

    ns::Object* objectForKey(std::string_view key) const { return dictionary_->objectForKey(key); }
    void setObjectForKey(ns::Object* value, std::string_view key) {
        if (value) dictionary_->setObjectForKey(value, key);
    }
    ns::MutableDictionary* dictionary() const { return dictionary_.get(); }
    void setDictionary(const ns::Dictionary* dictionary) {
        dictionary_ = ns::make<ns::MutableDictionary>();
        if (dictionary) dictionary_->addEntriesFromDictionary(dictionary);
    }

    // Out of line, so the helper's type information lives once, in this library.
    std::string description() const override;
    bool supportsCoding() const override { return true; }
    void encodeWithCoder(ns::Coder* coder) const override { coder->encodeObject(dictionary_.get()); }
    ns::Ref<ns::Object> initWithCoder(ns::Coder* coder) override {
        dictionary_ = iphoto::decodeRecordDictionary(this, coder);
        return ns::Ref<ns::Object>(this);
    }

private:
    ns::Ref<ns::MutableDictionary> dictionary_;
};
