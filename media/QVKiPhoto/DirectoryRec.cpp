/*
 * Reads a folder table entry and reduces its key to a number.
 */
#include "QVKiPhoto/DirectoryRec.h"

#include "QVKiPhoto/Key.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(DirectoryRec)

void DirectoryRec::describeClass(ns::ClassBuilder<DirectoryRec>& b) {
    b.version(1);
    NS_METHODS(b, directoryKey, directoryKeyValue, directory);
}

ns::Ref<ns::Number> DirectoryRec::directoryKeyValue() const {
    ns::Object* key = directoryKey();
    // A key may be archived as a plain number or as a Key record; another type gives nil.
    if (auto* number = iphoto::asNumber(key)) return ns::Ref<ns::Number>(number);
    if (auto* record = ns::dynamicCast<Key>(key)) return ns::Number::withUnsigned(record->value());
    return nullptr;
}
