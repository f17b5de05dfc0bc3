#include "QVKiPhoto/ImageSource.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ImageSource)
NS_DEFINE_CLASS(DBSource)
NS_DEFINE_CLASS(DBCopySource)

void ImageSource::describeClass(ns::ClassBuilder<ImageSource>& b) {
    b.version(0);
    NS_METHODS(b, directoryKey, filename);
}

void DBSource::describeClass(ns::ClassBuilder<DBSource>& b) { b.version(0); }
void DBCopySource::describeClass(ns::ClassBuilder<DBCopySource>& b) { b.version(0); }
