#pragma once
// Where a photo's file comes from: a directory key and a file name.
#include "foundation/runtime/Class.h"
#include "QVKiPhoto/KLTDictionaryRecord.h"

class NS_EXPORT ImageSource : public KLTDictionaryRecord {
    NS_OBJECT(ImageSource, ns::Object)
    static void describeClass(ns::ClassBuilder<ImageSource>& b);
    ns::Object* directoryKey() const { return objectForKey("Directory"); }
    ns::Object* filename() const { return objectForKey("Filename"); }
};

class NS_EXPORT DBSource : public ImageSource {
    NS_OBJECT(DBSource, ImageSource)
    static void describeClass(ns::ClassBuilder<DBSource>& b);
};

class NS_EXPORT DBCopySource : public ImageSource {
    NS_OBJECT(DBCopySource, ImageSource)
    static void describeClass(ns::ClassBuilder<DBCopySource>& b);
};
