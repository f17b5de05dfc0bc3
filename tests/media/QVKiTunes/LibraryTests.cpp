// Finding library files, telling them apart, opening by another name, reloading.
#include "MusicLibraryTestSupport.h"

#include "QVKiTunes/KLTiTunesGenre.h"

#include "foundation/runtime/Class.h"
#include "foundation/runtime/Exception.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/Log.h"
#include "foundation/files/UserDefaults.h"

#include <chrono>

namespace {

using Library = MusicLibraryTest;
namespace fs = std::filesystem;

// Moves the stamp forward from the file's own present time, not from the clock, so a change shows
// at once without sleeping, even where file times are coarse. The file must exist, since
// last_write_time throws otherwise.
void touchLater(const std::string& path, int seconds) {
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(seconds));
}

// The named file exists and starts with the binary signature, yet the XML file in the same folder
// is the one opened. The library then answers the XML path as its file name, so a later reload
// looks at that file.
TEST_F(Library, OpeningAnotherNameReadsTheXMLFileBesideIt) {
    copyFixture();
    std::string binary = folder_ / "iTunes Library";
    writeFile(binary, "hdfm");
    // The capture has to start before the open, because the substitution is logged while the
    // library is being opened.
    ns::LogCapture log;
    auto library = KLTiTunesMusicLibrary::libraryWithContentsOfFile(binary);
    ASSERT_TRUE(library);
    EXPECT_TRUE(log.contains("Using 'iTunes Music Library.xml' instead of 'iTunes Library' at '" + folder_.path() + "'"));
    EXPECT_EQ(library->fileName()->string(), libraryPath());
    EXPECT_EQ(library->allTracks()->count(), 7u);
}

TEST_F(Library, ReloadsOnlyWhenTheFileChanged) {
    auto library = KLTiTunesMusicLibrary::libraryWithContentsOfFile(copyFixture());
    ASSERT_TRUE(library);
    EXPECT_FALSE(library->reloadIfChanged());
    // Kept for its address alone: after the reload it may point at a freed track, so it is
    // compared and not followed. Asking for the genres now makes a list built on demand exist
    // already, and the check below would notice one still holding old tracks.
    KLTiTunesTrack* before = library->trackWithId(412);
    auto genresBefore = library->genres();

    ns::LogCapture log;
    // The bytes stay the same and the stamp moves by five seconds, which is enough for a reload.
    touchLater(libraryPath(), 5);
    EXPECT_TRUE(library->reloadIfChanged());
    EXPECT_TRUE(log.contains("Reloaded"));
    ASSERT_TRUE(library->trackWithId(412));
    EXPECT_NE(library->trackWithId(412), before);
    auto* genre = static_cast<KLTiTunesGenre*>(library->genres()->firstObject());
    EXPECT_EQ(static_cast<KLTiTunesTrack*>(genre->tracks()->firstObject()), library->trackWithId(412));
    // The reload took over the new stamp, so asking again with no further change answers false.
    EXPECT_FALSE(library->reloadIfChanged());
}

// A missing file answers false just as an unchanged one does, so the return value alone does not
// tell a caller that the tracks are gone. The version text read earlier outlives the emptying.
TEST_F(Library, ReloadOfADeletedFileEmptiesTheLibrary) {
    auto library = KLTiTunesMusicLibrary::libraryWithContentsOfFile(copyFixture());
    ASSERT_TRUE(library);
    fs::remove(libraryPath());
    EXPECT_FALSE(library->reloadIfChanged());
    EXPECT_EQ(library->allTracks()->count(), 0u);
    EXPECT_EQ(library->playlists()->count(), 0u);
    EXPECT_FALSE(library->trackWithId(412));
    EXPECT_EQ(library->iTunesVersion()->string(), "7.6.1");
}

TEST_F(Library, FailedReloadRaisesAfterEmptying) {
    auto library = KLTiTunesMusicLibrary::libraryWithContentsOfFile(copyFixture());
    ASSERT_TRUE(library);
    writeFile(libraryPath(), "<?xml damaged");
    // Rewriting the file within one tick of the file clock could leave the stamp equal, and then
    // no reload would be tried.
    touchLater(libraryPath(), 5);
    try {
        library->reloadIfChanged();
        // FAIL returns from the test and throws nothing, so it cannot land in the catch below.
        FAIL() << "no exception";
    } catch (const ns::Exception& error) {
        EXPECT_EQ(error.name(), ns::NSInternalInconsistencyException);
        EXPECT_EQ(error.reason(), "Failed to reload iTunes library from " + libraryPath());
    }
    EXPECT_EQ(library->allTracks()->count(), 0u);
}

TEST_F(Library, ValidityByHeader) {
    // Pads the head to the wanted size and stores that size in bytes 8 to 11, lowest byte first:
    // 300 is 0x12C, stored as 2C 01 00 00.
    auto sized = [](std::string head, std::uint32_t size) {
        head.resize(size, 'x');
        for (int i = 0; i < 4; ++i) head[8 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        return head;
    };
    // The explicit length keeps the zero bytes; built from the bare literal, the string would end
    // at the first of them.
    std::string binaryHead("hdfm\x84\0\0\0", 8);
    // The wrong size comes from changing byte 8 from 2C to 01, so the header says 257 for a file
    // of 300 bytes. For XML the sixth byte, the space, decides between the two short headers.
    struct Case {
        const char* what;
        std::string bytes;
        bool valid;
    } cases[] = {
        {"binary with its own size", sized(binaryHead + std::string(4, '\0'), 300), true},
        {"binary with a wrong size", sized(binaryHead + std::string(4, '\0'), 300).replace(8, 1, "\x01"), false},
        {"binary with another version", sized(std::string("hdfm\x85\0\0\0", 8) + std::string(4, '\0'), 64), false},
        {"five bytes of XML header", "<?xml", false},
        {"six bytes", "<?xml ", true},
        {"empty", "", false},
        {"text", "Tracks and more", false},
    };
    for (const auto& c : cases) {
        writeFile(folder_ / "candidate", c.bytes);
        EXPECT_EQ(KLTiTunesMusicLibrary::isValidiTunesMusicLibraryInContentsOfFile(folder_ / "candidate"), c.valid)
            << c.what;
    }
    EXPECT_FALSE(KLTiTunesMusicLibrary::isValidiTunesMusicLibraryInContentsOfFile(folder_ / "absent"));
    EXPECT_FALSE(KLTiTunesMusicLibrary::isValidiTunesMusicLibraryInContentsOfFile(folder_.path()));
}

TEST_F(Library, LibraryFolderFromTheRecentDatabasesList) {
    fs::create_directories(folder_ / "Elsewhere");
    writeFile(folder_ / "Elsewhere/old.xml", "<?xml ");
    writeFile(folder_ / "Elsewhere/newer.xml", "<?xml ");
    writeFile(folder_ / "Elsewhere/newest.itl", "hdfm");
    // The three stamps are spread out so that the latest XML file is not the latest file:
    // newest.itl is a minute younger than newer.xml and must still be passed over.
    touchLater(folder_ / "Elsewhere/newer.xml", 60);
    touchLater(folder_ / "Elsewhere/newest.itl", 120);
    // The list holds URLs as text. The library it names is not created here, so the folder has to
    // come from the path alone.
    auto recent = ns::make<ns::Array>(ns::Array::Storage{
        ns::String::with(ns::URL::fileURLWithPath(folder_ / "Elsewhere/iTunes Library")->absoluteString())});
    auto domain = ns::make<ns::MutableDictionary>();
    domain->setObjectForKey(recent.get(), "iTunesRecentDatabases");
    ns::UserDefaults::standardUserDefaults()->setPersistentDomainForName(domain.get(), "com.apple.iApps");

    EXPECT_EQ(KLTiTunesMusicLibrary::iTunesDirectory()->string(), folder_ / "Elsewhere");
    EXPECT_EQ(KLTiTunesMusicLibrary::recent_iTuneMusicLibrary()->string(), folder_ / "Elsewhere/newer.xml");
}

TEST_F(Library, LibraryFolderInTheMusicFolderOfHome) {
    std::string folder = ns::homeDirectory() + "/Music/iTunes";
    fs::remove_all(folder);
    EXPECT_FALSE(KLTiTunesMusicLibrary::iTunesDirectory());
    EXPECT_FALSE(KLTiTunesMusicLibrary::recent_iTuneMusicLibrary());
    fs::create_directories(folder + "/iTunes Music Library.xml");
    // A folder of the library's name is no library.
    EXPECT_EQ(KLTiTunesMusicLibrary::possibleLibraryFilenames()->count(), 1u);
    // One candidate name is listed although a folder stands there, so the listing is no proof of a
    // usable file; the search itself has to turn it down.
    EXPECT_FALSE(KLTiTunesMusicLibrary::find_iTunesLibraryByVersion());
    // The folder bearing the library's name must go first, because an output stream cannot open a
    // path that is a directory.
    fs::remove_all(folder);
    fs::create_directories(folder);
    writeFile(folder + "/iTunes Music Library.xml", "<?xml ");
    EXPECT_EQ(KLTiTunesMusicLibrary::iTunesDirectory()->string(), folder);
    EXPECT_EQ(KLTiTunesMusicLibrary::recent_iTuneMusicLibrary()->string(), folder + "/iTunes Music Library.xml");
    fs::remove_all(ns::homeDirectory() + "/Music");
}

TEST_F(Library, ClassDescriptionQuestionsAreLogged) {
    auto library = KLTiTunesMusicLibrary::libraryWithContentsOfFile(copyFixture());
    // The whole list of messages is compared below, so the capture starts after the open and holds
    // what the three questions log.
    ns::LogCapture log;
    // This question answers an empty array, while the next two answer nil.
    EXPECT_EQ(ns::dynamicCast<ns::Array>(library->performSelector("attributeKeys"))->count(), 0u);
    EXPECT_FALSE(KLTiTunesMusicLibrary::classObject()->performSelector("classDescription"));
    EXPECT_FALSE(library->performSelector("inverseForRelationshipKey:", ns::String::with("tracks").get()));
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"-[KLTiTunesMusicLibrary attributeKeys]",
                                                        "+[KLTiTunesMusicLibrary classDescription]",
                                                        "-[KLTiTunesMusicLibrary inverseForRelationshipKey:]"}));
}

TEST_F(Library, KeysGoThroughOperations) {
    auto library = KLTiTunesMusicLibrary::libraryWithContentsOfFile(copyFixture());
    EXPECT_EQ(library->valueForKey("libraryName")->description(), "Library");
    EXPECT_EQ(library->valueForKeyPath("allTracks.@count")->description(), "7");
    EXPECT_EQ(library->valueForKey("versionNumber")->description(), "7");
    // Spelling a key like a stored field, with the underscore before or after it, raises and does
    // not reach the field.
    EXPECT_THROW(library->valueForKey("_tracks"), ns::Exception);
    EXPECT_THROW(library->valueForKey("filename_"), ns::Exception);
}

} // namespace
