#pragma once
// Shows the members of an enumeration (numbers, or names of constants) by
// the strings of a named enumeration table; text reads back as the member,
// a number when the table's key is an integer.
#include "QVKFoundation/formatters/KLTDictionaryBasedFormatter.h"

class NS_EXPORT KLTEnumerationFormatter : public KLTDictionaryBasedFormatter {
    NS_OBJECT(KLTEnumerationFormatter, KLTDictionaryBasedFormatter)
    static void describeClass(ns::ClassBuilder<KLTEnumerationFormatter>& b);

    // The names of the registered enumeration tables, in registration order.
    static ns::Ref<ns::Array> enumerationNames() { return namedDictionaryNames(classObject()); }
    // Registers a table (a dictionary with at least the name key); one of the
    // same name is replaced. Raises NSInvalidArgumentException without a name.
    static void registerEnumerationDictionary(ns::Dictionary* dictionary) {
        registerNamedDictionary(classObject(), dictionary);
    }
    // "initWithEnumerationDictionaryName:": the receiver for the table of
    // that name, or nil when none is registered.
    ns::Ref<ns::Object> initWithEnumerationDictionaryName(const std::string& name) { return initWithDictionaryName(name); }

    ns::Ref<ns::Object> copy() const override { return ns::make<KLTEnumerationFormatter>(*this); }

protected:
    KLTEnumerationFormatter() = default;
    KLTEnumerationFormatter(const KLTEnumerationFormatter& other) : KLTDictionaryBasedFormatter(other) {}

    ns::Ref<ns::Object> valueForTableKey(const std::string& key) const override;
};
