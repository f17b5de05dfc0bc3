/*
 * Answers a photo's file name and folder key from its image source, and its measurements from its
 * own dictionary.
 */
#include "QVKiPhoto/ImageRec.h"

#include "QVKiPhoto/ImageSource.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ImageRec)

void ImageRec::describeClass(ns::ClassBuilder<ImageRec>& b) {
    b.version(4);
    NS_METHODS(b, fileName, imageHeight, imageWidth, rotation, key, rollKey, date, directoryKey);
}

ImageSource* ImageRec::imageSource() const { return ns::dynamicCast<ImageSource>(objectForKey("ImageSource")); }

// An image source wins even when its own name is nil; "FileName" is read only without one.
ns::Object* ImageRec::fileName() const {
    if (ImageSource* source = imageSource()) return source->filename();
    return objectForKey("FileName");
}

ns::Object* ImageRec::directoryKey() const {
    ImageSource* source = imageSource();
    return source ? source->directoryKey() : nullptr;
}

// A stored value is returned as it is, whatever its type.
ns::Ref<ns::Object> ImageRec::numberOrZero(std::string_view key) const {
    if (ns::Object* value = objectForKey(key)) return ns::Ref<ns::Object>(value);
    return ns::Number::withDouble(0.0);
}
