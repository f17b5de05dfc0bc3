/*
 * Opens sample libraries of several versions and checks what the database makes of them: albums,
 * photos, rolls, keywords, folders and thumbnails. Other tests remove, damage or touch single
 * files and check whether opening is refused, logged or followed by a reload. The usual path is a
 * cleared folder, a written library, an optional change to it, and then the open, with the log
 * captured where messages matter.
 */
#include "QVKiPhoto/Album.h"
#include "QVKiPhoto/ImageRecRef.h"
#include "QVKiPhoto/KLTiPhotoDatabase.h"
#include "QVKiPhoto/Keyword.h"
#include "appkit/Workspace.h"
#include "foundation/files/FileManager.h"
#include "foundation/text/String.h"
#include "foundation/runtime/Log.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/files/UserDefaults.h"
#include "tools/iphoto_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace iphoto_fixtures;

namespace {

// Clears leftovers of an earlier run and returns the path without creating the folder.
std::string freshFolder(const std::string& name) {
    std::string folder = ns::temporaryDirectory() + "/" + name;
    ns::FileManager::defaultManager()->removeItemAtPath(folder);
    return folder;
}

std::vector<std::string> albumNames(KLTiPhotoDatabase* database) {
    std::vector<std::string> names;
    // Keeps the database's order and any duplicates, since both are part of what is compared.
    for (const auto& album : *database->albums()) names.push_back(static_cast<Album*>(album.get())->albumName()->description());
    return names;
}

// Reads through key-value coding, so it also covers keys that have no C++ accessor. A missing
// value becomes "<nil>", which keeps it apart from an empty text.
std::string value(ns::Object* object, std::string_view key) {
    ns::Ref<ns::Object> found = object->valueForKey(key);
    return found ? found->description() : "<nil>";
}

} // namespace

TEST(KLTiPhotoDatabase, ReadsEveryVersionRow) {
    // What opens differs by version. Versions 15 and 20 begin with the two built-in albums and
    // show Holidays twice, while later ones show it once. The photo count is 0 for 15, 3 for 20
    // and 6 from 25 on. The data version is a separate value and need not follow: version 15
    // reports "40".
    struct Row {
        int version;
        bool thumb32;
        const char* dataVersion;
        std::size_t photos;
        std::vector<std::string> albums;
        bool directories;
    } rows[] = {
        {15, true, "40", 0, {"Photo Library", "Last Import", "Holidays", "Holidays"}, true},
        {20, false, "20", 3, {"Photo Library", "Last Import", "Holidays", "Holidays"}, true},
        {25, false, "50", 6, {"Holidays"}, true},
        {60, false, "60", 6, {"Holidays"}, true},
        {120, false, "70", 6, {"Holidays"}, false},
        {150, false, "80", 6, {"Holidays"}, false},
    };
    for (const Row& row : rows) {
        // Names the version in a failure message, as the rows share all the checks below.
        SCOPED_TRACE(row.version);
        std::string folder = freshFolder("Library" + std::to_string(row.version));
        Library library = sampleLibrary(row.version);
        // Versions 120 and 150 are written without the folder table. They must still open, with
        // folder lookups coming back empty.
        library.withDirData = row.directories;
        library.thumbnails = 2;
        writeLibraryFolder(folder, library);
        if (row.thumb32) writeFile(folder + "/Thumb32.data", {});
        auto database = KLTiPhotoDatabase::initWithContentsOfDirectory(folder);
        ASSERT_TRUE(database);
        EXPECT_EQ(database->iPhotoLibraryVersion(), row.version);
        EXPECT_EQ(database->iPhotoDataVersion(), row.dataVersion);
        EXPECT_EQ(database->photos()->count(), row.photos);
        EXPECT_EQ(albumNames(database.get()), row.albums);
        EXPECT_EQ(database->keywords()->count(), 2u);
        ASSERT_TRUE(database->rolls());
        EXPECT_EQ(database->rolls()->count(), 1u);
        auto folderKey = ns::Number::withInt(1);
        EXPECT_EQ(database->directoryForKey(folderKey.get()).has_value(), row.directories);
        // Version 15 yields no photos here, so there is no first one to ask.
        if (row.photos > 0) {
            auto* photo = static_cast<ImageRecRef*>(database->photos()->objectAtIndex(0));
            EXPECT_EQ(value(photo, "caption"), "Photo 1");
            EXPECT_EQ(value(photo, "filename"), "Originals/2004/IMG_1.jpg");
        }
        // Two thumbnails were written, so key 2 is the last one that has an image and key 3 has
        // none.
        EXPECT_TRUE(database->thumbnailForKey(Key::initWithKey(2).get(), ns::Size{32, 32}));
        EXPECT_FALSE(database->thumbnailForKey(Key::initWithKey(3).get(), ns::Size{32, 32}));
    }
}

TEST(KLTiPhotoDatabase, PhotosFromTheCodedStreamCarryTheirRecords) {
    std::string folder = freshFolder("Stream60");
    Library library = sampleLibrary(60);
    // Leaves only the three photos of the stream. With the list as well there would be six, and
    // the first might not be the one meant.
    library.withMasterList = false;
    writeLibraryFolder(folder, library);
    auto database = KLTiPhotoDatabase::initWithContentsOfDirectory(folder);
    ASSERT_TRUE(database);
    ASSERT_EQ(database->photos()->count(), 3u);
    auto* photo = static_cast<ImageRecRef*>(database->photos()->objectAtIndex(0));
    EXPECT_EQ(value(photo, "caption"), "Photo 1");
    EXPECT_EQ(value(photo, "imageWidth"), "640");
    EXPECT_EQ(value(photo, "rotation"), "90");
    EXPECT_EQ(value(photo, "fileSize"), "1001");
    EXPECT_EQ(value(photo, "originalFilename"), "IMG_1.jpg");
    EXPECT_EQ(value(photo, "photoId"), "1");
    // The path begins with the folder exactly as it was passed in.
    EXPECT_EQ(*photo->imagePath(), folder + "/Originals/2004/IMG_1.jpg");
    ASSERT_EQ(photo->keywords()->count(), 1u);
    // The photo refers to its keywords by key, and the database turns them into keyword objects
    // with a name.
    EXPECT_EQ(value(photo->keywords()->objectAtIndex(0), "keyword"), "Beach");
    // Keys the photo does not define are its camera data's.
    EXPECT_EQ(value(photo, "maker"), "Canon");
    EXPECT_EQ(value(photo, "flashDescription"), "On");
    // A camera method may be answered by the photo itself or passed on to a forwarding target, and
    // either will do.
    EXPECT_TRUE(photo->respondsToSelector("shutter") || photo->forwardingTarget());
    auto* rollEntry = database->rollRecRefForKey(ns::Number::withInt(1000).get());
    ASSERT_TRUE(rollEntry);
    // A plain number and a Key object with the same value must lead to the same entry, not to
    // equal copies.
    EXPECT_EQ(rollEntry, database->rollRecRefForKey(Key::initWithKey(1000).get()));
    auto* roll = static_cast<Album*>(database->rolls()->objectAtIndex(0));
    EXPECT_EQ(value(roll, "albumName"), "Roll 1");
    EXPECT_EQ(roll->photos()->count(), 3u);
    auto* holidays = static_cast<Album*>(database->albums()->objectAtIndex(0));
    EXPECT_EQ(holidays->photos()->count(), 2u);
    EXPECT_EQ(database->keywordForKey(ns::String::with("1").get())->keyword()->description(), "Favorite");
}

TEST(KLTiPhotoDatabase, RecordsKeptAfterTheDatabaseIsFreedNoLongerReachIt) {
    std::string folder = freshFolder("Outlived60");
    writeLibraryFolder(folder, sampleLibrary(60));
    auto database = KLTiPhotoDatabase::initWithContentsOfDirectory(folder);
    ASSERT_TRUE(database);
    // Held by reference, so the photo and the roll outlive the database released below.
    ns::Ref<ImageRecRef> photo = static_cast<ImageRecRef*>(database->photos()->objectAtIndex(0));
    ns::Ref<Album> roll = static_cast<Album*>(database->rolls()->objectAtIndex(0));
    ASSERT_EQ(photo->database(), database.get());
    ASSERT_EQ(roll->database(), database.get());
    // Drops the test's reference to the database. The records' pointers back to it must turn null
    // and not be left dangling.
    database = nullptr;
    EXPECT_EQ(photo->database(), nullptr);
    EXPECT_EQ(roll->database(), nullptr);
    // Answers from the photo's own record instead of reading a freed database.
    EXPECT_EQ(value(photo, "caption"), "Photo 1");
    EXPECT_TRUE(photo->keywords());
}

TEST(KLTiPhotoDatabase, RefusalsAndMissingComponents) {
    struct Case {
        const char* name;
        // Applied to a complete version 60 library, so the one change is the only reason for the
        // refusal.
        std::function<void(const std::string&)> damage;
        std::string expectedLog;
    } cases[] = {
        {"no library file", [](const std::string& f) { std::filesystem::remove(f + "/Library.data"); },
         "NSInvalidArgumentException - iPhoto Library not supported before iPhoto 4 for '%F/Library.data'"},
        {"version 14",
         [](const std::string& f) {
             // One below 15, the lowest version that the table of readable versions opens.
             CodedWriter w;
             w.intField("dbVS", 14);
             writeFile(f + "/Library.data", w.bytes());
         },
         "iPhoto Library not supported before iPhoto 4 for '%F/Library.data'"},
        {"no Library6", [](const std::string& f) { std::filesystem::remove(f + "/Library6.iPhoto"); },
         "iPhoto Library does not exist at '%F/Library6.iPhoto'"},
        {"no Dir.data", [](const std::string& f) { std::filesystem::remove(f + "/Dir.data"); },
         "NSInternalInconsistencyException - iPhoto Library component does not exist at '%F/Dir.data'"},
        {"damaged library file, no Albums",
         [](const std::string& f) { writeFile(f + "/Library6.iPhoto", {'d', 'b', 'V', 'S', 0, 0, 0, 4, 0, 0, 0, 60, 'x'}); },
         "Missing directory %F/Albums"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one folder name, so clearing it stops the damage of one case from
        // reaching the next.
        std::string folder = freshFolder("Refused");
        writeLibraryFolder(folder, sampleLibrary(60));
        // In the last case the file begins with a whole version field of 60 and ends in one stray
        // byte. The open then falls back on the Albums folder and reports it missing.
        c.damage(folder);
        // Made anew in each round, so a message from an earlier case cannot satisfy this one.
        ns::LogCapture log;
        EXPECT_FALSE(KLTiPhotoDatabase::initWithContentsOfDirectory(folder));
        std::string expected = c.expectedLog;
        // Each expected text must contain the placeholder %F. Without it find returns npos and
        // replace throws.
        expected.replace(expected.find("%F"), 2, folder);
        EXPECT_TRUE(log.contains(expected)) << (log.messages().empty() ? "" : log.messages().back());
    }
}

TEST(KLTiPhotoDatabase, LibraryIPhotoIsPreferredAndOldLayoutsGetTheirTwoAlbums) {
    std::string folder = freshFolder("Preferred");
    Library library = sampleLibrary(20);
    library.withAlbumsFolder = false;
    writeLibraryFolder(folder, library);
    // The folder exists but is empty, so Holidays appears once, from the library file. With a
    // filled Albums folder, version 20 shows it twice.
    std::filesystem::create_directory(folder + "/Albums");
    std::filesystem::rename(folder + "/Library.data", folder + "/Library.iPhoto");
    // The real library has just been renamed to Library.iPhoto, and these bytes are no library.
    // Opening with version 20 proves that the other file was read.
    writeFile(folder + "/Library.data", {1, 2, 3});
    auto database = KLTiPhotoDatabase::initWithContentsOfDirectory(folder);
    ASSERT_TRUE(database);
    EXPECT_EQ(database->iPhotoLibraryVersion(), 20);
    std::vector<std::string> expected{"Photo Library", "Last Import", "Holidays"};
    EXPECT_EQ(albumNames(database.get()), expected);
}

TEST(KLTiPhotoDatabase, ReloadsOnlyWhenFilesChange) {
    std::string folder = freshFolder("Reload");
    writeLibraryFolder(folder, sampleLibrary(60));
    auto database = KLTiPhotoDatabase::initWithContentsOfDirectory(folder);
    ASSERT_TRUE(database);
    EXPECT_FALSE(database->reloadIfChanged());
    // The date is moved five seconds on, not merely touched, so the change shows even where file
    // times are coarse.
    auto later = std::filesystem::last_write_time(folder + "/Dir.data") + std::chrono::seconds(5);
    std::filesystem::last_write_time(folder + "/Dir.data", later);
    EXPECT_TRUE(database->reloadIfChanged());
    // The reload replaces the albums and does not add to them, so Holidays is still there once.
    EXPECT_EQ(albumNames(database.get()), std::vector<std::string>{"Holidays"});
    EXPECT_FALSE(database->reloadIfChanged());
    // A failed reload keeps the old dates, so the next call tries again.
    CodedWriter tooOld;
    tooOld.intField("dbVS", 14);
    writeFile(folder + "/Library.data", tooOld.bytes());
    std::filesystem::last_write_time(folder + "/Library6.iPhoto", later);
    ns::LogCapture log;
    // True means that a change was seen and a reload tried, not that it worked. After the failure
    // the library is gone, and the last call returns true again with no further file change.
    EXPECT_TRUE(database->reloadIfChanged());
    EXPECT_TRUE(log.contains("iPhoto Library not supported before iPhoto 4"));
    EXPECT_FALSE(database->library());
    EXPECT_TRUE(database->reloadIfChanged());
}

TEST(KLTiPhotoDatabase, DumpsTheLibraryWhenAsked) {
    // Set before the open, because the dump is written while the library is being read.
    ns::UserDefaults::standardUserDefaults()->setBoolForKey(true, "DumpiPhotoDatabase");
    std::string folder = freshFolder("Dump");
    writeLibraryFolder(folder, sampleLibrary(25));
    ns::LogCapture log;
    ASSERT_TRUE(KLTiPhotoDatabase::initWithContentsOfDirectory(folder));
    std::string dump = ns::temporaryDirectory() + "/iPhoto-v25";
    EXPECT_TRUE(log.contains("Wrote iPhoto database dump to " + dump));
    Bytes text = readFile(dump);
    // The compared start, "version = 25, ", is exactly 14 characters long.
    EXPECT_EQ(std::string(text.begin(), text.begin() + 14), "version = 25, ");
}

TEST(KLTiPhotoDatabase, ThumbnailsShareOneBitmapAndTheCacheIsLookedForOnce) {
    std::string folder = freshFolder("Thumbs");
    Library library = sampleLibrary(60);
    library.thumbnails = 1;
    writeLibraryFolder(folder, library);
    auto database = KLTiPhotoDatabase::initWithContentsOfDirectory(folder);
    ASSERT_TRUE(database);
    auto key = Key::initWithKey(1);
    auto first = database->thumbnailForKey(key.get(), ns::Size{40, 30});
    auto second = database->thumbnailForKey(key.get(), ns::Size{40, 30});
    ASSERT_TRUE(first && second);
    // Each caller gets an image object of its own, but both share one bitmap, so the pixels are
    // not loaded twice.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->bestRepresentation(), second->bestRepresentation());
    EXPECT_EQ(first->size(), (ns::Size{40, 30}));
    std::uint8_t pixel[4];
    first->bestRepresentation()->getRGBA(0, 0, pixel);
    // The bytes are widened to int so that a failure prints numbers. The outer parentheses keep
    // the commas from splitting the macro's arguments.
    EXPECT_EQ((std::array<int, 4>{pixel[0], pixel[1], pixel[2], pixel[3]}), (std::array<int, 4>{40, 10, 20, 30}));

    std::string bare = freshFolder("NoThumbs");
    writeLibraryFolder(bare, sampleLibrary(60));
    auto without = KLTiPhotoDatabase::initWithContentsOfDirectory(bare);
    ns::LogCapture log;
    // Asked twice on purpose: the failed search for the cache must be remembered, so the message
    // is logged once.
    EXPECT_FALSE(without->thumbnailForKey(key.get(), ns::Size{1, 1}));
    EXPECT_FALSE(without->thumbnailForKey(key.get(), ns::Size{1, 1}));
    EXPECT_EQ(std::count_if(log.messages().begin(), log.messages().end(),
                            [](const std::string& m) { return m.starts_with("Can't find a valid"); }),
              1);
}

TEST(KLTiPhotoDatabase, InstalledApplicationVersionIsNotPresentByDefault) {
    std::string folder = freshFolder("Version");
    writeLibraryFolder(folder, sampleLibrary(60));
    auto database = KLTiPhotoDatabase::initWithContentsOfDirectory(folder);
    ASSERT_TRUE(database);
    // A fixed text, not an empty one, is the answer when no application is found.
    EXPECT_EQ(database->iPhotoVersion(), "iPhoto Not Present");
    EXPECT_EQ(value(database.get(), "iPhotoDataVersion"), "60");
}

TEST(KLTiPhotoDatabase, GarbageInEachFile) {
    Bytes garbage(300, 0x5a);
    // Only a damaged Library6.iPhoto stops the open. In the other cases the library opens and the
    // damage is at most logged.
    struct Case {
        const char* file;
        int version;
        bool opens;
        std::string log;
    } cases[] = {
        {"Dir.data", 60, true, "NSArchiverArchiveInconsistency - "},
        // The library file still holds the library: a damaged album file is only logged.
        {"AlbumData.xml", 60, true, "AlbumData.xml is damaged"},
        {"AlbumData.xml", 20, true, "instead of a dictionary"},
        {"AlbumData.xml", 25, true, "AlbumData.xml is damaged"},
        {"Library6.iPhoto", 60, false, "Missing directory "},
        {"Albums/Holidays", 20, true, ""},
        {"Thumb64Segment.data", 60, true, "Can't find a valid "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.version));
        std::string folder = freshFolder("Garbage");
        Library library = sampleLibrary(c.version);
        writeLibraryFolder(folder, library);
        // This case gets a property list cut off inside its dictionary, which starts out well
        // formed, unlike the plain garbage used elsewhere.
        if (c.version == 25) {
            std::string cut = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Archive Path</key>";
            writeFile(folder + "/" + c.file, Bytes(cut.begin(), cut.end()));
        } else {
            writeFile(folder + "/" + c.file, garbage);
        }
        // Must stay alive through the calls below, as some files are first read when photos or
        // thumbnails are asked for.
        ns::LogCapture log;
        auto database = KLTiPhotoDatabase::initWithContentsOfDirectory(folder);
        EXPECT_EQ(static_cast<bool>(database), c.opens);
        // These requests bring out damage that opening alone does not touch, such as that in the
        // thumbnail file.
        if (database) {
            database->photos();
            database->thumbnailForKey(Key::initWithKey(1).get(), ns::Size{8, 8});
        }
        // The damaged album in the Albums folder has no message to look for, so that case checks
        // only that the library opens.
        if (!c.log.empty()) {
            EXPECT_TRUE(log.contains(c.log));
        }
    }
}

TEST(KLTiPhotoDatabase, InstalledApplicationVersionFromItsBundle) {
    std::string applications = freshFolder("Applications");
    std::filesystem::create_directories(applications + "/iPhoto.app");
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                        "<key>CFBundleShortVersionString</key><string>5.0.4</string></dict></plist>";
    writeFile(applications + "/iPhoto.app/Info.plist", Bytes(plist.begin(), plist.end()));
    // Limits the search to the folder made here, so the version comes from this bundle and not
    // from an installed one. It has to be set before the version is first asked for.
    ns::Workspace::sharedWorkspace()->setApplicationSearchPath({applications});
    std::string folder = freshFolder("WithApplication");
    writeLibraryFolder(folder, sampleLibrary(60));
    auto database = KLTiPhotoDatabase::initWithContentsOfDirectory(folder);
    ASSERT_TRUE(database);
    EXPECT_EQ(database->iPhotoVersion(), "5.0.4");
    writeFile(applications + "/iPhoto.app/Info.plist", {});
    EXPECT_EQ(database->iPhotoVersion(), "5.0.4"); // computed once
}

TEST(KLTiPhotoDatabase, TheUsersLibraryIsInPictures) {
    std::string folder = ns::homeDirectory() + "/Pictures/iPhoto Library";
    // Removed first so that the lookup begins without a library and must give null. It is removed
    // again at the end, so later tests do not find it.
    ns::FileManager::defaultManager()->removeItemAtPath(folder);
    EXPECT_FALSE(KLTiPhotoDatabase::iPhotoDatabase());
    writeLibraryFolder(folder, sampleLibrary(60));
    auto database = KLTiPhotoDatabase::iPhotoDatabase();
    ASSERT_TRUE(database);
    EXPECT_EQ(database->directory(), folder);
    ns::FileManager::defaultManager()->removeItemAtPath(folder);
}
