/*
 * Tests KLTiPhotoLibrary in two ways: on coded streams built in memory, and on library folders
 * written under the temporary directory. The stream tests assemble fields with CodedWriter, pass
 * them through read(), and check the photos, rolls and albums, or a null result and its log line.
 * The folder tests lay out a sample, alter it and load it by path, which brings in AlbumData.xml
 * as well. An ns::LogCapture has to exist before the call whose messages it should catch.
 */
#include "QVKiPhoto/Album.h"
#include "QVKiPhoto/AlbumKinds.h"
#include "QVKiPhoto/ArchiveAlbum.h"
#include "QVKiPhoto/FolderAlbum.h"
#include "QVKiPhoto/ImageRecRef.h"
#include "QVKiPhoto/KLTiPhotoLibrary.h"
#include "QVKiPhoto/Keyword.h"
#include "foundation/archives/Archiver.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/Log.h"
#include "foundation/files/SystemFolders.h"
#include "tools/iphoto_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace iphoto_fixtures;

namespace {

// Nothing needs to exist at this path: its folder becomes the prefix of relative image paths, so
// "Originals/a.jpg" comes back as "/library/Originals/a.jpg". A 'dbVS' field in the body must
// agree with the version given here.
ns::Ref<KLTiPhotoLibrary> read(const CodedWriter& body, int version = 60) {
    return KLTiPhotoLibrary::initWithData(ns::Data::with(body.bytes()).get(), version, "/library/Library6.iPhoto");
}

CodedWriter photoFields(std::int32_t key, std::int32_t roll = 7) {
    CodedWriter fields;
    fields.intField("idKY", key).intField("idRL", roll);
    return fields;
}

// The cast is unchecked and the pointer holds no reference of its own, so the library must outlive
// its use.
ImageRecRef* photo(KLTiPhotoLibrary* library, std::size_t index) {
    return static_cast<ImageRecRef*>(library->photos()->objectAtIndex(index));
}

// An int comes first, then the objects without a count. A null entry is encoded as a nil object.
Bytes albumArchive(std::initializer_list<ns::Object*> objects) {
    auto archiver = ns::make<ns::Archiver>();
    std::int32_t unused = 0;
    archiver->encodeValueOfObjCType("i", &unused);
    for (ns::Object* object : objects) archiver->encodeObject(object);
    auto data = archiver->archiverData();
    return Bytes(data->span().begin(), data->span().end());
}

} // namespace

// The fourth record is the probe: 'dbCT' says 3, so a reader that took records until they ran out
// would report 4. Unknown codes occur on both levels, 'dbXX' before the marker and 'zzzz' inside
// the counted records.
TEST(KLTiPhotoLibraryReader, ReadsExactlyTheCountedRecordsAfterTheMarkerAndPassesOverUnknownCodes) {
    CodedWriter body;
    body.intField("dbVS", 60).field("dbXX", Bytes(12, 1)).intField("dbCT", 3).field("dbTV", {});
    for (int key = 1; key <= 3; ++key) body.imageRecord(photoFields(key).field("zzzz", {1, 2, 3}));
    body.imageRecord(photoFields(4)); // no longer a record: read as a top-level record and passed over
    auto library = read(body);
    ASSERT_TRUE(library);
    EXPECT_EQ(library->photos()->count(), 3u);
    EXPECT_EQ(library->imageRecRefs()->count(), 3u);
}

// The first photo's sub-records surface through different accessors: index 1 gives imagePath,
// index 2 thumbnailPath, index 3 originalImagePath. The captions stand behind the sub-records, so
// they are found only if those are consumed to their exact end.
TEST(KLTiPhotoLibraryReader, KeywordsImageDataAndByteOrderOfFields) {
    CodedWriter image, thumbnail, edited;
    image.intField("idTY", 6).textField("idFP", "Originals/a.jpg").longLongField("idFS", 5000).sizeField("idIS", 30, 20)
        .floatField("idRO", 180);
    thumbnail.intField("idTY", 5).textField("idFP", "Thumbs/a.jpg").sizeField("idIS", 1, 1);
    edited.intField("idTY", 1).textField("idFP", "Originals/a-original.jpg");
    CodedWriter body;
    body.intField("dbCT", 2).field("dbTV", {});
    body.imageRecord(photoFields(1).intArrayField("idKS", {2}).intField("idNK", 1)
                         .intField("idNI", 3).subRecord(1, image).subRecord(2, thumbnail).subRecord(3, edited)
                         .textField("idCP", "after the sub-records"));
    body.imageRecord(photoFields(2).intField("idNK", 1).intArrayField("idKS", {2}).intField("idNI", 1)
                         .subRecord(5, image).textField("idCP", "second"));
    // This keyword archive has a nil root, and the read must still succeed. Calling the lambda on
    // the spot keeps the archived data alive while its bytes are copied.
    body.field("dbKW", [] {
        auto manager = ns::Archiver::archivedDataWithRootObject(nullptr);
        return Bytes(manager->span().begin(), manager->span().end());
    }());
    auto library = read(body);
    ASSERT_TRUE(library);
    ASSERT_EQ(library->photos()->count(), 2u);
    ImageRecRef* first = photo(library.get(), 0);
    EXPECT_EQ(first->caption()->description(), "after the sub-records");
    EXPECT_EQ(first->keywords()->count(), 0u); // 'idKS' before 'idNK' is not read
    EXPECT_EQ(first->imageAttributes()->attributeForKey("FileSize")->description(), "5000");
    EXPECT_EQ(first->info()->imageWidth()->description(), "30");
    EXPECT_EQ(first->info()->rotation()->description(), "180");
    EXPECT_EQ(*first->imagePath(), "/library/Originals/a.jpg");
    EXPECT_EQ(first->originalImagePath(), "/library/Originals/a-original.jpg");
    EXPECT_EQ(first->thumbnailPath(), "/library/Thumbs/a.jpg");
    ImageRecRef* second = photo(library.get(), 1);
    // Its only sub-record has an index past the last: passed over, and the field after it is found.
    EXPECT_EQ(second->caption()->description(), "second");
    EXPECT_FALSE(second->imageInfo()->objectForKey("ImagePath"));
}

TEST(KLTiPhotoLibraryReader, RollStreamAndAlbumArchive) {
    CodedWriter rolls;
    // Three records yield two rolls: the middle one lacks 'stKY' and is dropped, while the last
    // lacks a name and is kept with an empty one.
    rolls.u32(0)
        .rollRecord(CodedWriter().intField("stKY", 7).textField("rlNM", "Summer").intArrayField("stPK", {1, 2}).doubleField("rlDT", 1))
        .rollRecord(CodedWriter().textField("rlNM", "no key"))
        .rollRecord(CodedWriter().intField("stKY", 8).field("qqqq", {1}));
    auto plain = Album::created<Album>();
    auto folder = Album::created<Album>();
    auto inner = Album::created<Album>();
    auto children = ns::make<ns::MutableArray>();
    children->addObject(inner.get());
    children->addObject(Album::created<TrashAlbum>().get());
    auto folderAlbum = ns::make<FolderAlbum>();
    folderAlbum->init();
    folderAlbum->setObjectForKey(children.get(), "Children");
    // A zero number among the objects ends the album list. The album encoded behind it is not
    // counted, or the total would be 3.
    auto zero = ns::Number::withInt(0);
    auto trailing = Album::created<Album>();
    CodedWriter body;
    body.field("dbRL", rolls.bytes()); // before the archive album: lost
    body.field("dbAL", albumArchive({plain.get(), Album::created<ArchiveAlbum>().get(), Album::created<TrashAlbum>().get(),
                                     folderAlbum.get(), zero.get(), trailing.get()}));
    // The same roll bytes again, now after 'dbAL'. The total is two rolls rather than four, so the
    // order of top-level fields matters.
    body.field("dbRL", rolls.bytes());
    auto library = read(body);
    ASSERT_TRUE(library);
    EXPECT_EQ(library->numberOfAlbums(), 2u); // the plain album and the folder's album; the trash is dropped
    ASSERT_EQ(library->numberOfRolls(), 2u);
    auto* summer = static_cast<Album*>(library->rolls()->objectAtIndex(0));
    EXPECT_EQ(summer->albumName()->description(), "Summer");
    EXPECT_EQ(summer->photoKeys()->imageKeys()->count(), 2u);
    EXPECT_EQ(static_cast<Album*>(library->rolls()->objectAtIndex(1))->albumName()->description(), "");
}

// Each case breaks the stream in one place and expects null, not a partly filled library. Sizes
// are signed 32-bit numbers, so 0xfffffff8 is reported as -8. The cases that run past the end
// announce 100 bytes and supply none or 4, and 'idRK' gets a 4-byte int where a short is expected.
TEST(KLTiPhotoLibraryReader, DamageFailsTheWholeReadWithItsReason) {
    struct Case {
        const char* name;
        CodedWriter body;
        std::string log;
    } cases[] = {
        {"version mismatch", CodedWriter().intField("dbVS", 61), "iPhoto library version mismatch 60 vs. 61"},
        {"short of the wrong size",
         CodedWriter().intField("dbCT", 1).field("dbTV", {}).imageRecord(photoFields(1).intField("idRK", 1)),
         "Unexpected datasize 4 during readCodedShort"},
        {"negative field size", CodedWriter().u32(code("dbXX")).u32(0xfffffff8), "Unexpected datasize -8 during"},
        {"past the end", CodedWriter().u32(code("dbXX")).u32(100), "NSRangeException"},
        {"date beyond the calendar", CodedWriter().doubleField("dbMD", 2.4e51), "beyond the calendar's range"},
        {"rolls past the end", CodedWriter().u32(code("dbRL")).u32(100).u32(0), "NSRangeException"},
        {"albums past the end", CodedWriter().u32(code("dbAL")).u32(100).u32(0), "NSRangeException"},
        {"unexpected album object", CodedWriter().field("dbAL", albumArchive({ns::String::with("odd").get()})),
         "Unexpected object NSString odd while loading album data"},
        {"nil album object", CodedWriter().field("dbAL", albumArchive({nullptr})),
         "Unexpected object <nil>  while loading album data"},
    };
    for (Case& c : cases) {
        ns::LogCapture log;
        EXPECT_FALSE(read(c.body)) << c.name;
        EXPECT_TRUE(log.contains(c.log)) << c.name << ": " << (log.messages().empty() ? "" : log.messages().back());
    }
}

// Argument and 'dbVS' are both 151, which avoids the mismatch failure. The read succeeds with an
// empty library, so a non-null result does not prove that records were read.
TEST(KLTiPhotoLibraryReader, NewerVersionsAreLoggedAndLeftEmpty) {
    ns::LogCapture log;
    auto library = read(CodedWriter().intField("dbVS", 151), 151);
    ASSERT_TRUE(library);
    EXPECT_TRUE(log.contains("New iPhoto library version 151"));
    EXPECT_EQ(library->imageRecRefs()->count(), 0u);
}

// Zero is the answer when no version can be determined. A stream must open with 'dbVS' holding a
// 4-byte int; another code or a 2-byte short gives 0 and a logged reason.
TEST(KLTiPhotoLibrary, VersionOfAFile) {
    std::string folder = ns::temporaryDirectory();
    struct Case {
        const char* name;
        Bytes bytes;
        int version;
        // "%F" stands for the path, which is known only inside the loop. An empty string leaves
        // the log unchecked; it does not demand silence.
        std::string log;
    } cases[] = {
        {"stream", CodedWriter().intField("dbVS", 77).bytes(), 77, ""},
        {"wrong code", CodedWriter().intField("dbXY", 77).bytes(), 0,
         "Can't determine stream version of iPhotoVersionForFilename: %F - wrong header code 'dbXY'"},
        {"wrong size", CodedWriter().shortField("dbVS", 7).bytes(), 0,
         "Can't determine stream version of iPhotoVersionForFilename: %F - NSInternalInconsistencyException"},
        {"too short", {1, 2}, 0, ""},
        {"archive", libraryFile(sampleLibrary(33)), 33, ""},
        // A typedstream signature whose header then breaks off.
        {"damaged archive header",
         {0x04, 0x0b, 's', 't', 'r', 'e', 'a', 'm', 't', 'y', 'p', 'e', 'd', 0x85, 0xe8, 0x00, 0x85, 0x93, 0x93, 0x84},
         0,
         "Can't determine archive version of iPhotoVersionForFilename: %F - "},
    };
    for (const Case& c : cases) {
        std::string path = folder + "/version-" + c.name;
        writeFile(path, c.bytes);
        ns::LogCapture log;
        EXPECT_EQ(KLTiPhotoLibrary::iPhotoVersionForFilename(path), c.version) << c.name;
        std::string expected = c.log;
        if (auto at = expected.find("%F"); at != std::string::npos) expected.replace(at, 2, path);
        if (!expected.empty()) {
            EXPECT_TRUE(log.contains(expected)) << c.name;
        }
    }
}

// Neither file wins everywhere: image records come from the album file, albums from the library
// file. The recorded archive path differs from the folder opened, so the folder replaces it, and
// image paths that start with the old one are moved along.
TEST(KLTiPhotoLibrary, AlbumDataCompletesTheLibrary) {
    std::string folder = ns::temporaryDirectory() + "/Moved";
    Library sample = sampleLibrary(60);
    sample.archivePath = "/Volumes/Old/iPhoto Library";
    writeLibraryFolder(folder, sample);
    ns::LogCapture log;
    auto library = KLTiPhotoLibrary::initWithContentsOfFile(folder + "/Library6.iPhoto");
    ASSERT_TRUE(library);
    EXPECT_TRUE(log.contains("Using " + folder + " instead of /Volumes/Old/iPhoto Library as the archive path"));
    EXPECT_EQ(library->updateImagePath("/Volumes/Old/iPhoto Library/Originals/x.jpg"), folder + "/Originals/x.jpg");
    EXPECT_EQ(library->updateImagePath("/elsewhere/x.jpg"), "/elsewhere/x.jpg");
    EXPECT_EQ(library->imageRecRefs()->count(), 3u); // replaced by "Master Image List"
    EXPECT_EQ(library->numberOfAlbums(), 1u);        // the file's albums win over "List of Albums"

    // A missing file path falls back on "Library.iPhoto" of the same folder; version 15 is never completed.
    std::string old = ns::temporaryDirectory() + "/Old15";
    writeLibraryFolder(old, sampleLibrary(15));
    // Takes away the file asked for next and keeps its contents under the fallback name, so
    // reading version 15 shows that the fallback was opened.
    std::filesystem::rename(old + "/Library.data", old + "/Library.iPhoto");
    library = KLTiPhotoLibrary::initWithContentsOfFile(old + "/Library.data");
    ASSERT_TRUE(library);
    EXPECT_EQ(library->libraryVersion(), 15);
    EXPECT_EQ(library->archivePath(), "");
}

// The library file holds the records, albums, rolls and keywords of the
// versions it is read for: a damaged album file beside it is logged and the
// library read from the file alone. Newer versions have only the album file.
TEST(KLTiPhotoLibrary, ADamagedAlbumFileLeavesWhatTheLibraryFileHolds) {
    std::string nested = "<?xml version=\"1.0\"?><plist>";
    for (int i = 0; i < 600; ++i) nested += "<array>";
    struct Case {
        const char* name;
        std::string contents;
    } cases[] = {
        {"empty", ""},
        {"garbage", "\x01\x02 not a property list"},
        {"wrong root", "<?xml version=\"1.0\"?><plist><array><string>x</string></array></plist>"},
        {"too deep", nested},
    };
    for (const Case& c : cases) {
        // One version from each side of 51, where the library file's name changes from
        // Library.data to Library6.iPhoto.
        for (int version : {20, 60}) {
            std::string folder = ns::temporaryDirectory() + "/Damaged-" + std::to_string(version);
            // The folder name depends on the version alone and recurs for each kind of damage, so
            // leftovers must go first.
            std::filesystem::remove_all(folder);
            writeLibraryFolder(folder, sampleLibrary(version));
            std::string libraryPath = folder + (version < 51 ? "/Library.data" : "/Library6.iPhoto");
            // Must follow writeLibraryFolder, so that the damaged contents are what remains beside
            // the intact library file.
            writeFile(folder + "/AlbumData.xml", Bytes(c.contents.begin(), c.contents.end()));
            ns::LogCapture log;
            auto library = KLTiPhotoLibrary::initWithContentsOfFile(libraryPath);
            ASSERT_TRUE(library) << c.name << " " << version;
            EXPECT_TRUE(log.contains("The album file " + folder + "/AlbumData.xml is damaged")) << c.name;
            EXPECT_EQ(library->numberOfKeywords(), 2u) << c.name << " " << version;
            if (version >= 51) { // older fixtures keep photos in the album file
                EXPECT_EQ(library->photos()->count(), 3u) << c.name;
            }
        }
    }
    std::string newer = ns::temporaryDirectory() + "/Damaged-151";
    writeLibraryFolder(newer, sampleLibrary(151));
    writeFile(newer + "/AlbumData.xml", Bytes{'x'});
    ns::LogCapture log;
    // Null, unlike the empty library that initWithData gives for version 151.
    EXPECT_FALSE(KLTiPhotoLibrary::initWithContentsOfFile(newer + "/Library6.iPhoto"));
}

// Rolls and keywords are looked up by a single number, and an unknown one gives null. Photos are
// looked up by an array of Key objects instead.
TEST(KLTiPhotoLibrary, LookupsOfPhotosRollsAndKeywords) {
    std::string folder = ns::temporaryDirectory() + "/Lookups";
    Library sample = sampleLibrary(60);
    sample.withMasterList = false;
    writeLibraryFolder(folder, sample);
    auto library = KLTiPhotoLibrary::initWithContentsOfFile(folder + "/Library6.iPhoto");
    ASSERT_TRUE(library);
    auto keys = ns::make<ns::MutableArray>();
    // Key 99 has no photo: it is logged and left out without a gap. The result follows the order
    // of the keys, so photo 3 comes first.
    for (std::uint32_t k : {3u, 99u, 1u}) keys->addObject(Key::initWithKey(k).get());
    // Capturing starts after the load, because the exact count of one message would otherwise
    // include whatever loading logged.
    ns::LogCapture log;
    auto found = library->photosForKeys(keys.get());
    ASSERT_EQ(found->count(), 2u);
    EXPECT_EQ(static_cast<ImageRecRef*>(found->objectAtIndex(0))->keyStringValue(), "3");
    EXPECT_EQ(log.messages().size(), 1u);
    EXPECT_TRUE(log.contains("No photo for key: Key: {"));
    EXPECT_TRUE(library->rollRecRefForKey(ns::Number::withInt(1000).get()));
    EXPECT_FALSE(library->rollRecRefForKey(ns::Number::withInt(1).get()));
    EXPECT_EQ(library->keywordForKey(ns::Number::withInt(2).get())->string()->description(), "Beach");
    EXPECT_FALSE(library->keywordForKey(ns::Number::withInt(5).get()));
}
