#pragma once
// One song (or other item) of a music library with its attributes and the
// display-ready values derived from them. Reports, tables and merge tokens
// read every attribute by key, so each key is an operation of that name.
#include "QVKiTunes/KLTiTunesCompactText.h"

#include "foundation/time/Date.h"
#include "foundation/values/Number.h"
#include "foundation/text/String.h"
#include "foundation/values/URL.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT KLTiTunesTrack : public ns::Object {
    NS_OBJECT(KLTiTunesTrack, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTiTunesTrack>& b);

    std::uint32_t trackId() const { return trackId_; }
    // For the reader, which may meet a track's ID after its other keys; not a key.
    void setTrackId(std::uint32_t trackId) { trackId_ = trackId; }

    // Texts that answer "" when unset.
    ns::Ref<ns::String> name() const { return orEmpty(name_); }
    ns::Ref<ns::String> album() const { return orEmpty(album_); }
    ns::Ref<ns::String> artist() const { return orEmpty(artist_); }
    ns::Ref<ns::String> albumArtist() const { return orEmpty(albumArtist_); }
    ns::Ref<ns::String> genre() const { return orEmpty(genre_); }
    ns::Ref<ns::String> comment() const { return orEmpty(comment_); }
    ns::Ref<ns::String> composer() const { return orEmpty(composer_); }
    ns::Ref<ns::String> equalizer() const { return orEmpty(equalizer_); }
    void setName(ns::Ref<ns::String> v) {
        name_ = owned(std::move(v));
        searchText_ = {};
    }
    void setAlbum(ns::Ref<ns::String> v) {
        album_ = owned(std::move(v));
        searchText_ = {};
    }
    void setArtist(ns::Ref<ns::String> v) {
        artist_ = owned(std::move(v));
        searchText_ = {};
    }
    void setAlbumArtist(ns::Ref<ns::String> v) { albumArtist_ = owned(std::move(v)); }
    void setGenre(ns::Ref<ns::String> v) {
        genre_ = owned(std::move(v));
        searchText_ = {};
    }
    void setComment(ns::Ref<ns::String> v) { comment_ = owned(std::move(v)); }
    void setComposer(ns::Ref<ns::String> v) { composer_ = owned(std::move(v)); }
    void setEqualizer(ns::Ref<ns::String> v) { equalizer_ = owned(std::move(v)); }
    // The same texts without an object, for the search and the groupings.
    const std::string& nameText() const { return text(name_); }
    const std::string& albumText() const { return text(album_); }
    const std::string& artistText() const { return text(artist_); }
    const std::string& genreText() const { return text(genre_); }
    // Name, album, artist and genre folded for the search (KLTAppendCaseFolded)
    // in one text, a line each, made on first use: a search reads one text per
    // track instead of four scattered ones, and a search word holds no line
    // end, so it never matches across two.
    std::string_view searchText();
    void prefetchSearchText() const {
        if (searchText_.isSet()) __builtin_prefetch(searchText_.text().data());
    }

    // The stored genre, nil when unset (groupings keep a nil genre apart from "").
    ns::String* storedGenre() const { return genre_.get(); }

    // Texts that answer nil when unset.
    ns::Ref<ns::String> kind() const { return kind_; }
    ns::Ref<ns::String> fileVolumeName() const { return extras_ ? extras_->fileVolumeName : nullptr; }
    ns::Ref<ns::String> fileName() const {
        if (fileNameFromLocation_) resolveFileName();
        return extras_ ? extras_->fileName : nullptr;
    }
    ns::Ref<ns::String> hfsFilePath() const { return extras_ ? extras_->hfsFilePath : nullptr; }
    void setKind(ns::Ref<ns::String> v) { kind_ = owned(std::move(v)); }
    void setFileVolumeName(ns::Ref<ns::String> v) { extras().fileVolumeName = owned(std::move(v)); }
    void setFileName(ns::Ref<ns::String> v) {
        fileNameFromLocation_ = false;
        extras().fileName = owned(std::move(v));
    }
    void setHfsFilePath(ns::Ref<ns::String> v) { extras().hfsFilePath = owned(std::move(v)); }
    ns::Ref<ns::String> volumeName() const { return fileVolumeName(); }
    ns::Ref<ns::String> filePath();
    void setFilePath(ns::Ref<ns::String> v) { extras().filePath = owned(std::move(v)); }
    ns::Ref<ns::String> path() { return filePath(); }
    ns::Ref<ns::String> urlString();
    void setUrlString(ns::Ref<ns::String> v) {
        if (fileNameFromLocation_) resolveFileName();
        location_ = v ? KLTiTunesCompactText(v->string()) : KLTiTunesCompactText();
    }
    // For the reader: the location URL read from the file, which also names
    // the file (its path, when it is a URL; else the name stays as it was).
    // Most tracks are never asked for their file name, so the URL is parsed
    // on the first question.
    void setLocation(std::string_view location) {
        if (fileNameFromLocation_) resolveFileName();
        location_ = KLTiTunesCompactText(location);
        fileNameFromLocation_ = true;
    }
    ns::Ref<ns::URL> url();

    std::uint32_t trackTime() const { return time_; }
    void setTrackTime(std::uint32_t v) { time_ = v; }
    double time() const { return time_ / 1000.0; }
    double trackLength() const { return time(); }
    std::uint32_t startTime() const { return startTime_; }
    std::uint32_t stopTime() const { return stopTime_; }
    void setStartTime(std::uint32_t v) { startTime_ = v; }
    void setStopTime(std::uint32_t v) { stopTime_ = v; }
    double startAt() const { return startTime_ / 1000.0; }
    double stopAt() const { return stopTime_ / 1000.0; }

    std::uint32_t no() const { return no_; }
    std::uint32_t of() const { return of_; }
    std::uint32_t discNo() const { return discNo_; }
    std::uint32_t discOf() const { return discOf_; }
    void setNo(std::uint32_t v) { no_ = v; }
    void setOf(std::uint32_t v) { of_ = v; }
    void setDiscNo(std::uint32_t v) { discNo_ = v; }
    void setDiscOf(std::uint32_t v) { discOf_ = v; }
    std::string noOfDescription() const { return numberOfDescription(no_, of_); }
    std::string discNoOfDescription() const { return numberOfDescription(discNo_, discOf_); }
    // "3 of 12", "3" without a count, "" for 0 of 0.
    static std::string numberOfDescription(std::uint32_t number, std::uint32_t count);

    std::uint32_t plays() const { return plays_; }
    std::uint32_t bitRate() const { return bitRate_; }
    std::uint32_t sampleRate() const { return sampleRate_; }
    std::uint32_t fileSize() const { return fileSize_; }
    std::uint32_t year() const { return year_; }
    std::uint32_t ratingPercentage() const { return ratingPercentage_; }
    void setPlays(std::uint32_t v) { plays_ = v; }
    void setBitRate(std::uint32_t v) { bitRate_ = v; }
    void setSampleRate(std::uint32_t v) { sampleRate_ = v; }
    void setFileSize(std::uint32_t v) { fileSize_ = v; }
    void setYear(std::uint32_t v) { year_ = v; }
    void setRatingPercentage(std::uint32_t v) { ratingPercentage_ = v; }

    bool isCompressed() const { return isCompressed_; }
    bool isVariableBitRate() const { return isVBR_; }
    bool isCompilation() const { return isCompilation_; }
    bool hasArtwork() const { return hasArtwork_; }
    bool willPlay() const { return willPlay_; }
    void setIsCompressed(bool v) { isCompressed_ = v; }
    void setIsVariableBitRate(bool v) { isVBR_ = v; }
    void setIsCompilation(bool v) { isCompilation_ = v; }
    void markCompilation() { isCompilation_ = true; }
    void setHasArtwork(bool v) { hasArtwork_ = v; }
    void setWillPlay(bool v) { willPlay_ = v; }
    std::string bitRateDescription() const;

    std::int32_t volume() const { return volume_; }
    void setVolume(std::int32_t v) { volume_ = v; }
    // Percent: +255 is +100 %, but -254 is -100 % (the player's own asymmetry).
    double volumeAdj() const;

    // Nil when unset. The date given to a setter is the one answered; one
    // set by its time alone is made on the first question and kept.
    ns::Ref<ns::Date> dateModified() const { return dateOf(dateModified_, &Extras::dateModified); }
    ns::Ref<ns::Date> dateAdded() const { return dateOf(dateAdded_, &Extras::dateAdded); }
    ns::Ref<ns::Date> lastPlayed() const { return dateOf(lastPlayed_, &Extras::lastPlayed); }
    void setDateModified(ns::Ref<ns::Date> v) { setDate(dateModified_, &Extras::dateModified, std::move(v)); }
    void setDateAdded(ns::Ref<ns::Date> v) { setDate(dateAdded_, &Extras::dateAdded, std::move(v)); }
    void setLastPlayed(ns::Ref<ns::Date> v) { setDate(lastPlayed_, &Extras::lastPlayed, std::move(v)); }
    // For the reader: the dates as seconds since the reference date.
    void setDateModifiedInterval(double seconds) { setDateInterval(dateModified_, &Extras::dateModified, seconds); }
    void setDateAddedInterval(double seconds) { setDateInterval(dateAdded_, &Extras::dateAdded, seconds); }
    void setLastPlayedInterval(double seconds) { setDateInterval(lastPlayed_, &Extras::lastPlayed, seconds); }
    ns::Ref<ns::Date> date() const { return dateModified(); }
    // Stars, 0 to 5; nil when unrated.
    ns::Ref<ns::Number> myRating() const;

    std::uint16_t BPM() const { return bpm_; }
    void setBPM(std::uint16_t v) { bpm_ = v; }

    // "album/track count", made once: albums are told apart by both.
    ns::Ref<ns::String> albumKey();
    // For groupings: the album key's text without making it (written into
    // `scratch` when not made yet), and a made key of the same text to keep
    // as this track's, so an album's tracks share one.
    std::string_view albumKeyText(std::string& scratch) const;
    bool hasAlbumKey() const { return albumKey_ != nullptr; }
    // The stored album, nil when unset.
    const ns::String* storedAlbum() const { return album_.get(); }
    void shareAlbumKey(ns::String* key) {
        if (!albumKey_) albumKey_ = key;
    }
    ns::Ref<ns::String> artistNameForSort();

    std::string description() const override;

protected:
    KLTiTunesTrack() = default;
    explicit KLTiTunesTrack(std::uint32_t trackId) : trackId_(trackId) {}

private:
    // Setters keep their own copy of a mutable text, so later edits by the caller do not show.
    static ns::Ref<ns::String> owned(ns::Ref<ns::String> text);
    static ns::Ref<ns::String> orEmpty(const ns::Ref<ns::String>& text);
    static const std::string& text(const ns::Ref<ns::String>& text);
    void resolveFileName() const;

    // What a library's reader never sets, or the objects made from what it
    // set, kept aside so that each of some ten thousand tracks stays small.
    struct Extras {
        ns::Ref<ns::String> fileVolumeName, fileName, hfsFilePath, filePath, artistNameForSort;
        ns::Ref<ns::URL> URL;
        ns::Ref<ns::Date> dateModified, dateAdded, lastPlayed;
    };
    Extras& extras() const {
        if (!extras_) extras_ = std::make_unique<Extras>();
        return *extras_;
    }
    // A date is its seconds since the reference date, NaN when unset.
    static constexpr double noDate = __builtin_nan("");
    ns::Ref<ns::Date> dateOf(double seconds, ns::Ref<ns::Date> Extras::*made) const;
    void setDate(double& seconds, ns::Ref<ns::Date> Extras::*made, ns::Ref<ns::Date> date);
    void setDateInterval(double& seconds, ns::Ref<ns::Date> Extras::*made, double value);

    // What the groupings read of each of thousands of tracks comes first,
    // close together, so that a track costs them one or two cache lines.
    std::uint32_t trackId_ = 0, of_ = 0;
    ns::Ref<ns::String> album_, albumKey_, artist_, genre_, name_;
    double dateModified_ = noDate, dateAdded_ = noDate;
    std::uint32_t fileSize_ = 0, time_ = 0, no_ = 0, year_ = 0, bitRate_ = 0;
    bool isCompressed_ = false, isVBR_ = false, isCompilation_ = false, hasArtwork_ = false;
    std::uint32_t sampleRate_ = 0;
    std::int32_t volume_ = 0;
    std::uint32_t startTime_ = 0, stopTime_ = 0, plays_ = 0, ratingPercentage_ = 0;
    ns::Ref<ns::String> albumArtist_, kind_, comment_;
    // The location URL as given, parsed when asked for.
    KLTiTunesCompactText location_;
    ns::Ref<ns::String> equalizer_, composer_;
    double lastPlayed_ = noDate;
    mutable std::unique_ptr<Extras> extras_;
    std::uint32_t discNo_ = 0, discOf_ = 0;
    std::uint16_t bpm_ = 0;
    bool willPlay_ = false;
    mutable bool fileNameFromLocation_ = false;
    KLTiTunesCompactText searchText_;
};
