// Playlists and their entries, which stand in for their tracks.
#include "QVKiTunes/KLTiTunesPlaylist.h"

#include "QVKFoundation/KLTSortOrdering.h"

#include "foundation/runtime/Class.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

#include <gtest/gtest.h>

namespace {

// The default genre puts tracks made without one into the same genre, which the genre count
// further down relies on.
ns::Ref<KLTiTunesTrack> track(std::uint32_t trackId, const char* name, const char* genre = "Jazz") {
    auto made = ns::make<KLTiTunesTrack>(trackId);
    made->setName(ns::String::with(name));
    made->setGenre(ns::String::with(genre));
    return made;
}

// A stored name is shown as it is. With no name, an empty one or the placeholder, the flag decides
// between Library and Untitled. The cases with 0x100 set count as library playlists; 0x2000100 and
// 0x10 are logged as well, and the logging does not change the answer.
TEST(Playlist, DisplayNamesAndFlags) {
    struct Case {
        const char* stored;
        std::int32_t flag;
        const char* shown;
        bool library;
        bool logged;
    } cases[] = {
        {nullptr, 256, "Library", true, false},      {"####!####", 256, "Library", true, false},
        {"Bibliothek", 256, "Bibliothek", true, false}, {nullptr, 0, "Untitled", false, false},
        {"", 0, "Untitled", false, false},            {"Jazz", 0x1000100, "Jazz", true, false},
        {"Odd", 0x2000100, "Odd", true, true},        {"Other", 0x10, "Other", false, true},
    };
    for (const auto& c : cases) {
        auto playlist = ns::make<KLTiTunesPlaylist>();
        // A null name leaves the setter uncalled, which tests a name that was not set apart from
        // an empty one.
        if (c.stored) playlist->setPlaylistName(ns::String::with(c.stored));
        playlist->setLibraryFlag(c.flag);
        // A fresh capture for each case, started after the setters, keeps messages of one case
        // from counting for the next.
        ns::LogCapture log;
        EXPECT_EQ(playlist->playlistName(), c.shown);
        EXPECT_EQ(playlist->isLibraryPlaylist(), c.library) << c.shown;
        EXPECT_EQ(log.contains("libraryFlag = 0x"), c.logged) << c.shown;
    }
    ns::LogCapture log;
    auto odd = ns::make<KLTiTunesPlaylist>();
    odd->setPlaylistName(ns::String::with("Odd"));
    odd->setLibraryFlag(0x2000100);
    odd->isLibraryPlaylist();
    // Comparing the whole list shows that one question logs one line, with the flag in plain
    // hexadecimal and the shown name after it.
    EXPECT_EQ(log.messages(), std::vector<std::string>{"libraryFlag = 0x2000100 Odd"});
}

TEST(Playlist, EntriesTracksCacheAndSorting) {
    auto playlist = ns::make<KLTiTunesPlaylist>();
    playlist->addEntry(ns::make<KLTiTunesPlaylistEntry>(0, track(1, "Blue in Green")).get());
    playlist->addEntry(ns::make<KLTiTunesPlaylistEntry>(1, track(2, "All Blues")).get());
    // Holding this array keeps its address from being used again, so the equal pointer on the next
    // line proves a cached list. Adding the third entry must then drop that cache, or the count
    // would stay at 2.
    auto tracks = playlist->tracks();
    EXPECT_EQ(playlist->tracks().get(), tracks.get());
    auto third = track(3, "So What");
    playlist->addEntry(ns::make<KLTiTunesPlaylistEntry>(2, third).get());
    EXPECT_EQ(playlist->tracks()->count(), 3u);
    EXPECT_EQ(playlist->tracks()->lastObject(), third.get());
    EXPECT_EQ(playlist->entryAtIndex(2)->playlistName(), "Untitled");

    auto byName = ns::make<ns::Array>(ns::Array::Storage{
        KLTSortOrdering::sortOrderingWithKey("name", "caseInsensitiveCompare:")});
    // Sorting changes the playlist itself: All Blues, Blue in Green, So What. Both ways of
    // reaching a track must follow the new order, so a list cached before the sort may not survive
    // it.
    playlist->sortTracksUsingSortOrderings(byName.get());
    EXPECT_EQ(playlist->trackAtIndex(0)->nameText(), "All Blues");
    EXPECT_EQ(static_cast<KLTiTunesTrack*>(playlist->tracks()->objectAtIndex(2))->nameText(), "So What");
    EXPECT_EQ(playlist->valueForKey("numberOfEntriesValue")->description(), "3");
    // Three entries give the indexes 0 to 2, so 3 is the first one refused.
    EXPECT_THROW(playlist->entryAtIndex(3), ns::Exception);
    EXPECT_THROW(playlist->trackAtIndex(7), ns::Exception);
    EXPECT_EQ(playlist->genres()->count(), 1u);
    // Genres are gathered anew for each call, unlike the tracks. Both arrays live until the
    // comparison ends, so the different addresses are not chance.
    EXPECT_NE(playlist->genres().get(), playlist->genres().get());
}

// The entry keeps its own playlist name and passes track questions on. The album key joins the
// album and the setOf number, and the genre is the very object the track holds.
TEST(PlaylistEntry, AnswersForItsTrack) {
    auto played = track(7, "Naima");
    played->setAlbum(ns::String::with("Giant Steps"));
    played->setOf(7);
    auto entry = ns::make<KLTiTunesPlaylistEntry>(4, played);
    entry->setPlaylistName(ns::String::with("Coltrane"));
    EXPECT_EQ(entry->valueForKey("albumKey")->description(), "Giant Steps/7");
    EXPECT_EQ(entry->valueForKey("genre").get(), played->genre().get());
    EXPECT_EQ(entry->valueForKey("playlistName")->description(), "Coltrane");
    EXPECT_EQ(entry->valueForKey("trackListName")->description(), "Coltrane");
    EXPECT_EQ(entry->valueForUndefinedKey("name")->description(), "Naima");
    EXPECT_TRUE(entry->respondsToSelector("noOfDescription"));
    EXPECT_FALSE(entry->respondsToSelector("flyToTheMoon"));
    // A selector that neither the entry nor its track knows raises; forwarding does not swallow
    // it.
    EXPECT_THROW(entry->performSelector("flyToTheMoon"), ns::Exception);
    EXPECT_THROW(entry->valueForKey("flyToTheMoon"), ns::Exception);
    // Setting through the entry changes the shared track, so other holders of that track see the
    // new name too.
    entry->setValueForKey(ns::String::with("Naima (take 2)").get(), "name");
    EXPECT_EQ(played->nameText(), "Naima (take 2)");

    ns::Class* entries = KLTiTunesPlaylistEntry::classObject();
    // Asks the class, with no instance at hand, so the answer has to take in the selectors of
    // tracks as well as those of entries.
    auto answers = [&](const char* selector) {
        return ns::fromObject<bool>(entries->performSelector("instancesRespondToSelector:", ns::String::with(selector).get()).get());
    };
    EXPECT_TRUE(answers("entryDateAdded"));
    EXPECT_TRUE(answers("bitRateDescription"));
    EXPECT_FALSE(answers("flyToTheMoon"));
}

TEST(PlaylistEntry, NilTrackIsAProgrammingError) {
    try {
        ns::make<KLTiTunesPlaylistEntry>(0, nullptr);
        FAIL() << "no exception";
    } catch (const ns::Exception& error) {
        EXPECT_EQ(error.name(), ns::NSInternalInconsistencyException);
        // The reason is searched for the phrase, which leaves room for other text around it.
        EXPECT_NE(error.reason().find("track can't be nil"), std::string::npos);
    }
}

// The older key-value coding's hook, present only where its fault handler is.
class EOAccessFaultHandler : public ns::Object {
    NS_OBJECT(EOAccessFaultHandler, ns::Object)
};
NS_DEFINE_CLASS_UNLISTED(EOAccessFaultHandler)

TEST(PlaylistEntry, OlderUnboundKeyHookWhereTheFaultHandlerExists) {
    // The class is registered before the entry is made, and the capture lies between the two, so
    // the message has to come from making an entry while the handler can be found.
    ns::registerClass<EOAccessFaultHandler>();
    ns::LogCapture log;
    auto entry = ns::make<KLTiTunesPlaylistEntry>(0, track(1, "Alone Together"));
    EXPECT_TRUE(log.contains("EOAccessFaultHandler available - implementing -[KLTiTunesPlaylistEntry handleQueryWithUnboundKey:]"));
    ns::Ref<ns::Object> name = entry->performSelector("handleQueryWithUnboundKey:", ns::String::with("name").get());
    EXPECT_EQ(name->description(), "Alone Together");
    EXPECT_TRUE(log.contains("Use valueForUndefinedKey: in 10.3 and later - current Foundation is vn. 500.000000"));
}

} // namespace
