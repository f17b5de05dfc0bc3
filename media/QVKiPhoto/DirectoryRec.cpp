#include "QVKiPhoto/DirectoryRec.h"

#include "QVKiPhoto/Key.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(DirectoryRec)

void DirectoryRec::describeClass(ns::ClassBuilder<DirectoryRec>& b) {
    b.version(1)
        .method("directoryKey", &DirectoryRec::directoryKey)
        .method("directoryKeyValue", &DirectoryRec::directoryKeyValue)
        .method("directory", &DirectoryRec::directory);
}

ns::Ref<ns::Number> DirectoryRec::directoryKeyValue() const {
    ns::Object* key = directoryKey();
    if (auto* number = iphoto::asNumber(key)) return ns::Ref<ns::Number>(number);
    if (auto* record = ns::dynamicCast<Key>(key)) return ns::Number::withUnsigned(record->value());
    return nullptr;
}
