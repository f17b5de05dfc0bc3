/*
 * Checks how a photo answers for its paths, dates, sizes, thumbnails and camera data, depending on
 * where its record came from: the master list, the coded stream, an archive or values set by hand.
 * Most tests write a sample library to a temporary folder, open it and question one photo. Files
 * belonging to a photo are read on demand, so tests put them in place before the first call that
 * needs them.
 */
#include "../../platform/appkit/ImageFiles.h"
#include "QVKiPhoto/ImageRecRef.h"
#include "QVKiPhoto/KLTiPhotoDatabase.h"
#include "foundation/archives/Archiver.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/Log.h"
#include "foundation/files/SystemFolders.h"
#include "tools/iphoto_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace iphoto_fixtures;

namespace {

// Writes the library below the temporary folder and opens it, giving null if it is refused. The
// folder is not cleared first, so each test here passes a name of its own.
ns::Ref<KLTiPhotoDatabase> openLibrary(const std::string& name, Library library) {
    std::string folder = ns::temporaryDirectory() + "/" + name;
    writeLibraryFolder(folder, library);
    return KLTiPhotoDatabase::initWithContentsOfDirectory(folder);
}

// The photo of the "Master Image List" with the key.
ImageRecRef* listedPhoto(KLTiPhotoDatabase* database, const std::string& key) {
    for (const auto& element : *database->photos()) {
        auto* photo = static_cast<ImageRecRef*>(element.get());
        // The photos array can hold two entries with the same key. The listed one has image info
        // but no information record, and that tells them apart.
        if (photo->imageInfo() && !photo->info() && photo->keyStringValue() == key) return photo;
    }
    return nullptr;
}

void writeSolidPng(const std::string& path, int width, int height) {
    // Four bytes a pixel, all 200. The width is cast first so that the product is computed as a
    // size and not as an int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 200);
    image_files::writePng(path, width, height, pixels);
}

} // namespace

TEST(ImageRecRef, PathsOfAMovedLibraryLeadIntoTheLibraryFolder) {
    Library library = sampleLibrary(60);
    // The library claims to have been made elsewhere, so each path stored in it has to be moved to
    // the folder it is opened from.
    library.archivePath = "/Volumes/Old/iPhoto Library";
    auto database = openLibrary("MovedPaths", library);
    ASSERT_TRUE(database);
    ImageRecRef* photo = listedPhoto(database.get(), "1");
    ASSERT_TRUE(photo);
    // The photo's directory has symbolic links resolved, while its image path starts from the
    // database's folder as given. The two are therefore compared with different prefixes.
    std::string folder = std::filesystem::canonical(database->directory()).string();
    EXPECT_EQ(photo->directory(), folder + "/Originals/2004");
    EXPECT_EQ(photo->relativeDirectory(), "Originals/2004");
    EXPECT_EQ(photo->filename(), "Originals/2004/IMG_1.jpg");
    EXPECT_EQ(photo->imagePath(), database->directory() + "/Originals/2004/IMG_1.jpg");
    // With no original extension known, a visible placeholder is returned, and it also ends up in
    // the original's path.
    EXPECT_EQ(photo->originalExtension(), "?origExt?");
    EXPECT_EQ(photo->originalImagePath(), folder + "/Originals/2004/Originals/1.?origExt?");
    EXPECT_EQ(photo->caption()->description(), "Photo 1");
    EXPECT_EQ(photo->archiveDate()->timeIntervalSinceReferenceDate(), 1.0e8);
    // Listed only: its date is the list's, not absent.
    ASSERT_TRUE(photo->date());
    EXPECT_EQ(photo->date()->timeIntervalSinceReferenceDate(), 1.0e8);
    ASSERT_EQ(photo->keywords()->count(), 1u); // key strings become the library's keywords
}

TEST(ImageRecRef, AttributeFilesAreReadOrLoggedMissing) {
    auto database = openLibrary("AttributeFiles", sampleLibrary(60));
    ASSERT_TRUE(database);
    ImageRecRef* first = listedPhoto(database.get(), "1");
    ImageRecRef* second = listedPhoto(database.get(), "2");
    ASSERT_TRUE(first && second);
    // For a listed photo the attribute file sits in a Data folder inside the photo's directory and
    // is named after its key.
    std::string data = *second->directory() + "/Data";
    std::filesystem::create_directories(data);
    auto attributes = ns::make<AttributeMgr>();
    attributes->setAttribute(ns::String::with("from the file").get(), "Caption");
    auto archived = ns::Archiver::archivedDataWithRootObject(attributes.get());
    writeFile(data + "/2.attr", Bytes(archived->span().begin(), archived->span().end()));
    // Three bytes are too few to be an archive, so this stands for a damaged file.
    writeFile(data + "/1.attr", {1, 2, 3});
    // Starts before the first caption is asked for, because that request is what reads the
    // attribute file and logs the damage.
    ns::LogCapture log;
    EXPECT_EQ(second->caption()->description(), "from the file");
    EXPECT_EQ(first->caption()->description(), "Photo 1"); // damaged file: logged, the image info answers
    EXPECT_TRUE(log.contains("NSArchiverArchiveInconsistency - "));
    ImageRecRef* third = listedPhoto(database.get(), "3");
    // No file was written for the third photo, so asking for its attributes must log the full path
    // that was tried.
    third->imageAttributes();
    EXPECT_TRUE(log.contains("No data for image attributes at " + data + "/3.attr"));
}

TEST(ImageRecRef, SizesComeFromTheInformationRecordOnly) {
    auto photo = ns::make<ImageRecRef>();
    // An empty record still answers: the width is 0 and the extension is a placeholder, not null.
    photo->setInfo(ns::make<ImageRec>().get());
    EXPECT_EQ(photo->imageWidth()->description(), "0");
    EXPECT_EQ(photo->extension(), "?ext?");
    auto attributes = ns::make<AttributeMgr>();
    // The key has to be spelled exactly like this, since modificationDate looks it up. Its number
    // is taken as seconds from the reference date.
    attributes->setObjectForKey(ns::Number::withDouble(7).get(), "Modication_Date");
    EXPECT_EQ(attributes->modificationDate()->timeIntervalSinceReferenceDate(), 7);
}

TEST(ImageRecRef, OriginalThumbnailIsReducedTo240Points) {
    std::string folder = ns::temporaryDirectory() + "/Originals240";
    std::filesystem::create_directories(folder);
    // The longer side is brought down to 240 and the other follows: 480 by 320 is halved, and 1000
    // by 333 gives 333 * 240 / 1000 = 79.92, rounded to 80. A 200 by 100 image is not enlarged,
    // and the original image object itself is returned.
    struct Case {
        int width, height;
        ns::Size expected;
        bool same;
    } cases[] = {{480, 320, {240, 160}, false}, {1000, 333, {240, 80}, false}, {200, 100, {200, 100}, true}};
    for (const Case& c : cases) {
        std::string original = folder + "/orig" + std::to_string(c.width) + ".png";
        writeSolidPng(original, c.width, c.height);
        auto info = ns::make<ns::MutableDictionary>();
        // The two paths differ, which makes the photo count as edited. The edited file is not
        // written, as only the original is loaded.
        info->setObjectForKey(ns::String::with(folder + "/edited.png").get(), "ImagePath");
        info->setObjectForKey(ns::String::with(original).get(), "ImageOriginalPath");
        auto photo = ns::make<ImageRecRef>();
        photo->setImageInfo(info.get(), 5);
        ASSERT_TRUE(photo->hasBeenEdited());
        ns::Image* thumbnail = photo->originalThumbnail();
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(thumbnail->size(), c.expected);
        EXPECT_EQ(thumbnail == photo->originalImage(), c.same);
        // A second request must give the same object, so the reduced image is made once and kept.
        EXPECT_EQ(thumbnail, photo->originalThumbnail());
    }
}

TEST(ImageRecRef, MissingThumbnailFilesFallBackOnTheCache) {
    Library library = sampleLibrary(60);
    // Without the master list the photos come from the coded stream, and the first one's thumbnail
    // is available in the cache.
    library.withMasterList = false;
    library.thumbnails = 3;
    auto database = openLibrary("ThumbnailFallback", library);
    ASSERT_TRUE(database);
    auto* photo = static_cast<ImageRecRef*>(database->photos()->objectAtIndex(0));
    ns::Image* thumbnail = photo->thumbnail();
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->size(), (ns::Size{640, 480}));
    // The image takes the photo's size of 640 by 480 while its bitmap is only 64 pixels wide, so
    // size and pixel count must not be mixed up.
    EXPECT_EQ(thumbnail->bestRepresentation()->pixelsWide(), 64);
    // The display thumbnail is a separate image, and asking for it leaves the kept thumbnail in
    // place.
    EXPECT_NE(photo->displayThumbnail(), thumbnail);
    EXPECT_EQ(photo->thumbnail(), thumbnail);
    EXPECT_TRUE(photo->image() == ImageRecRef::imageWithPath(*photo->imagePath()).get());
}

TEST(ImageRecRef, ArchivedPhotosOfOldLibrariesUseTheFolderTableAndTheirOwnFiles) {
    auto database = openLibrary("ArchivedPhoto", sampleLibrary(60));
    ASSERT_TRUE(database);
    auto archived = ns::make<ns::MutableDictionary>();
    archived->setObjectForKey(Key::initWithKey(5).get(), "Key");
    // The directory is a number, not a path. It is looked up in the library's folder table, where
    // 1 leads to Originals/2004.
    archived->setObjectForKey(ns::Number::withInt(1).get(), "Directory");
    archived->setObjectForKey(ns::Number::withInt(1000).get(), "Roll");
    archived->setObjectForKey(ns::Date::dateWithTimeIntervalSinceReferenceDate(42).get(), "Date");
    // The class version is recorded when the archive is written. It is raised to 6 for writing and
    // set to 4 before reading, so the reader meets an archive newer than itself and logs that.
    ns::Class::named("ImageRecRef")->setVersion(6);
    auto stored = ns::make<ns::Archiver>();
    // An archived photo is its dictionary: written here through a stand-in with the photo's class name.
    struct ArchivedPhoto : ImageRecRef {
        ns::Ref<ns::Dictionary> contents;
        bool supportsCoding() const override { return true; }
        void encodeWithCoder(ns::Coder* coder) const override { coder->encodeObject(contents.get()); }
    };
    auto writer = ns::make<ArchivedPhoto>();
    writer->contents = ns::Ref<ns::Dictionary>(archived.get());
    stored->encodeObject(writer.get());
    ns::Class::named("ImageRecRef")->setVersion(4);
    ns::LogCapture log;
    auto photo = ns::dynamicCast<ImageRecRef>(ns::Unarchiver::unarchiveObjectWithData(stored->archiverData().get()));
    ASSERT_TRUE(photo);
    EXPECT_TRUE(log.contains("ImageRecRef version 6"));
    // The archive carries no database, so it is set here before the folder number can be resolved.
    photo->setDatabase(database.get());
    std::string folder = std::filesystem::canonical(database->directory()).string();
    EXPECT_EQ(photo->directory(), folder + "/Originals/2004");
    EXPECT_EQ(photo->relativeDirectory(), "Originals/2004");
    EXPECT_EQ(photo->rollKey()->description(), "1000");
    EXPECT_EQ(photo->date()->timeIntervalSinceReferenceDate(), 42);
    auto info = ns::make<ImageRec>();
    info->setFileName(ns::String::with("x.jpg").get());
    info->setImageWidth(ns::Number::withInt(10).get());
    auto infoData = ns::Archiver::archivedDataWithRootObject(info.get());
    // The information record is a file named after the photo's key, 5, in the photo's own folder.
    // It must exist before imageWidth is called, the first request here that needs it.
    writeFile(folder + "/Originals/2004/5", Bytes(infoData->span().begin(), infoData->span().end()));
    EXPECT_EQ(photo->imageWidth()->description(), "10");
    EXPECT_EQ(photo->filename(), "Originals/2004/x.jpg");
    EXPECT_EQ(photo->imagePath(), folder + "/Originals/x.jpg"); // the image folder is the parent for archived photos
    photo->imageAttributes();
    // For an archived photo the attribute file lies beside the record, with no Data folder
    // between.
    EXPECT_TRUE(log.contains("No data for image attributes at " + folder + "/Originals/2004/5.attr"));
}

namespace {
// The older key-value coding's hook exists only where its fault handler is.
class EOAccessFaultHandler : public ns::Object {
    NS_OBJECT(EOAccessFaultHandler, ns::Object)
};
// Left unlisted so that the class is absent until a test registers it.
NS_DEFINE_CLASS_UNLISTED(EOAccessFaultHandler)

ns::Ref<ImageRecRef> photoWithCameraData() {
    // Builds one camera data atom and hands it over as the attribute a photo's undefined keys are
    // answered from.
    Bytes atoms = stringAtom(KLTiPhotoUserData::codeMaker, "Canon");
    auto attributes = ns::make<AttributeMgr>();
    attributes->setAttribute(ns::Data::with(atoms).get(), "ImageUserData");
    auto photo = ns::make<ImageRecRef>();
    photo->setImageAttributes(attributes.get());
    return photo;
}
} // namespace

TEST(ImageRecRef, UndefinedKeysAreTheCameraDataOrTheCallersError) {
    auto photo = photoWithCameraData();
    EXPECT_EQ(photo->valueForUndefinedKey("maker")->description(), "Canon");
    // Holds only while EOAccessFaultHandler is unregistered, and the next test registers it.
    EXPECT_FALSE(photo->respondsToSelector("handleQueryWithUnboundKey:")) << "no fault handler, no older hook";
    try {
        // Neither the photo nor its camera data knows this key, so the error has to reach the
        // caller.
        photo->valueForKey("flyToTheMoon");
        FAIL() << "no exception";
    } catch (const ns::Exception& error) {
        EXPECT_EQ(error.name(), ns::NSUnknownKeyException);
    }
}

TEST(ImageRecRef, OlderUnboundKeyHookWhereTheFaultHandlerExists) {
    // Must come before the photo is made. The capture starts after this line, so the message
    // checked below is logged while the photo is being set up.
    ns::registerClass<EOAccessFaultHandler>();
    ns::LogCapture log;
    auto photo = photoWithCameraData();
    EXPECT_TRUE(log.contains("EOAccessFaultHandler available - implementing -[ImageRecRef handleQueryWithUnboundKey:]"));
    // The hook answers just as valueForUndefinedKey does, but also logs advice to use that method.
    ns::Ref<ns::Object> maker = photo->performSelector("handleQueryWithUnboundKey:", ns::String::with("maker").get());
    ASSERT_TRUE(maker);
    EXPECT_EQ(maker->description(), "Canon");
    EXPECT_TRUE(log.contains("Use valueForUndefinedKey: in 10.3 and later - current Foundation is vn. 500.000000"));
}
