/*
 * Exercises the dictionary-backed records of a photo library: keys, attribute and key managers,
 * keywords and the kinds of album. The tests fill a record with raw entries under its string keys,
 * then read it back through typed accessors, so the spelling of the keys and the fallbacks for
 * absent ones are pinned down here. Several send a record through an archiver and back, changing
 * the class version in between to imitate data from a newer program. Class versions and the
 * current clock are shared by the whole process, so a test that changes one has to put it back
 * before it ends.
 */
#include "QVKiPhoto/AlbumKinds.h"
#include "QVKiPhoto/ArchiveAlbum.h"
#include "QVKiPhoto/AttributeMgr.h"
#include "QVKiPhoto/FolderAlbum.h"
#include "QVKiPhoto/Key.h"
#include "QVKiPhoto/KeyMgr.h"
#include "QVKiPhoto/KeywordAlbum.h"
#include "QVKiPhoto/KeywordMgr.h"
#include "QVKiPhoto/Keyword.h"
#include "QVKiPhoto/RollAlbum.h"
#include "foundation/archives/Archiver.h"
#include "foundation/time/Clock.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/archives/Unarchiver.h"

#include <gtest/gtest.h>

namespace {
// Collects literal pairs into a record's backing dictionary. The values are held as plain object
// references, so strings, numbers and arrays can sit in one braced list.
ns::Ref<ns::Dictionary> dictionary(std::initializer_list<std::pair<const char*, ns::Ref<ns::Object>>> entries) {
    auto made = ns::make<ns::MutableDictionary>();
    for (const auto& [key, value] : entries) made->setObjectForKey(value.get(), key);
    return made;
}
ns::Ref<ns::Object> str(const char* text) { return ns::String::with(text); }
// Numbers are made as doubles even for ids; a whole value such as 3 still reads back as "3" when
// an album's key is described.
ns::Ref<ns::Object> num(double value) { return ns::Number::withDouble(value); }
} // namespace

// A key made from text and one made from a number have to be equal and hash alike, or a lookup
// with one form would miss an entry stored under the other.
TEST(Key, EqualFromStringAndNumberAndRaisesWithoutOne) {
    auto fromString = Key::initWithKeyString("42");
    auto fromNumber = Key::initWithKeyValue(ns::Number::withInt(42).get());
    EXPECT_TRUE(fromString->isEqual(fromNumber.get()));
    EXPECT_EQ(fromString->hash(), fromNumber->hash());
    EXPECT_EQ(fromNumber->stringValue(), "42");
    auto archived = ns::Unarchiver::unarchiveObjectWithData(ns::Archiver::archivedDataWithRootObject(fromString.get()).get());
    EXPECT_TRUE(archived->isEqual(fromString.get()));
    try {
        ns::make<ImageRefKey>()->value();
        // Reached when value() raises nothing. FAIL() records a failure and returns instead of
        // throwing, so the catch below can't swallow it.
        FAIL();
    } catch (const ns::Exception& e) {
        EXPECT_EQ(e.reason(), "ImageRefKey with no Key value");
    }
}

TEST(DictionaryRecords, NewerArchivedVersionsAreLoggedAndReadAlike) {
    auto attributes = ns::make<AttributeMgr>();
    attributes->setObjectForKey(num(5).get(), "Modication_Date");
    // The version is raised just for the archiving and lowered before the read, so the data
    // carries 3 while the running class says 1. Lowering it also keeps the change from reaching
    // later tests.
    ns::Class::named("AttributeMgr")->setVersion(3); // as written by a newer application
    auto data = ns::Archiver::archivedDataWithRootObject(attributes.get());
    ns::Class::named("AttributeMgr")->setVersion(1);
    ns::LogCapture log;
    auto read = ns::dynamicCast<AttributeMgr>(ns::Unarchiver::unarchiveObjectWithData(data.get()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(log.contains("AttributeMgr version 3"));
    // The date is stored as a number of seconds from the reference date, so the 5 set above comes
    // back as an interval of 5.
    EXPECT_EQ(read->modificationDate()->timeIntervalSinceReferenceDate(), 5);
    // Searching backwards from position 0 can match at the very start and nowhere else, so this
    // tests for a prefix.
    EXPECT_EQ(read->description().rfind("AttributeMgr: {", 0), 0u);
}

// The packed list is a four-byte count, high byte first, followed by four-byte keys. What comes
// back is the smaller of the count and the keys present: a count of 1 before two keys gives the
// first, and a count of 9 before one key gives that one. Both mismatches are logged. Data too
// short to hold a count gives an empty list without a message.
TEST(KeyMgr, PackedKeyListWithAWrongCount) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::vector<std::string> keys;
        bool logged;
    } cases[] = {
        {{0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 6}, {"5", "6"}, false},
        {{0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 6}, {"5"}, true},
        {{0, 0, 0, 9, 0, 0, 0, 5}, {"5"}, true},
        {{0, 0}, {}, false},
    };
    for (const Case& c : cases) {
        auto manager = ns::make<KeyMgr>();
        manager->setObjectForKey(ns::make<ns::Data>(c.bytes).get(), "KeyList");
        // A new capture for each case keeps the message of one mismatch from satisfying the next
        // case's check.
        ns::LogCapture log;
        std::vector<std::string> keys;
        // The array is held by name because a range-for over a dereferenced temporary would let go
        // of the reference before the loop body ran.
        ns::Ref<ns::Array> imageKeys = manager->imageKeys();
        for (const auto& key : *imageKeys) keys.push_back(static_cast<Key*>(key.get())->stringValue());
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(log.contains("KeyMgr count = "), c.logged);
    }
}

TEST(Keyword, FavouriteTextInitialisersAndManager) {
    // The marker text with underscores is shown as a plain word, while other text passes through
    // unchanged.
    EXPECT_EQ(Keyword::initWithString(str("_Favorite_").get())->keyword()->description(), "Favorite");
    EXPECT_EQ(Keyword::initWithString(str("Beach").get())->keyword()->description(), "Beach");
    ns::LogCapture log;
    // A number where a string belongs still yields a keyword, but with an empty dictionary and a
    // logged message.
    EXPECT_EQ(Keyword::initWithString(num(3).get())->dictionary()->count(), 0u);
    EXPECT_TRUE(log.contains("Don't know how to init Keyword from 3'"));
    auto manager = ns::make<KeywordMgr>();
    auto used = ns::make<ns::MutableArray>();
    used->addObject(str("plain").get());
    // The used list mixes a bare string with a keyword holding key 4. Both are counted, but a
    // search by number finds the one with that key, and number 5 gives null.
    used->addObject(Keyword::initWithDictionary(dictionary({{"Key", Key::initWithKey(4)}, {"String", str("four")}}).get()).get());
    manager->setObjectForKey(used.get(), "UsedKeywords");
    EXPECT_EQ(manager->count(), 2u);
    EXPECT_EQ(manager->keywordForKeyNumber(ns::Number::withInt(4).get())->string()->description(), "four");
    EXPECT_FALSE(manager->keywordForKeyNumber(ns::Number::withInt(5).get()));
}

// Covers the entries an album reads and what stands in for missing ones. The key may come from
// AlbumId, and is null when the dictionary is empty. Without a name entry the kind supplies a
// default, such as "Album" or "Last Import".
TEST(Album, BuiltFromAlbumDataEntries) {
    auto byId = Album::withDictionary<Album>(dictionary({{"AlbumId", num(3)}, {"KeyList", ns::make<ns::Array>()}}).get());
    EXPECT_EQ(byId->key()->description(), "3");
    EXPECT_EQ(byId->albumName()->description(), "Album");
    EXPECT_FALSE(Album::withDictionary<Album>(dictionary({}).get())->key());
    EXPECT_EQ(Album::created<LastImportAlbum>()->albumName()->description(), "Last Import");
    // Here the class is picked at run time by its class object instead of a template argument; the
    // result must be exactly that class.
    auto ofClass = Album::albumWithContentsOfDictionary(RollAlbum::classObject(), dictionary({{"RollName", str("R")}}).get());
    EXPECT_TRUE(ofClass->isMemberOfClass(RollAlbum::classObject()));
    EXPECT_EQ(ofClass->albumName()->description(), "R");
    EXPECT_EQ(Album::created<ArchiveAlbum>()->albumName()->description(), "Photo Library");
    // A roll with no RollName falls back to "Album", and its date is the stored interval, 60
    // seconds after the reference date.
    auto roll = Album::withDictionary<RollAlbum>(dictionary({{"AlbumKey", num(9)}, {"RollDateAsTimerInterval", num(60)}}).get());
    EXPECT_EQ(roll->albumName()->description(), "Album");
    EXPECT_EQ(roll->date()->timeIntervalSinceReferenceDate(), 60);
    auto named = Album::withDictionary<RollAlbum>(dictionary({{"RollName", str("Paris")}, {"Annotation", str("note")}}).get());
    EXPECT_EQ(named->albumName()->description(), "Paris");
    EXPECT_EQ(named->comments()->description(), "note");
}

TEST(Album, FoldersFlattenAndArchivesFindTheirRolls) {
    auto inner = ns::make<ns::MutableArray>();
    inner->addObject(Album::created<Album>().get());
    inner->addObject(Album::created<Album>().get());
    auto innerFolder = Album::created<FolderAlbum>();
    innerFolder->setObjectForKey(inner.get(), "Children");
    auto children = ns::make<ns::MutableArray>();
    children->addObject(Album::created<Album>().get());
    children->addObject(Album::created<RollAlbum>().get());
    children->addObject(innerFolder.get());
    auto folder = Album::created<FolderAlbum>();
    folder->setObjectForKey(children.get(), "Children");
    EXPECT_EQ(folder->albums()->count(), 3u);

    auto archive = Album::created<ArchiveAlbum>();
    archive->setObjectForKey(children.get(), "Children");
    ASSERT_EQ(archive->rolls()->count(), 1u);
    // Pointers are compared: the archive hands back the roll stored second among its children, not
    // a copy.
    EXPECT_EQ(archive->rolls()->objectAtIndex(0), children->objectAtIndex(1));
    // An archive without a Children entry answers an empty array, so callers can count it without
    // a null check.
    EXPECT_EQ(Album::created<ArchiveAlbum>()->rolls()->count(), 0u);
}

// The album stores no date and reads the current clock at each call, so moving the clock from 100
// to 105 moves the answer too.
TEST(Album, KeywordAlbumDatesAreTheMomentOfAsking) {
    auto clock = std::make_shared<ns::ManualClock>(100);
    auto previous = ns::Clock::setCurrent(clock);
    auto album = Album::created<KeywordAlbum>();
    EXPECT_EQ(album->date()->timeIntervalSinceReferenceDate(), 100);
    clock->advance(5);
    EXPECT_EQ(album->date()->timeIntervalSinceReferenceDate(), 105);
    // The checks above don't end the test when they fail, so the earlier clock is put back even
    // then.
    ns::Clock::setCurrent(previous);
}

TEST(Album, ArchivedAlbumsDecodeByKind) {
    auto published = Album::created<PublishedAlbum>();
    ns::Class::named("PublishedAlbum")->setVersion(4);
    auto data = ns::Archiver::archivedDataWithRootObject(published.get());
    ns::Class::named("PublishedAlbum")->setVersion(1);
    ns::LogCapture log;
    auto read = ns::Unarchiver::unarchiveObjectWithData(data.get());
    EXPECT_TRUE(read->isMemberOfClass(PublishedAlbum::classObject()));
    // This kind logs its own message, with the isKeyed suffix; the next check makes sure the bare
    // version line isn't logged as well.
    EXPECT_TRUE(log.contains("PublishedAlbum version 4 isKeyed = 0"));
    EXPECT_FALSE(log.contains("PublishedAlbum version 4\n"));
    // The result is dropped because the log line from the round trip is what matters here.
    ns::Unarchiver::unarchiveObjectWithData(ns::Archiver::archivedDataWithRootObject(Album::created<DynamicAlbum>().get()).get());
    EXPECT_TRUE(log.contains("DynamicAlbum DynamicAlbum: {"));
}

// Builds a loop from album to children to folder to inner array and back to the album. Writing it
// works; reading must raise, since the inner array asks for an album that is still being decoded.
TEST(DictionaryRecords, AnArchiveReferringBackToTheRecordBeingReadIsRefused) {
    auto album = Album::created<Album>();
    auto children = ns::make<ns::MutableArray>();
    auto folder = Album::created<FolderAlbum>();
    auto inner = ns::make<ns::MutableArray>();
    inner->addObject(album.get());
    folder->setObjectForKey(inner.get(), "Children");
    children->addObject(folder.get());
    album->setObjectForKey(children.get(), "Children");
    auto data = ns::Archiver::archivedDataWithRootObject(album.get());
    // Done after archiving, so the data keeps the loop while the objects in memory can be
    // released.
    album->dictionary()->removeObjectForKey("Children"); // the test's own cycle
    try {
        ns::Unarchiver::unarchiveObjectWithData(data.get());
        FAIL() << "a record holding itself was read";
    } catch (const ns::Exception& e) {
        EXPECT_EQ(e.reason(), "Album archive refers back to the object being read");
    }
}
