/*
 * Makes the key-value formatter known to the runtime and exposes its lookup-table methods by name.
 */
#include "QVKFoundation/formatters/KLTKeyValueFormatter.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTKeyValueFormatter)

void KLTKeyValueFormatter::describeClass(ns::ClassBuilder<KLTKeyValueFormatter>& b) {
    NS_METHODS(b, lookupNames, registerLookupDictionary, initWithLookupDictionaryName);
}
