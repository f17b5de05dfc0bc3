#pragma once
// One entry of the folder table "Dir.data": a directory key and its folder.
#include "foundation/runtime/Class.h"
#include "QVKiPhoto/KLTDictionaryRecord.h"

class NS_EXPORT DirectoryRec : public KLTDictionaryRecord {
    NS_OBJECT(DirectoryRec, ns::Object)
    static void describeClass(ns::ClassBuilder<DirectoryRec>& b);

    ns::Object* directoryKey() const { return objectForKey("Key"); }
    // "Key" when it is a number, else that key's number; nil without one.
    ns::Ref<ns::Number> directoryKeyValue() const;
    ns::Object* directory() const { return objectForKey("Path"); }
};
