// The search of the browser's search field over tracks and entries.
#include "MusicLibraryTestSupport.h"

namespace {

TEST(SearchWords, ContainedWordsAreDroppedAndTheLongestComesFirst) {
    using L = KLTiTunesMusicLibrary;
    EXPECT_EQ(L::optimizeSearchStringComponents({"Beat", "Beatles"}), std::vector<std::string>{"Beatles"});
    EXPECT_EQ(L::optimizeSearchStringComponents({"beatles", "BEAT"}), std::vector<std::string>{"beatles"});
    EXPECT_EQ(L::optimizeSearchStringComponents({"Let", "it", "be"}), (std::vector<std::string>{"Let", "be", "it"}));
    EXPECT_EQ(L::optimizeSearchStringComponents({"Café", "afé", "Rain"}), (std::vector<std::string>{"Rain", "Café"}));
    EXPECT_TRUE(L::arrayContainsSubstring({"Björk", "Rain"}, "BJÖ"));
    EXPECT_FALSE(L::arrayContainsSubstring({"Björk"}, "bjo"));
}

// The browser's search reaches the steps by their selectors too.
TEST(SearchWords, StepsAnswerByTheirSelectors) {
    auto library = ns::make<KLTiTunesMusicLibrary>();
    auto words = ns::make<ns::Array>(ns::Array::Storage{ns::String::with("Beat"), ns::String::with("Beatles")});
    auto kept = ns::dynamicCast<ns::Array>(library->performSelector("_optimizeSearchStringComponents:", words.get()));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->componentsJoinedByString("|"), "Beatles");
    EXPECT_EQ(library->performSelector("_array:containsSubstring:", words.get(), ns::String::with("TLE").get())
                  ->description(), "1");
    EXPECT_EQ(library->performSelector("_array:containsSubstring:", words.get(), ns::String::with("x").get())
                  ->description(), "0");
}

class Search : public MusicLibraryTest {
protected:
    void SetUp() override {
        library = KLTiTunesMusicLibrary::libraryWithContentsOfFile(copyFixture());
        ASSERT_TRUE(library);
    }
    std::vector<std::uint32_t> idsFound(ns::Ref<ns::Array> tracks, const std::string& text) {
        std::vector<std::uint32_t> ids;
        auto found = library->tracksMatchingString(tracks, text);
        for (const auto& item : *found)
            ids.push_back(KLTiTunesTrackOf(item.get())->trackId());
        return ids;
    }
    ns::Ref<KLTiTunesMusicLibrary> library;
};

TEST_F(Search, EveryWordInNameAlbumArtistOrGenre) {
    struct Case {
        const char* text;
        std::vector<std::uint32_t> ids;
    } cases[] = {
        {"let it be", {412, 414}},            // the album holds all three words
        {"BEATLES universe", {414}},          // artist and name
        {"rock", {412, 414, 810}},            // genre, and a name
        {"simon &", {602, 604}},              // the entity read as "&"
        {"bjÖRK", {520}},                     // letters outside ASCII fold too
        {"坂本", {700}},                       // no album and no genre: searched as empty
        {"  folk\t silence\n", {602}},        // any white space separates
        {"Mozart", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(idsFound(library->allTracks(), c.text), c.ids) << c.text;
}

TEST_F(Search, WithoutWordsTheArrayItselfAndOtherwiseANewOne) {
    auto tracks = library->allTracks();
    EXPECT_EQ(library->tracksMatchingString(tracks, "").get(), tracks.get());
    EXPECT_EQ(library->tracksMatchingString(tracks, " \t ").get(), tracks.get());
    auto all = library->tracksMatchingString(tracks, "e");
    EXPECT_NE(all.get(), tracks.get());
    auto none = library->tracksMatchingString(tracks, "zzz e");
    EXPECT_EQ(none->count(), 0u);
}

TEST_F(Search, EntriesAndTracksMixed) {
    auto mixed = ns::make<ns::MutableArray>();
    mixed->addObject(library->tracks()->objectAtIndex(0)); // an entry of track 412
    mixed->addObject(library->trackWithId(520));
    auto found = library->tracksMatchingString(mixed, "let");
    ASSERT_EQ(found->count(), 1u);
    EXPECT_EQ(found->firstObject(), mixed->firstObject());
    EXPECT_EQ(idsFound(library->tracks(), "jóga homogenic"), std::vector<std::uint32_t>{520});
    auto byKey = library->performSelector("tracksMatchingString:", ns::String::with("Across").get());
    EXPECT_EQ(ns::dynamicCast<ns::Array>(byKey)->count(), 1u);
}

// The search reads texts folded once per track: they follow every change, and
// a word matches within one of the four texts only.
TEST_F(Search, FollowsChangedTextsAndMatchesWithinOneText) {
    KLTiTunesTrack* track = library->trackWithId(520);
    ASSERT_TRUE(track);
    ASSERT_EQ(idsFound(library->allTracks(), "jóga"), std::vector<std::uint32_t>{520});
    track->setName(ns::String::with("Ab"));
    track->setValueForKey(ns::String::with("cD").get(), "album");
    track->setArtist(ns::String::with("\u212A\u017Fx"));  // KELVIN SIGN and LONG S fold to ASCII
    track->setGenre(ns::String::with("ÉTÉ"));
    struct Case {
        const char* text;
        std::vector<std::uint32_t> ids;
    } cases[] = {
        {"jóga", {}}, {"ab cd", {520}}, {"bc", {}}, {"ksx", {520}}, {"KSX", {520}}, {"été", {520}}, {"xé", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(idsFound(library->allTracks(), c.text), c.ids) << c.text;
}

} // namespace
