/*
 * Specialises the table-based formatter for enumerations: tables are registered under this class,
 * and keys that are integers read back as numbers.
 */
#include "QVKFoundation/formatters/KLTEnumerationFormatter.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Number.h"

#include <charconv>

NS_DEFINE_CLASS(KLTEnumerationFormatter)

void KLTEnumerationFormatter::describeClass(ns::ClassBuilder<KLTEnumerationFormatter>& b) {
    NS_METHODS(b, enumerationNames, registerEnumerationDictionary, initWithEnumerationDictionaryName);
}

ns::Ref<ns::Object> KLTEnumerationFormatter::valueForTableKey(const std::string& key) const {
    long long number = 0;
    auto [end, failure] = std::from_chars(key.data(), key.data() + key.size(), number);
    // The whole key must be a number that fits: "12" gives 12, while "12a", "+5" and values out of
    // range stay text.
    if (failure == std::errc() && end == key.data() + key.size() && !key.empty()) return ns::Number::withInt(number);
    return KLTDictionaryBasedFormatter::valueForTableKey(key);
}
