#pragma once
// One photo of a library (in the oldest layout also a film roll's record). It
// answers paths, dates, captions, keywords, sizes, images and camera data from
// whichever of its sources is present: the image-info dictionary of newer
// layouts, the attribute and information records set by the reader or read
// from the photo's own files, and the archived dictionary of old libraries.
// Everything derived is made on first request and kept. Keys it does not
// define are answered by its metadata record (`exifData`).
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Weak.h"
#include "QVKiPhoto/AttributeMgr.h"
#include "QVKiPhoto/ImageRec.h"
#include "QVKiPhoto/Key.h"
#include "QVKiPhoto/KLTiPhotoUserData.h"
#include "appkit/Image.h"
#include "foundation/values/Array.h"
#include "foundation/text/String.h"

#include <optional>

class KLTiPhotoDatabase;

class NS_EXPORT ImageRecRef : public ns::Object {
    NS_OBJECT(ImageRecRef, ns::Object)
    static void describeClass(ns::ClassBuilder<ImageRecRef>& b);

    // Set-up by the readers.
    KLTiPhotoDatabase* database() const { return database_; }
    void setDatabase(KLTiPhotoDatabase* database);
    void setImageInfo(ns::Dictionary* info, std::uint32_t key);
    void setImageInfoForKeyString(ns::Dictionary* info, std::string_view key);
    void setImageAttributes(AttributeMgr* attributes) { attributes_ = attributes; }
    void setDBImageAttributes(AttributeMgr* attributes) { dbAttributes_ = attributes; }
    void setInfo(ImageRec* info) { info_ = info; }
    void setDBInfo(ImageRec* info) { dbInfo_ = info; }
    ImageRec* dbInfo() const { return dbInfo_.get(); }
    ns::Dictionary* imageInfo() const { return imageInfo_.get(); }
    // The dictionary of a photo decoded from an old archive, else nil.
    ns::Dictionary* archivedDictionary() const { return dictionary_.get(); }

    // Values.
    Key* key() const;
    ns::Ref<ns::Object> photoId() const;
    std::string keyStringValue() const;
    ns::Object* directoryKey() const;
    ns::Object* rollKey();
    ns::Object* annotation() const;
    ns::Object* caption() const;
    ns::Ref<ns::CalendarDate> date();
    ns::Ref<ns::CalendarDate> archiveDate() const;
    ns::Ref<ns::CalendarDate> modificationDate() const;
    std::string extension() const;
    std::string originalExtension() const;
    ns::Ref<ns::Object> fileSize();
    ns::Ref<ns::Object> imageWidth();
    ns::Ref<ns::Object> imageHeight();
    ns::Size imageSize();
    ns::Ref<ns::Object> rotation();
    ns::Ref<ns::Array> keywords() const;
    ns::Ref<ns::Object> originalFilename() const;
    std::optional<std::string> directory();
    std::optional<std::string> relativeDirectory();
    std::optional<std::string> filepath();
    std::optional<std::string> imagePath();
    std::string filename();
    std::optional<std::string> thumbnailDirectory();
    std::optional<std::string> thumbnailPath();
    std::optional<std::string> originalImageDirectory();
    std::optional<std::string> originalImagePath();
    ns::Image* image();
    ns::Image* thumbnail() { return thumbnailInto(thumbnail_); }
    ns::Image* displayThumbnail() { return thumbnailInto(displayThumbnail_); }
    bool hasBeenEdited();
    ns::Image* originalImage();
    ns::Image* originalThumbnail();
    AttributeMgr* imageAttributes();
    ImageRec* info();
    KLTiPhotoUserData* exifData();

    // The image class: "KLTAttributedImage" when such a class is loaded, else the platform's.
    static ns::Class* imageClass();
    // An image referencing the file, loaded lazily; the last one made is kept and given again for the same path.
    static ns::Ref<ns::Image> imageWithPath(const std::string& path);

    ns::Object* forwardingTarget() const override;
    // A key the photo does not define is its metadata record's.
    ns::Ref<ns::Object> valueForUndefinedKey(std::string_view key) override;
    // The body given to "handleQueryWithUnboundKey:" where the older
    // key-value coding asks by that name.
    ns::Ref<ns::Object> handleQueryWithUnboundKey(std::string key);
    std::string description() const override;
    bool supportsCoding() const override { return true; }
    ns::Ref<ns::Object> initWithCoder(ns::Coder* coder) override;

    // A path value as a key-value coding answer: a string, or nil.
    template <std::optional<std::string> (ImageRecRef::*Member)()>
    ns::Ref<ns::Object> pathValue() {
        std::optional<std::string> value = (this->*Member)();
        return value ? ns::Ref<ns::Object>(ns::String::with(*value)) : nullptr;
    }

protected:
    ImageRecRef() = default;

private:
    static void initializeClass();
    ns::Object* attribute(std::string_view key) const;
    ns::Object* infoEntry(std::string_view key) const { return iphoto::entry(imageInfo_.get(), key); }
    ns::Object* archived(std::string_view key) const { return iphoto::entry(dictionary_.get(), key); }
    std::optional<std::string> imageFolder();
    std::string imageFileName();
    std::string originalFileName();
    std::string updatedPath(const std::string& path) const;
    // The photo's own record file: directory[/Data]/key[.extension].
    std::optional<std::string> recordFilePath(bool hasDatabaseRecord, std::string_view extension);
    ns::Ref<ns::Object> decodeRecordFile(const std::string& path);
    ns::Image* thumbnailInto(ns::Ref<ns::Image>& held);
    ns::Ref<ns::Image> newImage() const;

    ns::Weak<KLTiPhotoDatabase> database_;
    ns::Ref<ns::Dictionary> dictionary_;
    std::optional<std::string> directory_;
    std::optional<std::optional<std::string>> relativeDirectory_;
    ns::Ref<AttributeMgr> dbAttributes_;
    ns::Ref<AttributeMgr> attributes_;
    ns::Ref<ImageRec> dbInfo_;
    ns::Ref<ImageRec> info_;
    ns::Ref<ns::Image> displayThumbnail_;
    ns::Ref<ns::Image> thumbnail_;
    bool hasBeenEditedIsValid_ = false;
    bool hasBeenEdited_ = false;
    bool updatedImagePath_ = false;
    bool infoAttempted_ = false;
    ns::Ref<ns::Image> originalThumbnail_;
    mutable ns::Ref<KLTiPhotoUserData> exifData_;
    ns::Ref<ns::Dictionary> imageInfo_;
    ns::Ref<Key> imageKey_;
};
