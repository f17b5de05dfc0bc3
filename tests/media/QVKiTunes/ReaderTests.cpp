// What the reader makes of unusual and of damaged library files.
#include "MusicLibraryTestSupport.h"

#include "QVKFoundation/KLTSortOrdering.h"
#include "QVKiTunes/KLTiTunesMusicLibraryReader.h"
#include "QVKiTunes/KLTiTunesXMLScanner.h"
#include "QVKiTunes/QVKiTunesFramework.h"

#include "foundation/files/Bundle.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/Weak.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Reader = MusicLibraryTest;

// Content that does not parse, or has no dictionary at the top, answers nil and raises nothing.
// Well-formed content of the wrong type raises instead, as a later test shows.
TEST_F(Reader, UnusableFilesGiveNoLibrary) {
    // The truncated text stops at 150 bytes, inside the first track's Track ID key. The binary
    // case gives its length of 12 explicitly to keep the zero bytes, and its header claims 16.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a property list", "MP3 tags and no XML at all"},
        {"truncated", libraryXML(trackXML(1)).substr(0, 150)},
        {"an array at the top", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"},
        {"binary garbage", std::string("hdfm\x84\0\0\0\x10\0\0\0", 12)},
        {"a value closed by another tag",
         libraryXML("<key>Tracks</key><dict>" + trackXML(1, "<key>Name</key><string>x</integer>") + "</dict>")},
        {"a key closed by another tag", libraryXML("<key>Tracks</string><dict>" + trackXML(1) + "</dict>")},
    };
    for (const auto& c : cases) {
        writeFile(libraryPath(), c.bytes);
        EXPECT_FALSE(KLTiTunesMusicLibrary::libraryWithContentsOfFile(libraryPath())) << c.what;
    }
}

// A named pipe passes for a readable file, but opening it waits for a writer.
TEST_F(Reader, NamedPipeIsNoLibraryAndDoesNotWait) {
    std::string path = libraryPath();
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // The calls run on a thread of their own, so this one can give up after five seconds if an
    // open blocks.
    auto probe = std::async(std::launch::async, [&] {
        bool valid = KLTiTunesMusicLibrary::isValidiTunesMusicLibraryInContentsOfFile(path);
        bool opened = KLTiTunesMusicLibrary::libraryWithContentsOfFile(path) != nullptr;
        return valid || opened;
    });
    // Leaving at once would hang as well, because the destructor of a future from std::async waits
    // for its task. The validity check and the open may each be waiting, so a writer is offered
    // repeatedly. O_NONBLOCK makes that open fail while there is no reader, where it would
    // otherwise block.
    if (probe.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Release every waiting open so that the test ends.
        while (probe.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            if (int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0) close(writer);
        FAIL() << "waited on the pipe";
    }
    EXPECT_FALSE(probe.get());
}

// An absent file is an ordinary answer and stays silent; a file that exists but cannot be read is
// logged.
TEST_F(Reader, MissingFileGivesNilWithoutAMessage) {
    ns::LogCapture log;
    EXPECT_FALSE(KLTiTunesMusicLibrary::libraryWithContentsOfFile(folder_ / "nothing.xml"));
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(Reader, UnreadableFileIsReported) {
    // Permission bits do not stop the superuser, so the file would open and the expectation would
    // fail.
    if (geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
    std::string path = writeLibrary(trackXML(1));
    std::filesystem::permissions(path, std::filesystem::perms::none);
    ns::LogCapture log;
    EXPECT_FALSE(KLTiTunesMusicLibrary::libraryWithContentsOfFile(path));
    EXPECT_TRUE(log.contains("KLTiTunesMusicLibrary - " + path + " exists but isn't readable"));
}

// These files are well-formed XML, so the error lies in what they hold. It raises with a reason
// naming the key and both types, and the track's number where a track is concerned.
TEST_F(Reader, WronglyTypedContentsRaiseClearErrors) {
    struct Case {
        std::string body;
        const char* reason;
    } cases[] = {
        {"<key>Tracks</key><array/>", "\"Tracks\" is <array>, not <dict>"},
        {"<key>Tracks</key><dict><key>1</key><string>x</string></dict>", "Track 1 is <string>, not <dict>"},
        {"<key>Tracks</key><dict>" + trackXML(7, "<key>Name</key><integer>3</integer>") + "</dict>",
         "\"Name\" of track 7 is <integer>, not <string>"},
        {"<key>Tracks</key><dict>" + trackXML(7, "<key>Total Time</key><string>3</string>") + "</dict>",
         "\"Total Time\" of track 7 is <string>, not <integer>"},
        {"<key>Playlists</key><dict/>", "\"Playlists\" is <dict>, not <array>"},
        {"<key>Playlists</key><array><dict><key>Playlist ID</key><integer>1</integer>"
         "<key>Playlist Items</key><string>x</string></dict></array>",
         "\"Playlist Items\" of a playlist is <string>, not <array>"},
    };
    for (const auto& c : cases) {
        try {
            openLibrary(c.body);
            // ADD_FAILURE records the failure and goes on, so one case that does not raise leaves
            // the others tested.
            ADD_FAILURE() << c.reason;
        } catch (const ns::Exception& error) {
            EXPECT_EQ(error.name(), ns::NSInternalInconsistencyException);
            EXPECT_EQ(error.reason(), c.reason);
        }
    }
}

TEST_F(Reader, TrackWithoutIdEndsTheReadKeepingEarlierTracks) {
    writeLibrary("<key>Tracks</key><dict>" + trackXML(1) + "<key>2</key><dict><key>Name</key><string>No ID</string></dict>" +
                 trackXML(3) + "</dict>");
    // The library is made first and filled afterwards, so it is still at hand once the reading has
    // raised. The class method would have returned nothing to look at.
    auto library = ns::make<KLTiTunesMusicLibrary>();
    try {
        library->initWithContentsOfFile(libraryPath());
        FAIL() << "no exception";
    } catch (const ns::Exception& error) {
        // A search from the end limited to position 0 tests for a prefix; what follows the prefix
        // is left open.
        EXPECT_EQ(error.reason().rfind("No trackID for ", 0), 0u) << error.reason();
    }
    // Track 1 stays because it was added before the error. Track 3 is well-formed but comes after
    // it and is not reached.
    ASSERT_EQ(library->allTracks()->count(), 1u);
    EXPECT_EQ(library->trackWithId(1)->trackId(), 1u);
}

// A name does not replace the ID: a playlist without its ID ends the whole open, while one without
// a name is merely left out.
TEST_F(Reader, PlaylistWithoutIdRaises) {
    EXPECT_THROW(openLibrary("<key>Playlists</key><array><dict><key>Name</key><string>A</string></dict></array>"),
                 ns::Exception);
}

TEST_F(Reader, PlaylistsByTheirKeys) {
    // Playlist 10 has no Name key and is dropped. Playlist 11 has the placeholder name and is the
    // library's playlist although its Master value is false, and empty Smart Criteria are enough
    // to make it smart. Playlist 12 has an empty name, which counts as having one, so it is kept.
    auto library = openLibrary(
        "<key>Tracks</key><dict>" + trackXML(1) + trackXML(2) + "</dict><key>Playlists</key><array>"
        "<dict><key>Playlist ID</key><integer>10</integer>" + itemsXML({1, 2}) + "</dict>"
        "<dict><key>Name</key><string>####!####</string><key>Master</key><false/><key>Smart Criteria</key><data></data>"
        "<key>Playlist ID</key><integer>11</integer>" + itemsXML({2, 1}) + "</dict>"
        "<dict><key>Name</key><string></string><key>Playlist ID</key><integer>12</integer>"
        "<key>Playlist Items</key><array><dict/><dict><key>Track ID</key><integer>2</integer></dict></array></dict>"
        "</array>");
    ASSERT_TRUE(library);
    // The unnamed playlist was read but not kept.
    ASSERT_EQ(library->playlists()->count(), 2u);
    KLTiTunesPlaylist* master = library->libraryPlaylist();
    ASSERT_TRUE(master);
    EXPECT_TRUE(master->isSmartPlaylist());
    EXPECT_EQ(master->playlistName(), "Library");
    EXPECT_EQ(library->tracks()->count(), 2u);
    // The order is that of the playlist's items, 2 before 1, and not that of the track dictionary.
    EXPECT_EQ(master->trackAtIndex(0)->trackId(), 2u);
    KLTiTunesPlaylist* untitled = static_cast<KLTiTunesPlaylist*>(library->playlists()->objectAtIndex(1));
    EXPECT_EQ(untitled->playlistName(), "Untitled");
    EXPECT_EQ(untitled->playlistType(), KLTiTunesPlaylist::ordinaryPlaylistType);
    ASSERT_EQ(untitled->numberOfEntries(), 1u);
    // Entry IDs count the items as written, skipped ones included: the empty dictionary uses up 0,
    // so the item after it gets 1.
    EXPECT_EQ(untitled->entryAtIndex(0)->entryId(), 1u);
    EXPECT_EQ(untitled->entryAtIndex(0)->playlistName(), "Untitled");
}

// Items are read in one step when written the usual way; every other way
// still gives what the general reading gives.
TEST_F(Reader, PlaylistItemsWrittenEveryWay) {
    struct Case {
        const char* item;
        // No value means that the item makes no entry, though it still takes position 0.
        std::optional<std::uint32_t> trackId;
    } cases[] = {
        {"<dict><key>Track ID</key><integer>2</integer></dict>", 2},
        {"\n\t<dict>\n\t\t<key>Track ID</key><integer>2</integer>\n\t</dict>", 2},
        {"<dict><key>Track ID</key><integer>+2</integer></dict>", 2},
        {"<dict><key>Track ID</key><integer> 2 </integer></dict>", 2},
        {"<dict><key>Track ID</key><integer>0000000002</integer></dict>", 2},
        {"<dict><key>Track ID</key><integer>4294967298</integer></dict>", 2}, // the low 32 bits
        {"<dict><key>Track ID</key><integer>4294967297</integer></dict>", 1},
        {"<dict><!-- a note --><key>Track ID</key><integer>2</integer></dict>", 2},
        {"<dict><key>Track ID</key><integer>2</integer><key>Extra</key><string>x</string></dict>", 2},
        {"<dict ><key>Track ID</key><integer>2</integer></dict >", 2},
        {"<dict><key>Track IDs</key><integer>2</integer></dict>", std::nullopt},
        {"<dict><key>Track ID</key><integer>7</integer></dict>", std::nullopt}, // no such track
        {"<dict/>", std::nullopt},
        {"<string>2</string>", std::nullopt},
    };
    for (const auto& c : cases) {
        // The item under test is followed by a plain one for track 1. That one must come out with
        // entry ID 1 in every case, which shows that the reader finds its place again after an odd
        // item and counts the items it skips.
        auto library = openLibrary("<key>Tracks</key><dict>" + trackXML(1) + trackXML(2) +
                                   "</dict><key>Playlists</key><array><dict><key>Name</key><string>P</string>"
                                   "<key>Playlist ID</key><integer>10</integer><key>Playlist Items</key><array>" +
                                   c.item + "<dict><key>Track ID</key><integer>1</integer></dict></array></dict></array>");
        ASSERT_TRUE(library) << c.item;
        KLTiTunesPlaylist* playlist = library->playlistWithName("P");
        ASSERT_TRUE(playlist) << c.item;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
        for (std::size_t i = 0; i < playlist->numberOfEntries(); ++i)
            entries.emplace_back(playlist->entryAtIndex(i)->entryId(), playlist->entryAtIndex(i)->track()->trackId());
        // For an item naming track 2 the pairs are (0, 2) and (1, 1); for a skipped item just (1,
        // 1) remains.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> expected;
        if (c.trackId) expected.emplace_back(0, *c.trackId);
        expected.emplace_back(1, 1);
        EXPECT_EQ(entries, expected) << c.item;
    }
    // Damage inside an item is still reported as before.
    EXPECT_THROW(openLibrary("<key>Tracks</key><dict>" + trackXML(1) +
                             "</dict><key>Playlists</key><array><dict><key>Playlist ID</key><integer>10</integer>"
                             "<key>Playlist Items</key><array><dict><key>Track ID</key><string>1</string></dict>"
                             "</array></dict></array>"),
                 ns::Exception);
    // The item's dictionary is not closed here, which is broken XML and so answers nil. The string
    // in place of the integer above parses well and therefore raises.
    EXPECT_FALSE(openLibrary("<key>Tracks</key><dict>" + trackXML(1) +
                             "</dict><key>Playlists</key><array><dict><key>Playlist ID</key><integer>10</integer>"
                             "<key>Playlist Items</key><array><dict><key>Track ID</key><integer>1</integer>"
                             "</array></dict></array>"));
}

// Entries of small and of large playlists, a track held several times
// among them: each entry holds its track, and once the library goes every
// track goes with it.
TEST_F(Reader, PlaylistEntriesHoldTheirTracksExactly) {
    std::string tracks, large = "<key>Playlist Items</key><array>";
    // The large playlist runs through tracks 1 to 7 again and again, starting at 2. Index 5 comes
    // from id 6 and names track 6 % 7 + 1 = 7; index 6 comes from id 7 and names track 1.
    for (int id = 1; id <= 40; ++id) {
        tracks += trackXML(id);
        large += "<dict><key>Track ID</key><integer>" + std::to_string(id % 7 + 1) + "</integer></dict>";
    }
    large += "</array>";
    auto library = openLibrary("<key>Tracks</key><dict>" + tracks + "</dict><key>Playlists</key><array>"
                               "<dict><key>Name</key><string>Small</string><key>Playlist ID</key><integer>1</integer>" +
                               itemsXML({3, 99, 3}) +
                               "</dict><dict><key>Name</key><string>Large</string><key>Playlist ID</key><integer>2</integer>" +
                               large + "</dict></array>");
    ASSERT_TRUE(library);
    KLTiTunesPlaylist* small = library->playlistWithName("Small");
    // Track 99 does not exist, so three items make two entries, and the second of them keeps the
    // ID 2 of its position.
    ASSERT_EQ(small->numberOfEntries(), 2u);
    EXPECT_EQ(small->entryAtIndex(1)->entryId(), 2u);
    EXPECT_EQ(small->entryAtIndex(1)->track(), library->trackWithId(3));
    KLTiTunesPlaylist* bigger = library->playlistWithName("Large");
    ASSERT_EQ(bigger->numberOfEntries(), 40u);
    EXPECT_EQ(bigger->entryAtIndex(5)->track(), library->trackWithId(7));
    EXPECT_EQ(bigger->entryAtIndex(6)->track(), library->trackWithId(1));
    // Indexes start at 0 and follow the file, so track 7 stands at 6. An unknown ID answers
    // NotFound and does not raise.
    EXPECT_EQ(library->indexOfTrackWithId(7), 6u);
    EXPECT_EQ(library->indexOfTrackWithId(99), ns::NotFound);
    // Three ways of being held: track 1 is in the large playlist, track 3 is in the small one and
    // in the entry kept below, and track 40 is in no playlist. A reference too many on one of them
    // would keep it alive after the library.
    ns::Weak<KLTiTunesTrack> one(library->trackWithId(1)), three(library->trackWithId(3)), last(library->trackWithId(40));
    ns::Ref<KLTiTunesPlaylistEntry> kept = small->entryAtIndex(0);
    // This drops the library, so the plain playlist pointers taken from it are not used after this
    // line.
    library = nullptr;
    EXPECT_FALSE(one.get());
    EXPECT_FALSE(last.get());
    // The kept entry holds its own track and nothing of the others. Once it goes too, track 3 must
    // vanish, which would fail if a shared track had been counted once too often.
    ASSERT_TRUE(three.get());
    EXPECT_EQ(kept->track(), three.get());
    kept = nullptr;
    EXPECT_FALSE(three.get());
}

// A read playlist makes its entries when first asked for: the same entries
// every time, named as the playlist was when read, and a playlist kept
// beyond its library still has them.
TEST_F(Reader, PlaylistEntriesAreMadeWhenAskedForAsTheyWereRead) {
    std::string tracks;
    for (int id = 1; id <= 5; ++id) tracks += trackXML(id, "<key>Name</key><string>Song " + std::to_string(id) + "</string>");
    auto library = openLibrary("<key>Tracks</key><dict>" + tracks + "</dict><key>Playlists</key><array>"
                               "<dict><key>Name</key><string>Mix</string><key>Playlist ID</key><integer>1</integer>" +
                               itemsXML({4, 99, 2, 4}) +
                               "</dict><dict><key>Name</key><string>Sorted</string><key>Playlist ID</key><integer>2</integer>" +
                               itemsXML({5, 1, 3}) + "</dict></array>");
    ASSERT_TRUE(library);
    ns::Ref<KLTiTunesPlaylist> mix = library->playlistWithName("Mix");
    ASSERT_TRUE(mix);
    // The count is known without making entries and already leaves out track 99, so it is 3 for
    // four items.
    EXPECT_EQ(mix->numberOfEntries(), 3u);
    // Goes through KLTiTunesTrackOf because it is given a list of tracks at one point and a list
    // of entries at another.
    auto trackIds = [](ns::Array* items) {
        std::vector<std::uint32_t> ids;
        for (const auto& item : *items) ids.push_back(KLTiTunesTrackOf(item.get())->trackId());
        return ids;
    };
    EXPECT_EQ(trackIds(mix->tracks().get()), (std::vector<std::uint32_t>{4, 2, 4}));
    // The renaming comes before the entries are first asked for, yet they must still carry the
    // name Mix. The playlist therefore has to keep the name it was read with apart from its
    // present one.
    mix->setPlaylistName(ns::String::with("Renamed"));
    // The library goes before any entry has been asked for, so what is needed to make them must be
    // held by the playlist itself.
    library = nullptr;

    ns::Ref<ns::Array> entries = mix->entries();
    ASSERT_EQ(entries->count(), 3u);
    // Asking again gives the same array, so entries handed out earlier remain those of the
    // playlist.
    EXPECT_EQ(mix->entries().get(), entries.get());
    EXPECT_EQ(mix->entryAtIndex(0), entries->objectAtIndex(0));
    std::vector<std::uint32_t> entryIds;
    for (const auto& item : *entries) {
        auto* entry = static_cast<KLTiTunesPlaylistEntry*>(item.get());
        entryIds.push_back(entry->entryId());
        EXPECT_EQ(entry->playlistName(), "Mix");
    }
    // The items were 4, 99, 2, 4 at positions 0 to 3; the unknown track at position 1 leaves a gap
    // in the IDs.
    EXPECT_EQ(entryIds, (std::vector<std::uint32_t>{0, 2, 3}));
    EXPECT_EQ(trackIds(entries.get()), (std::vector<std::uint32_t>{4, 2, 4}));
    // Two entries for track 4 share one track object, so a change made through one shows in the
    // other.
    EXPECT_EQ(mix->entryAtIndex(0)->track(), mix->entryAtIndex(2)->track());
    EXPECT_EQ(mix->trackAtIndex(1)->nameText(), "Song 2");
    EXPECT_THROW(mix->entryAtIndex(3), ns::Exception);

    // An added entry brings its own ID and track: 9 is taken as given, and track 6 was not among
    // the library's tracks. Its playlist name is the one in force when it is added, not the one
    // that was read.
    auto added = ns::make<KLTiTunesPlaylistEntry>(9, ns::make<KLTiTunesTrack>(6));
    mix->addEntry(added.get());
    EXPECT_EQ(mix->numberOfEntries(), 4u);
    EXPECT_EQ(mix->entryAtIndex(3), added.get());
    EXPECT_EQ(added->playlistName(), "Renamed");
}

TEST_F(Reader, UnmadeEntriesSortAddAndRefuseTracksBeyondTheList) {
    auto library = openLibrary("<key>Tracks</key><dict>" + trackXML(1, "<key>Name</key><string>b</string>") +
                               trackXML(2, "<key>Name</key><string>a</string>") +
                               "</dict><key>Playlists</key><array><dict><key>Name</key><string>P</string>"
                               "<key>Playlist ID</key><integer>1</integer>" + itemsXML({1, 2}) + "</dict></array>");
    ASSERT_TRUE(library);
    KLTiTunesPlaylist* playlist = library->playlistWithName("P");
    auto byName = ns::make<ns::Array>(ns::Array::Storage{KLTSortOrdering::sortOrderingWithKey("name", "compare:")});
    // Sorting is the first thing asked of this playlist, so it has to work on entries not handed
    // out before. Track 2, named a, moves to the front and takes its entry ID 1 along; IDs are not
    // renumbered by position.
    playlist->sortTracksUsingSortOrderings(byName.get());
    EXPECT_EQ(playlist->trackAtIndex(0)->nameText(), "a");
    EXPECT_EQ(playlist->entryAtIndex(0)->entryId(), 1u);

    auto other = ns::make<KLTiTunesPlaylist>();
    auto two = ns::make<ns::Array>(library->allTracks()->items());
    // Each pair is an entry ID and an index into the given tracks. With two tracks, index 2 is one
    // past the end and raises. The valid first pair is not kept either: the list is taken whole or
    // not at all.
    EXPECT_THROW(other->setEntriesOfTracks(two, {{0, 0}, {1, 2}}), ns::Exception);
    EXPECT_EQ(other->numberOfEntries(), 0u);
    // Entry 7 points at index 1, which is track 2. The entry added next must come after it, so
    // adding may not lose or overtake entries that have not been made yet.
    other->setEntriesOfTracks(two, {{7, 1}});
    other->addEntry(ns::make<KLTiTunesPlaylistEntry>(8, ns::make<KLTiTunesTrack>(3)).get());
    EXPECT_EQ(other->entryAtIndex(0)->entryId(), 7u);
    EXPECT_EQ(other->entryAtIndex(0)->track(), library->trackWithId(2));
    EXPECT_EQ(other->entryAtIndex(1)->entryId(), 8u);
}

// Track keys are told apart by their whole text, case included.
TEST_F(Reader, OnlyExactTrackKeysAreRead) {
    // Near misses stand on both sides of the real keys. Taking Track Numbers for Track Number
    // would turn the 3 into 4, and Genres or the Album key with a space at its end would fill
    // fields that must stay unset.
    auto library = openLibrary("<key>Tracks</key><dict>" +
                               trackXML(1, "<key>name</key><string>lower</string><key>Name</key><string>Song</string>"
                                           "<key>Genres</key><string>Jazz</string><key>Album </key><string>x</string>"
                                           "<key>Track Number</key><integer>3</integer><key>Track Numbers</key><integer>4</integer>"
                                           "<key></key><string>empty key</string>") +
                               "</dict>");
    ASSERT_TRUE(library);
    KLTiTunesTrack* track = library->trackWithId(1);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->nameText(), "Song");
    EXPECT_FALSE(track->storedGenre());
    EXPECT_EQ(track->albumText(), "");
    EXPECT_EQ(track->no(), 3u);
}

// The file name comes from the location read, as it was when read, however
// late it is first asked for.
TEST_F(Reader, FileNameFromTheLocationRead) {
    // Track 1 has an escaped space to decode, and the localhost part is dropped from the path. Of
    // two locations the later one counts, unless it is no URL: then the earlier name stays, as for
    // track 3. With no usable location at all the file name is null.
    auto library = openLibrary(
        "<key>Tracks</key><dict>" +
        trackXML(1, "<key>Location</key><string>file://localhost/Music/A%20B.mp3</string>") +
        trackXML(2, "<key>Location</key><string>file://localhost/first.mp3</string>"
                    "<key>Location</key><string>file://localhost/second.mp3</string>") +
        trackXML(3, "<key>Location</key><string>file://localhost/kept.mp3</string>"
                    "<key>Location</key><string>not a URL</string>") +
        trackXML(4, "<key>Location</key><string>not a URL</string>") + trackXML(5, "<key>Location</key><string>file://localhost/late.mp3</string>") +
        "</dict>");
    ASSERT_TRUE(library);
    EXPECT_EQ(library->trackWithId(1)->fileName()->string(), "/Music/A B.mp3");
    EXPECT_EQ(library->trackWithId(1)->valueForKey("fileName")->description(), "/Music/A B.mp3");
    EXPECT_EQ(library->trackWithId(2)->fileName()->string(), "/second.mp3");
    EXPECT_EQ(library->trackWithId(3)->fileName()->string(), "/kept.mp3");
    EXPECT_EQ(library->trackWithId(4)->fileName(), nullptr);
    // A location set afterwards changes the URL, not the name read.
    KLTiTunesTrack* late = library->trackWithId(5);
    // Track 5 has not been asked for its name before this change. A name worked out from the URL
    // held at the time of asking would come out as other.mp3.
    late->setUrlString(ns::String::with("file://localhost/other.mp3"));
    EXPECT_EQ(late->fileName()->string(), "/late.mp3");
    // A name set directly takes the place of the one that was read.
    late->setFileName(ns::String::with("/named.mp3"));
    EXPECT_EQ(late->fileName()->string(), "/named.mp3");
}

TEST_F(Reader, VersionNumbersAndMissingVersion) {
    auto library = openLibrary("<key>Tracks</key><dict>" +
                               trackXML(1, "<key>Start Time</key><integer>100</integer>") + "</dict>");
    ASSERT_TRUE(library);
    // The version text of these small libraries is 4.9, and the fraction is cut off, not rounded.
    EXPECT_EQ(library->versionNumber(), 4);
    // With a start time and no stop time the stop stays 0, and that does not keep the track from
    // playing.
    EXPECT_EQ(library->trackWithId(1)->stopTime(), 0u);
    EXPECT_TRUE(library->trackWithId(1)->willPlay());
    writeFile(libraryPath(), "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>");
    library = KLTiTunesMusicLibrary::libraryWithContentsOfFile(libraryPath());
    ASSERT_TRUE(library);
    EXPECT_FALSE(library->iTunesVersion());
    EXPECT_EQ(library->versionNumber(), 0);
    // With an empty top dictionary the tracks are nil, not an empty array, whereas the artists
    // below are an empty array. Callers have to allow for both forms.
    EXPECT_FALSE(library->tracks());
    EXPECT_FALSE(library->libraryPlaylist());
    EXPECT_EQ(library->trackArtists()->count(), 0u);
}

// The number keeps the low 16 bits of the integer part, whatever the text holds.
TEST_F(Reader, VersionNumberOfUnusualVersionTexts) {
    // 70000 - 65536 leaves 4464, and -1.5 is cut to -1, whose low 16 bits are 65535.
    // 9223372036854777856 is 2^63 + 2048, too large for a signed 64-bit integer, and still gives
    // 2048. 1e30 is a multiple of 65536 as a double and gives 0; infinities and nan give 0 as
    // well, 1e400 being beyond the range of a double.
    struct Case {
        const char* version;
        std::uint16_t number;
    } cases[] = {
        {"7.6.1", 7}, {"70000.5", 4464}, {"-1.5", 65535}, {"9223372036854777856", 2048},
        {"1e30", 0}, {"nan", 0}, {"inf", 0}, {"-inf", 0}, {"1e400", 0},
    };
    for (const auto& c : cases) {
        writeFile(libraryPath(), "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Application Version</key>"
                                 "<string>" + std::string(c.version) + "</string></dict></plist>");
        auto library = KLTiTunesMusicLibrary::libraryWithContentsOfFile(libraryPath());
        ASSERT_TRUE(library) << c.version;
        EXPECT_EQ(library->versionNumber(), c.number) << c.version;
    }
}

TEST_F(Reader, OfTracksWithTheSameIdTheFirstAnswers) {
    // The second track stands under the key x, so its ID comes from the Track ID inside its
    // dictionary. Both tracks stay in the list; the lookup by ID settles on the one that was read
    // first.
    auto library = openLibrary("<key>Tracks</key><dict>" + trackXML(5, "<key>Name</key><string>first</string>") +
                               "<key>x</key><dict><key>Track ID</key><integer>5</integer><key>Name</key>"
                               "<string>second</string></dict></dict>");
    ASSERT_TRUE(library);
    EXPECT_EQ(library->allTracks()->count(), 2u);
    EXPECT_EQ(library->trackWithId(5)->nameText(), "first");
    EXPECT_FALSE(library->trackWithId(6));
}

TEST_F(Reader, DataAloneCannotBeRead) {
    auto data = ns::make<ns::Data>(std::vector<std::uint8_t>{'<', '?', 'x', 'm', 'l'});
    // Bytes that begin like an XML header make no difference: the call answers nil and raises
    // nothing.
    EXPECT_FALSE(ns::make<KLTiTunesMusicLibrary>()->initWithData(data));
}

} // namespace

namespace {

TEST_F(Reader, XMLFormsOfThePropertyList) {
    // The name is put together from a hexadecimal and a decimal character reference, an entity and
    // a CDATA section whose angle brackets are plain text. The unknown key Extra holds
    // dictionaries and arrays inside each other, so skipping it means following the nesting to its
    // own end; stopping early would lose the artwork count after it.
    auto library = openLibrary(
        "<!-- written by hand -->\n<key>Tracks</key>\n<dict>\n" +
        trackXML(1, "<key>Name</key><string>Caf&#xE9; &amp; <![CDATA[<Bar>]]> &#9731;</string>"
                    "<key>Album</key><string/><key>Compilation</key><false/>"
                    "<key>Extra</key><dict><key>Nested</key><array><dict/><array><string>x</string></array></array></dict>"
                    "<key>Artwork Count</key><integer> 2 </integer><key>Volume Adjustment</key><integer>-12</integer>") +
        "</dict><key>Playlists</key><array/>");
    ASSERT_TRUE(library);
    KLTiTunesTrack* track = library->trackWithId(1);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->nameText(), "Café & <Bar> ☃");
    EXPECT_EQ(track->albumText(), "");
    // The empty string element sets an album, whose text is empty. The text alone cannot tell this
    // from a track with no album, so the object is checked too.
    EXPECT_TRUE(track->album());
    EXPECT_FALSE(track->isCompilation());
    EXPECT_TRUE(track->hasArtwork());
    EXPECT_EQ(track->volume(), -12);
}

TEST_F(Reader, PlaylistsBeforeTracksStillFindTheirTracks) {
    // The item names track 5 before any track has been read, so it can be resolved no earlier than
    // after the tracks. Resolved on the spot, the entry would be dropped as unknown.
    auto library = openLibrary("<key>Playlists</key><array><dict><key>Name</key><string>First</string>"
                               "<key>Playlist ID</key><integer>1</integer>" + itemsXML({5}) + "</dict></array>"
                               "<key>Tracks</key><dict>" + trackXML(5) + "</dict>");
    ASSERT_TRUE(library);
    EXPECT_EQ(library->playlistWithName("First")->numberOfEntries(), 1u);
}

TEST_F(Reader, DamageAfterSomeTracksLeavesTheLibraryAsItWas) {
    auto library = KLTiTunesMusicLibrary::libraryWithContentsOfFile(copyFixture());
    ASSERT_TRUE(library);
    KLTiTunesTrack* before = library->trackWithId(412);
    // A new music folder and two complete tracks come before the damage, so a reader that stored
    // things as it met them would leave traces. The third track's integer is left open, and the
    // closing tag that follows does not match it.
    writeLibrary("<key>Music Folder</key><string>file://localhost/elsewhere/</string><key>Tracks</key><dict>" +
                 trackXML(1) + trackXML(2) + "<key>3</key><dict><key>Track ID</key><integer>3");
    // The reader is run on a library that is already filled. Broken XML makes it answer false and
    // change nothing, whereas a track without an ID raises and keeps the tracks before it.
    auto reader = KLTiTunesMusicLibraryReader::iTunesReaderWithContentsOfFile(libraryPath());
    EXPECT_FALSE(reader->readIntoLibrary(library.get()));
    EXPECT_EQ(library->iTunesVersion()->string(), "7.6.1");
    EXPECT_EQ(library->versionNumber(), 7);
    EXPECT_EQ(library->musicFolder()->string(), "/Users/ann/Music/iTunes/iTunes Music");
    EXPECT_EQ(library->allTracks()->count(), 7u);
    // The same address as before shows that the old tracks were left alone, not replaced by equal
    // ones.
    EXPECT_EQ(library->trackWithId(412), before);
    EXPECT_FALSE(library->trackWithId(1));
}

// Large files give the memory of what the reader has passed back as it goes.
// Playlists met before the tracks are read again afterwards, so they stay.
TEST_F(Reader, LargeLibraryWithPlaylistsFirstReadsWhole) {
    // The padding brings the tracks to about 12 MB, after about 2 MB of playlist items, so there
    // is plenty to give back while reading. The items must remain readable until the last track is
    // known.
    std::string padding(200, 'x');
    std::string playlist = "<key>Playlists</key><array><dict><key>Name</key><string>First</string>"
                           "<key>Playlist ID</key><integer>1</integer><key>Playlist Items</key><array>";
    for (int i = 0; i < 40000; ++i) playlist += "<dict><key>Track ID</key><integer>7</integer></dict>\n";
    playlist += "</array></dict></array>";
    std::string tracks = "<key>Tracks</key><dict>";
    for (int id = 1; id <= 40000; ++id) tracks += trackXML(id, "<key>Comments</key><string>" + padding + "</string>") + "\n";
    tracks += "</dict>";
    auto library = openLibrary(playlist + tracks);
    ASSERT_TRUE(library);
    EXPECT_EQ(library->allTracks()->count(), 40000u);
    // The 40000 items all name track 7 and are found once the tracks are in. Items lost with
    // released memory would lower this count.
    EXPECT_EQ(library->playlistWithName("First")->numberOfEntries(), 40000u);
    EXPECT_EQ(library->trackWithId(40000)->comment()->string(), padding);
}

// Errors name their line even after the bytes before it were released.
TEST(Scanner, ErrorLineCountsForgottenBytes) {
    std::string text = "<plist><dict>\n";
    // Counts the lines written so far, the opening one included. The faulty element goes on the
    // line after them, hence the last increment before scanning.
    int lines = 1;
    while (text.size() < (std::size_t(9) << 20)) {
        text += "<key>k</key><string>" + std::string(100, 'v') + "</string>\n";
        ++lines;
    }
    text += "<key>k</key><wrong/>\n</dict></plist>";
    ++lines;
    KLTiTunesXMLScanner scanner(text);
    std::size_t released = 0;
    // Overwrites what the scanner gives up with zeros, which also wipes out the line breaks in it.
    // Line breaks counted from the start of the text at the time of the error would then fall
    // short, so the scanner must have counted them before letting go. The fill works in place and
    // leaves the buffer where it is.
    scanner.setReleaseHook([&](std::size_t before) {
        EXPECT_LE(before, scanner.position());
        std::fill(text.begin() + static_cast<std::ptrdiff_t>(released), text.begin() + static_cast<std::ptrdiff_t>(before), '\0');
        // Remembers how far the text has been wiped, so the next call starts there and does not go
        // over the same bytes again.
        released = before;
    });
    auto top = scanner.beginDocument();
    try {
        // The order matters: a key, then its value, then the value's text, and just then is the
        // part behind the position given up.
        while (scanner.nextKey(top)) {
            scanner.text(scanner.nextValue());
            scanner.forgetBefore(scanner.position());
        }
        ADD_FAILURE() << "no error";
    } catch (const ns::Exception& error) {
        EXPECT_NE(error.reason().find("line " + std::to_string(lines)), std::string::npos) << error.reason();
    }
    // Guards the test itself: had the hook hardly run, the line number would be right without
    // proving anything. More than 4 of the roughly 9 MiB must have been released.
    EXPECT_GT(released, std::size_t(4) << 20);
}

TEST(Framework, TextsComeFromItsBundle) {
    // The class object is cast to the framework's metaclass, so the bundle is asked of the class
    // and no instance is needed.
    ns::Bundle* bundle = ns::metaclassCast<QVKiTunesFramework>(QVKiTunesFramework::classObject())->bundle();
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->bundlePath().ends_with("QVKiTunes.framework"));
    // The question mark would come back if the text were not found, so this shows that the
    // bundle's own table was read. The last check shows the other way: an unknown key gives the
    // default passed in.
    EXPECT_EQ(bundle->localizedStringForKey("Album Artist Name Pair Format", "?"), "%@ and %@");
    EXPECT_EQ(QVKiTunesLocalizedString("No such text", "Default"), "Default");
}

} // namespace
