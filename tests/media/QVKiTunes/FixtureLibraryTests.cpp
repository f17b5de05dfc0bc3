// The committed library, written the way the music player writes its file.
#include "MusicLibraryTestSupport.h"

#include "QVKiTunes/KLTiTunesMusicLibraryReader.h"

#include "foundation/runtime/Log.h"
#include "foundation/files/UserDefaults.h"

namespace {

// Opens a fresh copy of the fixture library before each test. A failed ASSERT in SetUp keeps the
// test body from running, so the bodies use the library without checking it.
class FixtureLibrary : public MusicLibraryTest {
protected:
    void SetUp() override {
        library = KLTiTunesMusicLibrary::libraryWithContentsOfFile(copyFixture());
        ASSERT_TRUE(library);
    }
    ns::Ref<KLTiTunesMusicLibrary> library;
};

TEST_F(FixtureLibrary, VersionFolderTracksAndPlaylists) {
    EXPECT_EQ(library->iTunesVersion()->string(), "7.6.1");
    // The number is the leading part of the version text: "7.6.1" gives 7.
    EXPECT_EQ(library->versionNumber(), 7);
    EXPECT_EQ(library->musicFolder()->string(), "/Users/ann/Music/iTunes/iTunes Music");
    EXPECT_EQ(library->allTracks()->count(), 7u);
    EXPECT_EQ(library->playlistNames()->componentsJoinedByString("|"),
              "Library|Music|Podcasts|Top Rated|Música para Café & Té");
    EXPECT_EQ(library->libraryName(), "Library");
    ASSERT_TRUE(library->libraryPlaylist());
    EXPECT_EQ(library->tracks()->count(), 7u);
    EXPECT_TRUE(library->playlistWithName("Top Rated")->isSmartPlaylist());
    EXPECT_FALSE(library->playlistWithName("Music")->isSmartPlaylist());
    EXPECT_EQ(library->playlistEntries()->count(), 0u);
}

// Reads one track by key name and compares the boxed values as text, so strings, numbers and flags
// fit in one table. Several keys are derived from others: 305000 milliseconds of trackTime become
// 305 seconds of time, a startTime of 1500 becomes a startAt of 1.5, a ratingPercentage of 60
// becomes 3 stars, and the album key joins the album name and its track count as "Homogenic/10".
// The file name keeps its accents as a letter followed by a combining mark, so its bytes differ
// from a precomposed spelling.
TEST_F(FixtureLibrary, TrackAttributesThroughKeys) {
    KLTiTunesTrack* track = library->trackWithId(520);
    ASSERT_TRUE(track);
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {
        {"name", "Jóga"}, {"artist", "Björk"}, {"albumArtist", "Björk"}, {"album", "Homogenic"},
        {"genre", "Electronic"}, {"kind", "MPEG audio file"}, {"equalizer", "Electronic"},
        {"comment", "Strings & beats"}, {"composer", ""}, {"trackTime", "305000"}, {"time", "305"},
        {"no", "2"}, {"of", "10"}, {"noOfDescription", "2 of 10"}, {"discNoOfDescription", ""},
        {"year", "1997"}, {"BPM", "92"}, {"bpm", "92"}, {"bitRate", "192"}, {"bitRateDescription", "192 kbps"},
        {"sampleRate", "44100"}, {"fileSize", "5120331"}, {"startTime", "1500"}, {"stopTime", "300000"},
        {"startAt", "1.5"}, {"stopAt", "300"}, {"ratingPercentage", "60"}, {"myRating", "3"}, {"plays", "0"},
        {"willPlay", "1"}, {"isCompilation", "0"}, {"hasArtwork", "0"}, {"albumKey", "Homogenic/10"},
        {"artistNameForSort", "Björk"},
        {"fileName", "/Users/ann/Music/iTunes/iTunes Music/Bjo\xcc\x88rk/Homogenic/02 Jo\xcc\x81ga.mp3"},
    };
    for (const auto& c : cases) {
        ns::Ref<ns::Object> value = track->valueForKey(c.key);
        // Stops at the first key without a value, since the next line would otherwise call through
        // null. Text attributes the track lacks, such as composer, must therefore answer an empty
        // string.
        ASSERT_TRUE(value) << c.key;
        EXPECT_EQ(value->description(), c.text) << c.key;
    }
    EXPECT_TRUE(track->valueForKey("dateAdded")->isKindOfClass(ns::Date::classObject()));
    // A missing date is null, unlike missing text, which is "".
    EXPECT_TRUE(track->valueForKey("lastPlayed") == nullptr);
    auto url = ns::dynamicCast<ns::URL>(track->valueForKey("url"));
    ASSERT_TRUE(url);
    // The URL's path and fileName must agree, so both have to undo percent escapes the same way.
    EXPECT_EQ(url->path(), track->fileName()->string());
}

// Absent text comes back empty, but an absent rating is null, which keeps unrated apart from a
// rating of zero. With neither album nor track count the key is still formed, as an empty name, a
// slash and 0.
TEST_F(FixtureLibrary, OptionalKeysAndFlags) {
    KLTiTunesTrack* noAlbum = library->trackWithId(700);
    EXPECT_EQ(noAlbum->album()->string(), "");
    EXPECT_EQ(noAlbum->genre()->string(), "");
    EXPECT_EQ(noAlbum->albumKey()->string(), "/0");
    EXPECT_EQ(noAlbum->noOfDescription(), "");
    EXPECT_FALSE(noAlbum->myRating());
    KLTiTunesTrack* disabled = library->trackWithId(602);
    EXPECT_FALSE(disabled->willPlay());
    EXPECT_TRUE(disabled->isCompilation());
    // The adjustment scales by 100/254, so -255 gives about -100.4: a value slightly past -100 is
    // not clamped. EXPECT_EQ compares doubles exactly.
    EXPECT_EQ(library->trackWithId(414)->volumeAdj(), -255 * 100.0 / 254);
    EXPECT_TRUE(library->trackWithId(412)->hasArtwork());
    EXPECT_EQ(library->trackWithId(412)->myRating()->intValue(), 5);
    KLTiTunesTrack* podcast = library->trackWithId(810);
    EXPECT_EQ(podcast->nameText(), "Episode 12: Rock & Roll <Live>");
    // For a track with a web address the file name is just the path part; the full address stays
    // available through urlString.
    EXPECT_EQ(podcast->fileName()->string(), "/podcast/episode12.mp3");
    EXPECT_EQ(podcast->urlString()->string(), "http://radio.example.com/podcast/episode12.mp3");
}

// Compares addresses, not text: tracks with equal names must hold the very same string object.
TEST_F(FixtureLibrary, EqualNamesShareOneStringObject) {
    EXPECT_EQ(library->trackWithId(412)->album().get(), library->trackWithId(414)->album().get());
    EXPECT_EQ(library->trackWithId(602)->artist().get(), library->trackWithId(604)->artist().get());
    EXPECT_EQ(library->trackWithId(412)->genre().get(), library->trackWithId(414)->genre().get());
    EXPECT_EQ(library->trackWithId(412)->kind().get(), library->trackWithId(414)->kind().get());
}

TEST_F(FixtureLibrary, EntriesStandInForTheirTracks) {
    KLTiTunesPlaylist* cafe = library->playlistWithName("Música para Café & Té");
    ASSERT_TRUE(cafe);
    // Track 999 is not in the library: its item is dropped and the next keeps its own index.
    ASSERT_EQ(cafe->numberOfEntries(), 2u);
    // An entry's id is its place in the playlist as written, which is why the second entry here
    // has id 2 while its index is 1.
    EXPECT_EQ(cafe->entryAtIndex(0)->entryId(), 0u);
    EXPECT_EQ(cafe->entryAtIndex(1)->entryId(), 2u);
    KLTiTunesPlaylistEntry* entry = cafe->entryAtIndex(0);
    EXPECT_EQ(entry->track(), library->trackWithId(520));
    // The entry answers track keys by passing them to its track, down to the same genre object,
    // while playlistName comes from the playlist the entry belongs to.
    EXPECT_EQ(entry->valueForKey("name")->description(), "Jóga");
    EXPECT_EQ(entry->valueForKey("albumKey")->description(), "Homogenic/10");
    EXPECT_EQ(entry->valueForKey("genre").get(), entry->track()->genre().get());
    EXPECT_EQ(entry->valueForKey("playlistName")->description(), "Música para Café & Té");
    EXPECT_EQ(entry->valueForKeyPath("track.year")->description(), "1997");
    // Selectors are passed on as well, so code written for a track can be handed an entry, and
    // respondsToSelector has to agree with what performSelector can do.
    EXPECT_TRUE(entry->respondsToSelector("bitRateDescription"));
    EXPECT_EQ(entry->performSelector("bitRateDescription")->description(), "192 kbps");
    EXPECT_EQ(cafe->tracks()->objectAtIndex(1), library->trackWithId(700));
}

// Built on the base fixture because FixtureLibrary would open a library in SetUp, before the
// default below is set and before the log is captured.
TEST_F(MusicLibraryTest, MissingTracksAreLoggedWhenAskedButNeverForPodcasts) {
    // The default is read when the reader class is first used, which is after this.
    ns::UserDefaults::standardUserDefaults()->setBoolForKey(true, "KLTiTunesXrefLogger");
    ns::LogCapture log;
    ASSERT_TRUE(KLTiTunesMusicLibrary::libraryWithContentsOfFile(copyFixture()));
    EXPECT_TRUE(log.contains("No track for item 1: 999"));
    // A bare search for the digits, so a message of whatever wording that mentions this id fails
    // the test.
    EXPECT_FALSE(log.contains("811"));
}

TEST_F(FixtureLibrary, MissingTracksAreQuietByDefault) {
    // The capture begins after SetUp has already opened the library, so the same file is opened a
    // second time to have its messages recorded.
    ns::LogCapture log;
    ASSERT_TRUE(KLTiTunesMusicLibrary::libraryWithContentsOfFile(libraryPath()));
    EXPECT_FALSE(log.contains("No track for item"));
}

} // namespace
