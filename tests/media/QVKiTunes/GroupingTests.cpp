// Groupings of tracks by album, genre, album artist and track artist.
#include "QVKiTunes/KLTiTunesAlbum.h"
#include "QVKiTunes/KLTiTunesArtist.h"
#include "QVKiTunes/KLTiTunesGenre.h"
#include "QVKiTunes/KLTiTunesPlaylistEntry.h"
#include "QVKiTunes/KLTiTunesTrackArtist.h"

#include "MusicLibraryTestSupport.h"

#include "foundation/runtime/Exception.h"
#include "foundation/values/Null.h"

#include <gtest/gtest.h>

namespace {

// Makes a track with a fresh id on each call. The album name and the count together form its album
// key, and a null artist or genre is left unset instead of being stored as empty text.
ns::Ref<KLTiTunesTrack> song(const char* album, std::uint32_t of, const char* artist, const char* genre = nullptr) {
    static std::uint32_t nextId = 1;
    auto track = ns::make<KLTiTunesTrack>(nextId++);
    track->setAlbum(ns::String::with(album));
    track->setOf(of);
    if (artist) track->setArtist(ns::String::with(artist));
    if (genre) track->setGenre(ns::String::with(genre));
    return track;
}

// An album of tracks by the artists given, each as many times as its count.
std::string albumArtistOf(std::vector<std::pair<const char*, int>> artists) {
    // The tracks are added directly, without grouping by key, so the shares depend on the counts
    // passed in.
    auto album = ns::make<KLTiTunesAlbum>(ns::String::with("Mixed"));
    for (const auto& [artist, count] : artists)
        for (int i = 0; i < count; ++i) album->addTrack(song("Mixed", 10, artist).get());
    return album->artistName()->string();
}

// The name depends on each artist's share of the tracks. One artist alone gives that name. Two
// artists are joined with the larger share first, so 3 and 7 put the second one in front, and a
// tie of 5 and 5 keeps the order in which they were met. With three artists, a leader holding 5 of
// 10 gives "and Others", while 4 of 10 is too little and gives "Various".
TEST(Album, ArtistNameFromItsTracks) {
    EXPECT_EQ(albumArtistOf({{"Miles Davis", 10}}), "Miles Davis");
    EXPECT_EQ(albumArtistOf({{"Bill Evans", 3}, {"Miles Davis", 7}}), "Miles Davis and Bill Evans");
    EXPECT_EQ(albumArtistOf({{"Miles Davis", 5}, {"Bill Evans", 5}}), "Miles Davis and Bill Evans");
    EXPECT_EQ(albumArtistOf({{"Miles Davis", 5}, {"Bill Evans", 3}, {"Cannonball", 2}}), "Miles Davis and Others");
    EXPECT_EQ(albumArtistOf({{"A", 4}, {"B", 3}, {"C", 3}}), "Various");
    EXPECT_EQ(albumArtistOf({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}, {"F", 1}, {"G", 1}, {"H", 1}, {"I", 1}, {"J", 1}}),
              "Various");
    // Tracks without an artist don't count as a second name, so 6 named and 4 unnamed tracks give
    // the single name.
    EXPECT_EQ(albumArtistOf({{"Nina Simone", 6}, {nullptr, 4}}), "Nina Simone");
    // Tracks that all lack an artist give an empty name, whereas an album with no tracks at all
    // gives "Various".
    EXPECT_EQ(albumArtistOf({{nullptr, 3}}), "");
    EXPECT_EQ(albumArtistOf({}), "Various");
}

// Two releases with the same title but different track counts must stay apart: counts of 14, 12
// and 14 make two albums, the first holding two tracks.
TEST(Album, KeyedByNameAndTrackCount) {
    auto tracks = ns::make<ns::Array>(ns::Array::Storage{song("Kind of Blue", 14, "Miles Davis"),
                                                         song("Kind of Blue", 12, "Miles Davis"),
                                                         song("Kind of Blue", 14, "Miles Davis")});
    auto albums = KLTiTunesAlbum::albumsForTracks(tracks);
    ASSERT_EQ(albums->count(), 2u);
    auto* fourteen = static_cast<KLTiTunesAlbum*>(albums->objectForKey("Kind of Blue/14"));
    ASSERT_TRUE(fourteen);
    EXPECT_EQ(fourteen->numberOfTracks(), 2u);
    // The name shown is the title alone, without the count that the key carries.
    EXPECT_EQ(fourteen->albumName()->string(), "Kind of Blue");
    EXPECT_TRUE(albums->objectForKey("Kind of Blue/12"));
}

// Albums come in the order first met, each with its tracks in order; tracks
// and entries mix; a track keeps the key it had when it was grouped.
TEST(Album, OrderTracksAndKeptKeys) {
    auto blue = song("Kind of Blue", 5, "Miles Davis");
    auto renamed = song("Giant Steps", 7, "John Coltrane");
    // Asking for the key is what fixes it. The rename on the next line changes the album name but
    // not the key, so this track is later grouped under "Giant Steps/7" and not with the "Ballads"
    // track.
    EXPECT_EQ(renamed->albumKey()->string(), "Giant Steps/7");
    renamed->setAlbum(ns::String::with("Ballads"));
    auto steps = song("Giant Steps", 7, "John Coltrane");
    // The entry wraps the first track and takes its album key from it, so both land in the same
    // album as separate members.
    auto tracks = ns::make<ns::Array>(ns::Array::Storage{blue, steps, ns::make<KLTiTunesPlaylistEntry>(0, blue),
                                                         renamed, song("Kind of Blue", 5, "Miles Davis"),
                                                         song("Ballads", 7, "John Coltrane")});
    auto albums = KLTiTunesAlbum::albumsForTracks(tracks);
    std::vector<std::string> keys;
    for (const auto& [key, album] : *albums) keys.push_back(key->description());
    EXPECT_EQ(keys, (std::vector<std::string>{"Kind of Blue/5", "Giant Steps/7", "Ballads/7"}));
    auto* kindOfBlue = static_cast<KLTiTunesAlbum*>(albums->objectForKey("Kind of Blue/5"));
    ASSERT_EQ(kindOfBlue->numberOfTracks(), 3u);
    EXPECT_EQ(kindOfBlue->tracks()->objectAtIndex(0), blue.get());
    EXPECT_TRUE(ns::dynamicCast<KLTiTunesPlaylistEntry>(kindOfBlue->tracks()->objectAtIndex(1)));
    auto* giantSteps = static_cast<KLTiTunesAlbum*>(albums->objectForKey("Giant Steps/7"));
    ASSERT_EQ(giantSteps->numberOfTracks(), 2u);
    EXPECT_EQ(giantSteps->tracks()->objectAtIndex(1), renamed.get());
    // The group's name still matches its key, although one of its members now has another album
    // name.
    EXPECT_EQ(giantSteps->albumName()->string(), "Giant Steps");
    // Every track grouped keeps its key, so a later rename leaves it findable.
    steps->setAlbum(ns::String::with("Other"));
    EXPECT_EQ(steps->albumKey()->string(), "Giant Steps/7");
    // Objects other than tracks are grouped by their keys too.
    auto other = ns::make<ns::MutableDictionary>();
    other->setObjectForKey(ns::String::with("Kind of Blue/5"), "albumKey");
    // A dictionary has no albumKey method, just a value under that name, so this passes only if
    // grouping falls back to asking by key.
    auto mixed = KLTiTunesAlbum::albumsForTracks(ns::make<ns::Array>(ns::Array::Storage{blue, other}));
    ASSERT_EQ(mixed->count(), 1u);
    EXPECT_EQ(static_cast<KLTiTunesAlbum*>(mixed->objectForKey("Kind of Blue/5"))->numberOfTracks(), 2u);
}

// A leading "the" is dropped in whatever letter case, but once only, so "the the" leaves "the". It
// must be followed by a space, which spares "Theatre", and something must remain after it, which
// leaves "The " as it is.
TEST(Artist, SortNames) {
    struct Case {
        const char* name;
        const char* sorted;
    } cases[] = {{"The Beatles", "Beatles"}, {"the the", "the"}, {"THE WHO", "WHO"}, {"Theatre", "Theatre"},
                 {"The", "The"}, {"The ", "The "}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(KLTiTunesArtist::nameForSort(ns::String::with(c.name))->string(), c.sorted) << c.name;
    try {
        KLTiTunesArtist::nameForSort(nullptr);
        FAIL() << "no exception";
    } catch (const ns::Exception& error) {
        EXPECT_EQ(error.name(), ns::NSInvalidArgumentException);
        EXPECT_EQ(error.reason(), "nameForSort: must have an originalName");
    }
    // A grouping may be made without a name; the exception comes when its sort name is asked for.
    EXPECT_THROW(ns::make<KLTiTunesArtist>(nullptr)->artistNameForSort(), ns::Exception);
}

// Genres are equal when their names are, whatever tracks they hold. A null argument or a plain
// string with the same text is not equal, and two genres without a name are equal to each other
// with hash 0, keeping equality and hash in step.
TEST(Genre, GroupsAndEquality) {
    auto tracks = ns::make<ns::Array>(ns::Array::Storage{song("A", 1, "X", "Jazz"), song("B", 1, "Y", "Jazz"),
                                                         song("C", 1, "Z", "Rock"), song("D", 1, "Z")});
    auto genres = KLTiTunesGenre::genresForTracks(tracks);
    // Four tracks make three groups: two under Jazz, one under Rock and one under the empty name.
    ASSERT_EQ(genres->count(), 3u);
    auto* jazz = static_cast<KLTiTunesGenre*>(genres->objectForKey("Jazz"));
    ASSERT_TRUE(jazz);
    EXPECT_EQ(jazz->numberOfTracks(), 2u);
    auto other = ns::make<KLTiTunesGenre>(ns::String::with("Jazz"));
    EXPECT_TRUE(jazz->isEqual(other.get()));
    EXPECT_EQ(jazz->hash(), other->hash());
    EXPECT_FALSE(jazz->isEqual(nullptr));
    EXPECT_FALSE(jazz->isEqual(ns::String::with("Jazz").get()));
    EXPECT_TRUE(ns::make<KLTiTunesGenre>(nullptr)->isEqual(ns::make<KLTiTunesGenre>(nullptr).get()));
    EXPECT_EQ(ns::make<KLTiTunesGenre>(nullptr)->hash(), 0u);
    // A track without a genre answers "" and is grouped under it.
    EXPECT_TRUE(genres->objectForKey(""));
}

TEST(TrackArtist, EachTrackOnceAndItsAlbums) {
    auto first = song("Blue Train", 5, "John Coltrane");
    auto entryOfFirst = ns::make<KLTiTunesPlaylistEntry>(0, first);
    // The first track appears twice and once more inside an entry. The repeat is ignored, so this
    // artist ends up with three members: the two tracks and the entry.
    auto tracks = ns::make<ns::Array>(ns::Array::Storage{first, song("Giant Steps", 7, "John Coltrane"), first,
                                                         entryOfFirst, song("Ballads", 8, "Ella Fitzgerald")});
    auto artists = KLTiTunesTrackArtist::trackArtistsForTracks(tracks);
    ASSERT_EQ(artists->count(), 2u);
    auto* coltrane = static_cast<KLTiTunesTrackArtist*>(artists->objectForKey("John Coltrane"));
    // The entry is another object than its track, so it is held too.
    EXPECT_EQ(coltrane->numberOfTracks(), 3u);
    EXPECT_TRUE(coltrane->hasTrack(first.get()));
    // Null is answered with false for both tracks and album names, so callers may pass the result
    // of a failed lookup.
    EXPECT_FALSE(coltrane->hasTrack(nullptr));
    // Three members but two albums, since the entry names the same album as the track it wraps.
    EXPECT_EQ(coltrane->numberOfAlbums(), 2u);
    EXPECT_TRUE(coltrane->hasAlbumNamed(ns::String::with("Giant Steps")));
    EXPECT_FALSE(coltrane->hasAlbumNamed(nullptr));
    EXPECT_TRUE(coltrane->hasAlbum(coltrane->albums()->firstObject()));
    EXPECT_NE(coltrane->description().find("John Coltrane tracks = 3, albums = 2"), std::string::npos);
}

// Past the few tracks above, where the set of held tracks grows and wraps around.
TEST(TrackArtist, ManyTracksEachOnce) {
    ns::Array::Storage tracks;
    for (int i = 0; i < 1000; ++i) tracks.push_back(song("Song", 1, "Many"));
    // The count is taken before repeats are appended, because the vector grows in the next loop.
    // Adding again at 0, 3, 6 and so on up to 999 gives 334 repeats, making 1334 items of which
    // 1000 must be kept.
    const std::size_t distinct = tracks.size();
    for (std::size_t i = 0; i < distinct; i += 3) tracks.push_back(tracks[i]);
    auto artists = KLTiTunesTrackArtist::trackArtistsForTracks(ns::make<ns::Array>(tracks));
    auto* many = static_cast<KLTiTunesTrackArtist*>(artists->objectForKey("Many"));
    ASSERT_TRUE(many);
    EXPECT_EQ(many->numberOfTracks(), distinct);
    for (std::size_t i = 0; i < distinct; ++i) EXPECT_TRUE(many->hasTrack(tracks[i].get())) << i;
    // A new track with the same album and artist is not held, so membership goes by object and not
    // by content.
    EXPECT_FALSE(many->hasTrack(song("Song", 1, "Many").get()));
}

using LibraryGroupings = MusicLibraryTest;

TEST_F(LibraryGroupings, BuiltOnceFromTheLibrary) {
    auto library = KLTiTunesMusicLibrary::libraryWithContentsOfFile(copyFixture());
    ASSERT_TRUE(library);
    EXPECT_EQ(library->genres()->count(), 5u); // Rock, Electronic, Folk, Podcast and none
    EXPECT_EQ(library->albums()->count(), 6u); // Greatest Hits has two track counts
    auto* album = library->albumForTrack(library->trackWithId(412));
    ASSERT_TRUE(album);
    EXPECT_EQ(album->numberOfTracks(), 2u);
    // Another track of the same album leads to the same object, which holds only if the groupings
    // are kept between calls and not rebuilt.
    EXPECT_EQ(album, library->albumForTrack(library->tracks()->objectAtIndex(1)));
    EXPECT_EQ(library->albumDictionary()->count(), 6u);
    // Track artists come from the library playlist's entries.
    auto trackArtists = library->trackArtists();
    ASSERT_EQ(trackArtists->count(), 5u);
    auto* first = static_cast<KLTiTunesTrackArtist*>(trackArtists->firstObject());
    // The members are entries and not bare tracks, so code walking a track artist must be ready
    // for either type.
    EXPECT_TRUE(ns::dynamicCast<KLTiTunesPlaylistEntry>(first->tracks()->firstObject()));
    auto artists = library->artists();
    std::vector<std::string> names;
    for (const auto& artist : *artists) names.push_back(static_cast<KLTiTunesArtist*>(artist.get())->artistName()->string());
    // Sorted so that the check doesn't depend on the order of the groupings. The comparison is by
    // bytes, which puts the name in Chinese characters after those starting with a Latin letter.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Björk", "Radio Café", "Simon & Garfunkel", "The Beatles", "坂本龍一"}));
    // "Greatest Hits" of 14 and of 12 tracks: the artist holds one album of that name.
    for (const auto& artist : *artists) {
        auto* grouping = static_cast<KLTiTunesArtist*>(artist.get());
        // Both albums reach this artist, but the artist keeps one per name, although the library
        // counts them separately by key.
        if (grouping->artistName()->string() == "Simon & Garfunkel") {
            EXPECT_EQ(grouping->albums()->count(), 1u);
            // There is no leading article here, so the sort name is the artist name unchanged.
            EXPECT_EQ(grouping->artistNameForSort()->string(), "Simon & Garfunkel");
        }
    }
}

// The album artist is worked out when first asked for, from the tracks as they are then.
TEST_F(LibraryGroupings, AlbumArtistFollowsTracksChangedAfterGrouping) {
    std::string tracks;
    for (int i = 0; i < 3; ++i)
        tracks += trackXML(i + 1, "<key>Artist</key><string>Chet Baker</string><key>Album</key><string>Playboys</string>"
                                  "<key>Track Count</key><integer>3</integer>");
    auto library = openLibrary("<key>Tracks</key><dict>" + tracks + "</dict>");
    ASSERT_TRUE(library);
    // Besides checking the count, this makes the library group its tracks before the artist of one
    // is changed below.
    ASSERT_EQ(library->albums()->count(), 1u);
    library->trackWithId(2)->setArtist(ns::String::with("Art Pepper"));
    auto artists = library->artists();
    ASSERT_EQ(artists->count(), 1u);
    // Two of the three tracks keep the first artist and one has the new one, so the pair is named
    // with the larger share first.
    EXPECT_EQ(static_cast<KLTiTunesArtist*>(artists->firstObject())->artistName()->string(), "Chet Baker and Art Pepper");
}

// Three tracks by one artist and one by another make an album credited to both. The album is filed
// once, under the joined name, so there is one grouping and neither artist gets a separate one.
TEST_F(LibraryGroupings, PairOfArtistsFilesTheAlbumUnderThePairName) {
    std::string tracks;
    const char* artists[] = {"Chet Baker", "Chet Baker", "Art Pepper", "Chet Baker"};
    // Ids run from 1 to 4, and the third track has the other artist, so the pair's order can't
    // come from the last track read.
    for (int i = 0; i < 4; ++i)
        tracks += trackXML(i + 1, std::string("<key>Artist</key><string>") + artists[i] +
                                      "</string><key>Album</key><string>Playboys</string><key>Track Count</key><integer>4</integer>");
    auto library = openLibrary("<key>Tracks</key><dict>" + tracks + "</dict>");
    ASSERT_TRUE(library);
    auto artistGroupings = library->artists();
    ASSERT_EQ(artistGroupings->count(), 1u);
    EXPECT_EQ(static_cast<KLTiTunesArtist*>(artistGroupings->firstObject())->artistName()->string(),
              "Chet Baker and Art Pepper");
}

} // namespace
