/*
 * Stores a track's attributes and derives display values, paths, dates and grouping keys from
 * them. Costlier values are made on the first question and kept: the search text and album key in
 * the track itself, the others in a side block allocated when first needed. Setters and lazy
 * getters therefore work as pairs, and a change to one must respect what the other has cached.
 */
#include "QVKiTunes/KLTiTunesTrack.h"

#include "QVKiTunes/KLTiTunesArtist.h"
#include "QVKiTunes/QVKiTunesFramework.h"

#include "QVKFoundation/KLTStringAdditions.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

#include <charconv>

NS_DEFINE_CLASS(KLTiTunesTrack)

void KLTiTunesTrack::describeClass(ns::ClassBuilder<KLTiTunesTrack>& b) {
    using T = KLTiTunesTrack;
    // The setIsCompilation method without an argument can only turn the flag on; the property's
    // setter takes a value.
    NS_METHODS(b, trackId, volumeName, path, url, time, trackLength, startAt, stopAt, noOfDescription,
               discNoOfDescription, bitRateDescription, volumeAdj, date, myRating, albumKey,
               artistNameForSort)
        NS_PROPERTIES((name, setName), (album, setAlbum), (artist, setArtist), (albumArtist, setAlbumArtist),
                      (genre, setGenre), (comment, setComment), (composer, setComposer),
                      (equalizer, setEqualizer), (kind, setKind), (fileVolumeName, setFileVolumeName),
                      (fileName, setFileName), (hfsFilePath, setHfsFilePath), (filePath, setFilePath),
                      (urlString, setUrlString), (trackTime, setTrackTime), (startTime, setStartTime),
                      (stopTime, setStopTime), (no, setNo), (of, setOf), (discNo, setDiscNo),
                      (discOf, setDiscOf), (plays, setPlays), (bitRate, setBitRate),
                      (sampleRate, setSampleRate), (fileSize, setFileSize), (year, setYear),
                      (ratingPercentage, setRatingPercentage), (isCompressed, setIsCompressed),
                      (isVariableBitRate, setIsVariableBitRate), (isCompilation, setIsCompilation))
        .method("setIsCompilation", &T::markCompilation)
        NS_PROPERTIES((hasArtwork, setHasArtwork), (willPlay, setWillPlay), (volume, setVolume),
                      (dateModified, setDateModified), (dateAdded, setDateAdded), (lastPlayed, setLastPlayed),
                      (BPM, setBPM))
        .method("bpm", &T::BPM);
}

ns::Ref<ns::String> KLTiTunesTrack::owned(ns::Ref<ns::String> text) {
    if (ns::dynamicCast<ns::MutableString>(text.get())) return ns::String::with(text->string());
    return text;
}

ns::Ref<ns::String> KLTiTunesTrack::orEmpty(const ns::Ref<ns::String>& text) {
    static const ns::Ref<ns::String> empty = ns::String::with("");
    return text ? text : empty;
}

// Returns a reference, so an unset text needs a static empty string that outlives the call.
const std::string& KLTiTunesTrack::text(const ns::Ref<ns::String>& text) {
    static const std::string empty;
    return text ? text->string() : empty;
}

std::string_view KLTiTunesTrack::searchText() {
    if (!searchText_.isSet()) {
        const std::string* parts[] = {&nameText(), &albumText(), &artistText(), &genreText()};
        std::string text;
        // The 3 is for the line ends between the four parts; folding can change a part's length,
        // so this is only an estimate.
        text.reserve(parts[0]->size() + parts[1]->size() + parts[2]->size() + parts[3]->size() + 3);
        for (const std::string* part : parts) {
            if (part != parts[0]) text += '\n';
            KLTAppendCaseFolded(text, *part);
        }
        searchText_ = KLTiTunesCompactText(text);
    }
    return searchText_.text();
}

void KLTiTunesTrack::resolveFileName() const {
    // Cleared before the parse, so a location that is no URL is not tried again at every question.
    // The location setters call this method while the old location is still in place, so a pending
    // file name comes from that one.
    fileNameFromLocation_ = false;
    if (!location_.isSet()) return;
    if (auto url = ns::URL::URLWithString(location_.text())) extras().fileName = ns::String::with(url->path());
}

ns::Ref<ns::Date> KLTiTunesTrack::dateOf(double seconds, ns::Ref<ns::Date> Extras::*made) const {
    if (extras_ && extras_.get()->*made) return extras_.get()->*made;
    // Only NaN differs from itself, so this catches an unset date before a side block is allocated
    // for it.
    if (seconds != seconds) return nullptr;
    return extras().*made = ns::Date::dateWithTimeIntervalSinceReferenceDate(seconds);
}

void KLTiTunesTrack::setDate(double& seconds, ns::Ref<ns::Date> Extras::*made, ns::Ref<ns::Date> date) {
    seconds = date ? date->timeIntervalSinceReferenceDate() : noDate;
    // Clearing a date on a track without a side block allocates nothing; with one, the nil must
    // replace the date object made earlier.
    if (date || extras_) extras().*made = std::move(date);
}

void KLTiTunesTrack::setDateInterval(double& seconds, ns::Ref<ns::Date> Extras::*made, double value) {
    seconds = value;
    // Drops the object made from the former time, so that dateOf makes a new one from this value.
    if (extras_) extras_.get()->*made = nullptr;
}

ns::Ref<ns::String> KLTiTunesTrack::filePath() {
    ns::Ref<ns::String> hfsFilePath = this->hfsFilePath();
    // A path already set or made wins over the HFS one. "Disk:Music:A/B.mp3" becomes
    // "/Volumes/Disk/Music/A:B.mp3".
    if (!extras().filePath && hfsFilePath) {
        // "Volume:folder:file" names the file below the volume's mount point;
        // a slash inside an HFS name is a colon in the POSIX one.
        auto parts = hfsFilePath->componentsSeparatedByString(":");
        std::string path = "/Volumes";
        for (auto& part : parts) {
            // Skips the empty parts that a leading, trailing or doubled colon leaves, which would
            // otherwise double the slashes.
            if (part.empty()) continue;
            for (char& c : part)
                if (c == '/') c = ':';
            path += "/" + part;
        }
        extras().filePath = ns::String::with(path);
    }
    return extras().filePath;
}

ns::Ref<ns::URL> KLTiTunesTrack::url() {
    Extras& extras = this->extras();
    if (!extras.URL) {
        // A file path takes precedence over the stored location. The extras reference stays good
        // across this call, because filePath() reuses the block that already exists.
        if (auto path = filePath())
            extras.URL = ns::URL::fileURLWithPath(path->string());
        else if (location_.isSet())
            extras.URL = ns::URL::URLWithString(location_.text());
    }
    return extras.URL;
}

// Gives the text of url(), so a track with a file path answers a file URL even when a location was
// stored.
ns::Ref<ns::String> KLTiTunesTrack::urlString() {
    auto location = url();
    return location ? ns::String::with(location->absoluteString()) : nullptr;
}

std::string KLTiTunesTrack::numberOfDescription(std::uint32_t number, std::uint32_t count) {
    // Only a zero count drops the "of" part: 0 of 12 is still written out.
    if (count == 0) return number ? ns::format("%d", number) : std::string();
    return ns::format(QVKiTunesLocalizedString("NumberOfDescriptionFormat", "%d of %d"), number, count);
}

std::string KLTiTunesTrack::bitRateDescription() const {
    if (bitRate_ == 0) return {};
    return ns::format("%d kbps%@", bitRate_, isVBR_ ? " (VBR)" : "");
}

double KLTiTunesTrack::volumeAdj() const {
    // Each sign has its own full scale: 51 gives 20, and -127 gives -50. Values beyond the scale
    // are not clamped.
    if (volume_ > 0) return volume_ * 100.0 / 255.0;
    if (volume_ < 0) return volume_ * 100.0 / 254.0;
    return 0;
}

ns::Ref<ns::Number> KLTiTunesTrack::myRating() const {
    // Whole stars, rounded down: 80 gives 4 and 50 gives 2. A rating of 1 to 19 gives the number
    // 0, whereas 0 itself gives nil.
    return ratingPercentage_ ? ns::Number::withUnsigned(ratingPercentage_ / 20) : nullptr;
}

ns::Ref<ns::String> KLTiTunesTrack::albumKey() {
    if (!albumKey_) {
        std::string text;
        albumKey_ = ns::String::with(albumKeyText(text));
    }
    return albumKey_;
}

// The view points into the made key or into scratch, so it must not outlive either or a later
// change to scratch. Album "Live" with a count of 12 gives "Live/12"; with neither set the text is
// "/0".
std::string_view KLTiTunesTrack::albumKeyText(std::string& scratch) const {
    if (albumKey_) return albumKey_->string();
    // Ample for a 32-bit count, which has at most ten digits, so the conversion cannot run out of
    // room.
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, of_).ptr;
    scratch.assign(albumText());
    scratch += '/';
    scratch.append(digits, end);
    return scratch;
}

ns::Ref<ns::String> KLTiTunesTrack::artistNameForSort() {
    Extras& extras = this->extras();
    // Made from artist(), which answers "" and not nil for a track without an artist.
    if (!extras.artistNameForSort) extras.artistNameForSort = KLTiTunesArtist::nameForSort(artist());
    return extras.artistNameForSort;
}

std::string KLTiTunesTrack::description() const { return ns::format("%@ %@", super::description(), nameText()); }
