#pragma once
// Shows a key (a code, an abbreviation) by the string a named lookup table
// gives it ("DE" as "Germany"); text reads back as the key.
#include "QVKFoundation/formatters/KLTDictionaryBasedFormatter.h"

class NS_EXPORT KLTKeyValueFormatter : public KLTDictionaryBasedFormatter {
    NS_OBJECT(KLTKeyValueFormatter, KLTDictionaryBasedFormatter)
    static void describeClass(ns::ClassBuilder<KLTKeyValueFormatter>& b);

    // The names of the registered lookup tables, in registration order.
    static ns::Ref<ns::Array> lookupNames() { return namedDictionaryNames(classObject()); }
    // As the enumeration formatter's registration, for lookup tables.
    static void registerLookupDictionary(ns::Dictionary* dictionary) { registerNamedDictionary(classObject(), dictionary); }
    // "initWithLookupDictionaryName:": the receiver, or nil for an unknown name.
    ns::Ref<ns::Object> initWithLookupDictionaryName(const std::string& name) { return initWithDictionaryName(name); }

    ns::Ref<ns::Object> copy() const override { return ns::make<KLTKeyValueFormatter>(*this); }

protected:
    KLTKeyValueFormatter() = default;
    KLTKeyValueFormatter(const KLTKeyValueFormatter& other) : KLTDictionaryBasedFormatter(other) {}
};
