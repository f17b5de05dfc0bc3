/*
 * Answers a photo's values by trying its sources in a fixed order, which differs from value to
 * value. The readers first hand over the database, the image info and the records, or
 * initWithCoder() fills the archived dictionary; the getters then look in the attribute record,
 * the information record, the image info or the archive, and some finally in the image file
 * itself. Keys the class does not define end up at the metadata record made by exifData().
 */
#include "QVKiPhoto/ImageRecRef.h"

#include "QVKiPhoto/KLTiPhotoDatabase.h"
#include "QVKiPhoto/Keyword.h"
#include "QVKFoundation/Object+KLTObjectAdditions.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(ImageRecRef)

namespace {
// Keeps an absent value apart from an empty string: the first becomes nil, the second an empty
// String.
ns::Ref<ns::Object> imageRecText(const std::optional<std::string>& value) {
    return value ? ns::Ref<ns::Object>(ns::String::with(*value)) : nullptr;
}
std::string stringOf(ns::Object* value) {
    auto* s = ns::dynamicCast<ns::String>(value);
    return s ? s->string() : std::string();
}
// The version of the platform's foundation that this one stands for; from 500
// on, key-value coding asks valueForUndefinedKey: and the older hook is deprecated.
constexpr double foundationVersionNumber = 500.0;
} // namespace

// Adds the older selector only when the class EOAccessFaultHandler is loaded. The alias is made
// from the "klt_" name, so describeClass() has to register the method under that name.
void ImageRecRef::initializeClass() {
    if (!ns::Class::named("EOAccessFaultHandler")) return;
    ns::Log("EOAccessFaultHandler available - implementing -[%@ handleQueryWithUnboundKey:]", classObject()->name());
    KLTAliasInstanceMethod(classObject(), "klt_handleQueryWithUnboundKey:", "handleQueryWithUnboundKey:");
}

void ImageRecRef::describeClass(ns::ClassBuilder<ImageRecRef>& b) {
    // Some methods answer to a second name, such as "title" for caption(). The path getters return
    // optional strings, so they are registered through pathValue(), which turns them into objects.
    b.version(4)
        .initialize(&ImageRecRef::initializeClass)
        .method("klt_handleQueryWithUnboundKey:", &ImageRecRef::handleQueryWithUnboundKey);
    NS_METHODS(b, key, photoId, keyStringValue, directoryKey, rollKey, annotation, caption, date,
               archiveDate, modificationDate, extension, originalExtension, fileSize, imageWidth,
               imageHeight, imageSize, rotation, keywords, originalFilename, filename, image, thumbnail,
               displayThumbnail, hasBeenEdited, originalImage, originalThumbnail, imageAttributes, info,
               exifData)
        .method("comments", &ImageRecRef::annotation)
        .method("title", &ImageRecRef::caption)
        .method("displayImage", &ImageRecRef::image)
        .method("directory", &ImageRecRef::pathValue<&ImageRecRef::directory>)
        .method("relativeDirectory", &ImageRecRef::pathValue<&ImageRecRef::relativeDirectory>)
        .method("filepath", &ImageRecRef::pathValue<&ImageRecRef::filepath>)
        .method("imagePath", &ImageRecRef::pathValue<&ImageRecRef::imagePath>)
        .method("thumbnailDirectory", &ImageRecRef::pathValue<&ImageRecRef::thumbnailDirectory>)
        .method("thumbnailPath", &ImageRecRef::pathValue<&ImageRecRef::thumbnailPath>)
        .method("originalImageDirectory", &ImageRecRef::pathValue<&ImageRecRef::originalImageDirectory>)
        .method("originalImagePath", &ImageRecRef::pathValue<&ImageRecRef::originalImagePath>);
}

void ImageRecRef::setDatabase(KLTiPhotoDatabase* database) { database_ = database; }

// Sets the info and the key together, as the key set here takes precedence in key() over the
// archived one and the database record's.
void ImageRecRef::setImageInfo(ns::Dictionary* info, std::uint32_t key) {
    imageInfo_ = info;
    imageKey_ = Key::initWithKey(key);
}

void ImageRecRef::setImageInfoForKeyString(ns::Dictionary* info, std::string_view key) {
    imageInfo_ = info;
    imageKey_ = Key::initWithKeyString(key);
}

// Once this dictionary is set, rollKey() and date() read from it alone.
ns::Ref<ns::Object> ImageRecRef::initWithCoder(ns::Coder* coder) {
    dictionary_ = ns::Ref<ns::Dictionary>(iphoto::decodeRecordDictionary(this, coder).get());
    return ns::Ref<ns::Object>(this);
}

// The key set with the image info comes first, then the archived one, then the database record's.
// The last two count only when they are Key objects; a plain number there gives null.
Key* ImageRecRef::key() const {
    if (imageKey_) return imageKey_.get();
    if (auto* archivedKey = ns::dynamicCast<Key>(archived("Key"))) return archivedKey;
    return dbInfo_ ? ns::dynamicCast<Key>(dbInfo_->key()) : nullptr;
}

ns::Ref<ns::Object> ImageRecRef::photoId() const {
    Key* k = key();
    return k ? ns::Ref<ns::Object>(ns::Number::withUnsigned(k->value())) : nullptr;
}

std::string ImageRecRef::keyStringValue() const {
    Key* k = key();
    return k ? k->stringValue() : std::string();
}

ns::Object* ImageRecRef::directoryKey() const {
    if (ns::Object* value = archived("Directory")) return value;
    return dbInfo_ ? dbInfo_->directoryKey() : nullptr;
}

// For an archived photo a missing "Roll" is the final answer, and info() is not asked. Likewise a
// record without a roll key ends the search before the image info.
ns::Object* ImageRecRef::rollKey() {
    if (dictionary_) return archived("Roll");
    if (ImageRec* record = info()) return record->rollKey();
    return infoEntry("Roll");
}

// imageAttributes() is not const because it may fill in the record on first use; the cast lets the
// const getters share it. Without a record each attribute reads as missing, which sends the
// callers to their fallbacks.
ns::Object* ImageRecRef::attribute(std::string_view key) const {
    AttributeMgr* attributes = const_cast<ImageRecRef*>(this)->imageAttributes();
    return attributes ? attributes->attributeForKey(key) : nullptr;
}

// The same text is stored as "Annotation" in the attributes but as "Comment" in the image info.
ns::Object* ImageRecRef::annotation() const {
    ns::Object* value = attribute("Annotation");
    return value ? value : infoEntry("Comment");
}

ns::Object* ImageRecRef::caption() const {
    ns::Object* value = attribute("Caption");
    return value ? value : infoEntry("Caption");
}

ns::Ref<ns::CalendarDate> ImageRecRef::date() {
    if (dictionary_) return iphoto::calendarDateFrom(archived("Date"));
    if (ImageRec* record = info()) return iphoto::calendarDateFrom(record->date());
    // A photo the library knows only from its album list has no record of
    // its own; the list's date is the one its reports must print.
    return iphoto::calendarDateFrom(infoEntry("DateAsTimerInterval"));
}

// Falls back on the same image info entry that date() uses last, so both can give the same day.
ns::Ref<ns::CalendarDate> ImageRecRef::archiveDate() const {
    ns::Object* value = attribute("ArchiveDate");
    return iphoto::calendarDateFrom(value ? value : infoEntry("DateAsTimerInterval"));
}

ns::Ref<ns::CalendarDate> ImageRecRef::modificationDate() const {
    ns::Object* value = attribute("ModDate");
    return iphoto::calendarDateFrom(value ? value : infoEntry("ModDateAsTimerInterval"));
}

// A missing extension gives a visible placeholder, not an empty string, so testing for empty does
// not detect it.
std::string ImageRecRef::extension() const {
    ns::Object* value = attribute("Ext");
    return value ? value->description() : "?ext?";
}

std::string ImageRecRef::originalExtension() const {
    ns::Object* value = attribute("OrigExt");
    return value ? value->description() : "?origExt?";
}

// Prefers the stored size and otherwise asks the file system about the current image. The result
// is not kept, so without the attribute each call looks at the file again.
ns::Ref<ns::Object> ImageRecRef::fileSize() {
    if (ns::Object* value = attribute("FileSize")) return ns::Ref<ns::Object>(value);
    std::optional<std::string> path = imagePath();
    if (!path) return nullptr;
    auto attributes = ns::FileManager::defaultManager()->attributesOfItemAtPath(*path, true);
    return attributes ? ns::Ref<ns::Object>(ns::Number::withUnsigned(attributes->size)) : nullptr;
}

// Any record decides the width, even one without a stored width, which answers 0. The image is
// opened only when there is no record at all.
ns::Ref<ns::Object> ImageRecRef::imageWidth() {
    if (ImageRec* record = info()) return record->imageWidth();
    ns::Image* picture = image();
    return ns::Number::withDouble(picture ? picture->size().width : 0.0);
}

ns::Ref<ns::Object> ImageRecRef::imageHeight() {
    if (ImageRec* record = info()) return record->imageHeight();
    ns::Image* picture = image();
    return ns::Number::withDouble(picture ? picture->size().height : 0.0);
}

// A value that is not a number counts as 0: a record with width 640 and no height gives 640 x 0.
ns::Size ImageRecRef::imageSize() {
    auto number = [](const ns::Ref<ns::Object>& value) {
        auto* n = iphoto::asNumber(value.get());
        return n ? static_cast<float>(n->doubleValue()) : 0.0f;
    };
    return ns::Size{number(imageWidth()), number(imageHeight())};
}

// Without a record this is nil, whereas a record lacking the entry gives 0.
ns::Ref<ns::Object> ImageRecRef::rotation() {
    ImageRec* record = info();
    return record ? record->rotation() : nullptr;
}

// The attribute list is returned untouched. The image info may instead hold key strings, which are
// looked up in the database.
ns::Ref<ns::Array> ImageRecRef::keywords() const {
    if (auto* list = ns::dynamicCast<ns::Array>(attribute("KeyWords"))) return ns::Ref<ns::Array>(list);
    auto* list = ns::dynamicCast<ns::Array>(infoEntry("Keywords"));
    if (!list) return ns::make<ns::Array>();
    // The first element decides for the whole list: if it is not a string, the list is taken to
    // need no lookup.
    if (list->empty() || !ns::dynamicCast<ns::String>(list->firstObject())) return ns::Ref<ns::Array>(list);
    auto found = ns::make<ns::MutableArray>();
    for (const auto& element : *list) {
        // Keys the database does not know are dropped, so two keys with one known give one
        // keyword. Without a database the result is empty.
        Keyword* keyword = database_ ? database_->keywordForKey(element.get()) : nullptr;
        if (keyword) found->addObject(keyword);
    }
    return found;
}

// Image info holds whole paths, so only the last component is used: "/a/b/one.jpg" gives
// "one.jpg". The original's path is tried before the current image's.
ns::Ref<ns::Object> ImageRecRef::originalFilename() const {
    if (ns::Object* value = attribute("OrigFileName")) return ns::Ref<ns::Object>(value);
    ns::Object* path = infoEntry("OriginalPath");
    if (!path) path = infoEntry("ImagePath");
    return path ? ns::Ref<ns::Object>(ns::String::with(ns::path::lastPathComponent(stringOf(path)))) : nullptr;
}

// Made once from the attribute "ImageUserData" and then kept, so changing that attribute later
// does not alter the record. Missing data, or data of another type, is replaced by an empty Data,
// so callers can use the result without a null test.
KLTiPhotoUserData* ImageRecRef::exifData() {
    if (!exifData_) {
        auto* data = ns::dynamicCast<ns::Data>(attribute("ImageUserData"));
        exifData_ = ns::make<KLTiPhotoUserData>(data ? data : ns::make<ns::Data>().get());
        exifData_->setPhoto(this);
    }
    return exifData_.get();
}

// Asking for the target creates the metadata record if it does not exist yet.
ns::Object* ImageRecRef::forwardingTarget() const { return const_cast<ImageRecRef*>(this)->exifData(); }

ns::Ref<ns::Object> ImageRecRef::valueForUndefinedKey(std::string_view key) { return exifData()->valueForKey(key); }

// The version constant is 500, so each call reports the deprecation before giving the same answer
// as valueForUndefinedKey().
ns::Ref<ns::Object> ImageRecRef::handleQueryWithUnboundKey(std::string key) {
    if (foundationVersionNumber >= 500)
        KLTDeprecatedMethod(this, "handleQueryWithUnboundKey:",
                            ns::format("Use valueForUndefinedKey: in 10.3 and later - current Foundation is vn. %f",
                                       foundationVersionNumber));
    return valueForUndefinedKey(key);
}

// Printing a photo calls the getters for its folder, attributes and information, so it can trigger
// their first loading.
std::string ImageRecRef::description() const {
    auto* self = const_cast<ImageRecRef*>(this);
    std::optional<std::string> folder = self->directory();
    return ns::format("%@: %@, directory = %@, attributes = %@, info = %@", className(),
                      dictionary_ ? dictionary_->description() : std::string("<no dictionary>"),
                      imageRecText(folder).get(), self->imageAttributes(), self->info());
}
