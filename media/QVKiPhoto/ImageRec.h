/*
 * Wraps a photo's record dictionary in typed getters and setters, each setter writing one
 * dictionary entry. Most getters read an entry back directly, but the file name and folder key go
 * through the image source when there is one.
 */
#pragma once
// A photo's information record: file name, size, rotation, date, key, roll
// and image source.
#include "foundation/runtime/Class.h"
#include "QVKiPhoto/KLTDictionaryRecord.h"

class ImageSource;

class NS_EXPORT ImageRec : public KLTDictionaryRecord {
    NS_OBJECT(ImageRec, ns::Object)
    static void describeClass(ns::ClassBuilder<ImageRec>& b);

    // Does not change what fileName() returns while the record has an image source.
    void setFileName(ns::Object* name) { setObjectForKey(name, "FileName"); }
    void setImageHeight(ns::Object* height) { setObjectForKey(height, "Image_Height"); }
    void setImageWidth(ns::Object* width) { setObjectForKey(width, "Image_Width"); }
    void setRotation(ns::Object* rotation) { setObjectForKey(rotation, "Rotation"); }
    void setDate(ns::Object* date) { setObjectForKey(date, "Date"); }

    ns::Object* fileName() const;
    // Missing sizes and rotation read as 0, so a caller cannot tell them from a stored 0.
    ns::Ref<ns::Object> imageHeight() const { return numberOrZero("Image_Height"); }
    ns::Ref<ns::Object> imageWidth() const { return numberOrZero("Image_Width"); }
    ns::Ref<ns::Object> rotation() const { return numberOrZero("Rotation"); }
    ImageSource* imageSource() const;
    ns::Object* key() const { return objectForKey("Key"); }
    ns::Object* rollKey() const { return objectForKey("Roll"); }
    ns::Object* date() const { return objectForKey("Date"); }
    // Nil without an image source.
    ns::Object* directoryKey() const;

private:
    ns::Ref<ns::Object> numberOrZero(std::string_view key) const;
};
