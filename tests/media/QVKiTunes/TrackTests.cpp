// The display-ready values a track derives from its attributes.
#include "QVKiTunes/KLTiTunesTrack.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Exception.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

TEST(Track, NumberOfDescriptions) {
    struct Case {
        std::uint32_t number, count;
        const char* text;
    } cases[] = {{0, 0, ""}, {5, 0, "5"}, {5, 9, "5 of 9"}, {0, 9, "0 of 9"}};
    for (const auto& c : cases) {
        auto track = ns::make<KLTiTunesTrack>(1);
        track->setNo(c.number);
        track->setOf(c.count);
        track->setDiscNo(c.number);
        track->setDiscOf(c.count);
        EXPECT_EQ(track->valueForKey("noOfDescription")->description(), c.text);
        EXPECT_EQ(track->valueForKey("discNoOfDescription")->description(), c.text);
    }
}

TEST(Track, DerivedValues) {
    auto track = ns::make<KLTiTunesTrack>(1);
    EXPECT_EQ(track->bitRateDescription(), "");
    track->setBitRate(128);
    EXPECT_EQ(track->bitRateDescription(), "128 kbps");
    track->setIsVariableBitRate(true);
    EXPECT_EQ(track->bitRateDescription(), "128 kbps (VBR)");

    struct Volume {
        std::int32_t volume;
        double percent;
    } volumes[] = {{0, 0}, {255, 100}, {-254, -100}, {-255, -255 * 100.0 / 254}};
    for (const auto& v : volumes) {
        track->setVolume(v.volume);
        EXPECT_DOUBLE_EQ(track->volumeAdj(), v.percent) << v.volume;
    }
    struct Rating {
        std::uint32_t percent;
        int stars;
    } ratings[] = {{100, 5}, {59, 2}, {20, 1}};
    for (const auto& r : ratings) {
        track->setRatingPercentage(r.percent);
        EXPECT_EQ(track->myRating()->intValue(), r.stars);
    }
    track->setRatingPercentage(0);
    EXPECT_FALSE(track->valueForKey("myRating"));
    track->setTrackTime(500);
    EXPECT_DOUBLE_EQ(ns::fromObject<double>(track->valueForKey("time").get()), 0.5);
    EXPECT_DOUBLE_EQ(ns::fromObject<double>(track->valueForKey("trackLength").get()), 0.5);
}

TEST(Track, UnsetTextsAndCachedValues) {
    auto track = ns::make<KLTiTunesTrack>(1);
    for (const char* key : {"name", "album", "artist", "albumArtist", "genre", "comment", "composer", "equalizer"})
        EXPECT_EQ(track->valueForKey(key)->description(), "") << key;
    for (const char* key : {"kind", "fileName", "fileVolumeName", "volumeName", "hfsFilePath", "filePath", "url", "urlString"})
        EXPECT_FALSE(track->valueForKey(key)) << key;
    EXPECT_EQ(track->albumKey()->string(), "/0");

    // Made once: later changes do not show.
    track->setAlbum(ns::String::with("Abbey Road"));
    track->setOf(17);
    EXPECT_EQ(track->albumKey()->string(), "/0");
    auto other = ns::make<KLTiTunesTrack>(2);
    other->setArtist(ns::String::with("The Beatles"));
    EXPECT_EQ(other->artistNameForSort()->string(), "Beatles");
    other->setArtist(ns::String::with("The Who"));
    EXPECT_EQ(other->artistNameForSort()->string(), "Beatles");
}

TEST(Track, SettersCopyMutableTexts) {
    auto track = ns::make<KLTiTunesTrack>(1);
    auto name = ns::make<ns::MutableString>("Help");
    track->setValueForKey(name.get(), "name");
    name->appendString("!");
    EXPECT_EQ(track->nameText(), "Help");
    track->setValueForKey(ns::Number::withUnsigned(1999).get(), "year");
    EXPECT_EQ(track->year(), 1999u);
    track->performSelector("setIsCompilation");
    EXPECT_TRUE(track->isCompilation());
}

TEST(Track, LocationsFromPathsAndURLs) {
    auto track = ns::make<KLTiTunesTrack>(1);
    track->setHfsFilePath(ns::String::with("Macintosh HD:Music:AC/DC:Back in Black.mp3"));
    EXPECT_EQ(track->filePath()->string(), "/Volumes/Macintosh HD/Music/AC:DC/Back in Black.mp3");
    EXPECT_EQ(track->url()->absoluteString(), "file:///Volumes/Macintosh%20HD/Music/AC:DC/Back%20in%20Black.mp3");
    auto streamed = ns::make<KLTiTunesTrack>(2);
    streamed->setUrlString(ns::String::with("http://radio.example.com/live"));
    EXPECT_EQ(streamed->urlString()->string(), "http://radio.example.com/live");
    EXPECT_EQ(streamed->path(), nullptr);
}

// A date read as its time is made once, on the first question; a date given
// is the one answered, whatever kind it is; nil unsets.
TEST(Track, DatesByTimeOrByObject) {
    auto track = ns::make<KLTiTunesTrack>(1);
    EXPECT_FALSE(track->dateAdded());
    track->setDateAddedInterval(86400.5);
    ns::Ref<ns::Date> added = track->dateAdded();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->timeIntervalSinceReferenceDate(), 86400.5);
    EXPECT_EQ(track->dateAdded().get(), added.get());
    EXPECT_EQ(track->valueForKey("dateAdded").get(), added.get());

    track->setDateAddedInterval(0);
    EXPECT_EQ(track->dateAdded()->timeIntervalSinceReferenceDate(), 0) << "a new time drops the date made before";

    auto given = ns::Date::dateWithTimeIntervalSinceReferenceDate(-5);
    track->setValueForKey(given.get(), "lastPlayed");
    EXPECT_EQ(track->lastPlayed().get(), given.get());
    EXPECT_FALSE(track->dateModified());
    EXPECT_FALSE(track->date());
    track->setDateModifiedInterval(7);
    EXPECT_EQ(track->date()->timeIntervalSinceReferenceDate(), 7);
    track->setLastPlayed(nullptr);
    EXPECT_FALSE(track->lastPlayed());
    track->setDateModified(nullptr);
    EXPECT_FALSE(track->valueForKey("dateModified"));
    auto notANumber = ns::Date::dateWithTimeIntervalSinceReferenceDate(std::nan(""));
    track->setDateModified(notANumber);
    EXPECT_EQ(track->dateModified().get(), notANumber.get());
}

TEST(Track, LocationSetUnsetAndEmpty) {
    auto track = ns::make<KLTiTunesTrack>(1);
    track->setLocation("file://localhost/Music/Blue%20Train.mp3");
    EXPECT_EQ(track->fileName()->string(), "/Music/Blue Train.mp3");
    EXPECT_EQ(track->urlString()->string(), "file://localhost/Music/Blue%20Train.mp3");
    auto unset = ns::make<KLTiTunesTrack>(2);
    unset->setLocation("file://localhost/a.mp3");
    unset->setUrlString(nullptr);
    EXPECT_EQ(unset->fileName()->string(), "/a.mp3") << "the name comes from the location as it was read";
    EXPECT_FALSE(unset->url());
    auto empty = ns::make<KLTiTunesTrack>(3);
    empty->setLocation("");
    EXPECT_FALSE(empty->fileName());
}

} // namespace
