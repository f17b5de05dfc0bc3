#pragma once
// The base of formatters that show a value through a table: a dictionary
// holding the table's name, the table of values (as text) to strings, the
// string for no value and the format for a value the table lacks ("%@" stands
// for the value). Tables are registered by name per formatter class, and a
// formatter is made for one of them.
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Formatter.h"

namespace ns {
template <class T>
class ClassBuilder;
}

NS_EXPORT_STRINGS(KLTDictionaryBasedFormatterNameKey, KLTDictionaryBasedFormatterValuesKey,
                  KLTDictionaryBasedFormatterStringForNilKey, KLTDictionaryBasedFormatterFormatForUnknownKey);

class NS_EXPORT KLTDictionaryBasedFormatter : public ns::Formatter {
    NS_OBJECT(KLTDictionaryBasedFormatter, ns::Formatter)
    static void describeClass(ns::ClassBuilder<KLTDictionaryBasedFormatter>& b);

    // Never nil: an empty dictionary until one is set. Setting keeps a copy.
    ns::Dictionary* dictionary() const { return dictionary_.get(); }
    void setDictionary(ns::Dictionary* dictionary);
    std::string dictionaryName() const { return entry(KLTDictionaryBasedFormatterNameKey); }
    std::string stringForNil() const { return entry(KLTDictionaryBasedFormatterStringForNilKey); }
    std::string formatForUnknown() const { return entry(KLTDictionaryBasedFormatterFormatForUnknownKey); }

    // Nil gives the string for nil; a value the table has, its string; any
    // other value the format for unknown values (the value itself without one).
    std::optional<std::string> stringForObjectValue(ns::Object* value) const override;
    // The value whose string is `text`; refused when no entry has it.
    ns::Ref<ns::Object> objectValueForString(const std::string& text, std::string* error) const override;

    NS_CODING_SUPPORTED

protected:
    KLTDictionaryBasedFormatter();
    KLTDictionaryBasedFormatter(const KLTDictionaryBasedFormatter& other);

    // The value a table key stands for: the key's text unless a subclass says otherwise.
    virtual ns::Ref<ns::Object> valueForTableKey(const std::string& key) const;

    // The tables registered for `cls` (a subclass), by name in registration order.
    static void registerNamedDictionary(ns::Class* cls, ns::Dictionary* dictionary);
    static ns::Ref<ns::Array> namedDictionaryNames(ns::Class* cls);
    static ns::Dictionary* namedDictionary(ns::Class* cls, const std::string& name);
    // Takes the table of that name; the receiver, or nil when there is none.
    ns::Ref<ns::Object> initWithDictionaryName(const std::string& name);

private:
    ns::Ref<ns::Dictionary> dictionary_;

    std::string entry(const char* key) const;
    ns::Dictionary* values() const;
};
