#pragma once
// A list of photo keys: "Keys" (an array of Key) or the packed "KeyList" data.
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Weak.h"
#include "QVKiPhoto/KLTDictionaryRecord.h"
#include "foundation/values/Array.h"

class KLTiPhotoDatabase;

class NS_EXPORT KeyMgr : public KLTDictionaryRecord {
    NS_OBJECT(KeyMgr, ns::Object)
    static void describeClass(ns::ClassBuilder<KeyMgr>& b);

    static ns::Ref<KeyMgr> initWithKeys(ns::Array* keys);
    // "Keys", else the keys packed in "KeyList": a big-endian count, then the keys.
    ns::Ref<ns::Array> imageKeys() const;
    ns::Ref<ns::Array> photos() const;
    KLTiPhotoDatabase* database() const { return database_; }
    void setDatabase(KLTiPhotoDatabase* database);

private:
    ns::Weak<KLTiPhotoDatabase> database_;
};
