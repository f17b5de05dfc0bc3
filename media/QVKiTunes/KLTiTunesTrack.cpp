#include "QVKiTunes/KLTiTunesTrack.h"

#include "QVKiTunes/KLTiTunesArtist.h"
#include "QVKiTunes/QVKiTunesFramework.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

NS_DEFINE_CLASS(KLTiTunesTrack)

void KLTiTunesTrack::describeClass(ns::ClassBuilder<KLTiTunesTrack>& b) {
    using T = KLTiTunesTrack;
    b.method("trackId", &T::trackId)
        .method("name", &T::name).method("setName:", &T::setName)
        .method("album", &T::album).method("setAlbum:", &T::setAlbum)
        .method("artist", &T::artist).method("setArtist:", &T::setArtist)
        .method("albumArtist", &T::albumArtist).method("setAlbumArtist:", &T::setAlbumArtist)
        .method("genre", &T::genre).method("setGenre:", &T::setGenre)
        .method("comment", &T::comment).method("setComment:", &T::setComment)
        .method("composer", &T::composer).method("setComposer:", &T::setComposer)
        .method("equalizer", &T::equalizer).method("setEqualizer:", &T::setEqualizer)
        .method("kind", &T::kind).method("setKind:", &T::setKind)
        .method("fileVolumeName", &T::fileVolumeName).method("setFileVolumeName:", &T::setFileVolumeName)
        .method("fileName", &T::fileName).method("setFileName:", &T::setFileName)
        .method("hfsFilePath", &T::hfsFilePath).method("setHfsFilePath:", &T::setHfsFilePath)
        .method("volumeName", &T::volumeName)
        .method("filePath", &T::filePath).method("setFilePath:", &T::setFilePath)
        .method("path", &T::path)
        .method("urlString", &T::urlString).method("setUrlString:", &T::setUrlString)
        .method("url", &T::url)
        .method("trackTime", &T::trackTime).method("setTrackTime:", &T::setTrackTime)
        .method("time", &T::time).method("trackLength", &T::trackLength)
        .method("startTime", &T::startTime).method("setStartTime:", &T::setStartTime)
        .method("stopTime", &T::stopTime).method("setStopTime:", &T::setStopTime)
        .method("startAt", &T::startAt).method("stopAt", &T::stopAt)
        .method("no", &T::no).method("setNo:", &T::setNo)
        .method("of", &T::of).method("setOf:", &T::setOf)
        .method("discNo", &T::discNo).method("setDiscNo:", &T::setDiscNo)
        .method("discOf", &T::discOf).method("setDiscOf:", &T::setDiscOf)
        .method("noOfDescription", &T::noOfDescription)
        .method("discNoOfDescription", &T::discNoOfDescription)
        .method("plays", &T::plays).method("setPlays:", &T::setPlays)
        .method("bitRate", &T::bitRate).method("setBitRate:", &T::setBitRate)
        .method("sampleRate", &T::sampleRate).method("setSampleRate:", &T::setSampleRate)
        .method("fileSize", &T::fileSize).method("setFileSize:", &T::setFileSize)
        .method("year", &T::year).method("setYear:", &T::setYear)
        .method("ratingPercentage", &T::ratingPercentage).method("setRatingPercentage:", &T::setRatingPercentage)
        .method("isCompressed", &T::isCompressed).method("setIsCompressed:", &T::setIsCompressed)
        .method("isVariableBitRate", &T::isVariableBitRate).method("setIsVariableBitRate:", &T::setIsVariableBitRate)
        .method("isCompilation", &T::isCompilation).method("setIsCompilation:", &T::setIsCompilation)
        .method("setIsCompilation", &T::markCompilation)
        .method("hasArtwork", &T::hasArtwork).method("setHasArtwork:", &T::setHasArtwork)
        .method("willPlay", &T::willPlay).method("setWillPlay:", &T::setWillPlay)
        .method("bitRateDescription", &T::bitRateDescription)
        .method("volume", &T::volume).method("setVolume:", &T::setVolume)
        .method("volumeAdj", &T::volumeAdj)
        .method("dateModified", &T::dateModified).method("setDateModified:", &T::setDateModified)
        .method("dateAdded", &T::dateAdded).method("setDateAdded:", &T::setDateAdded)
        .method("lastPlayed", &T::lastPlayed).method("setLastPlayed:", &T::setLastPlayed)
        .method("date", &T::date)
        .method("myRating", &T::myRating)
        .method("BPM", &T::BPM).method("bpm", &T::BPM).method("setBPM:", &T::setBPM)
        .method("albumKey", &T::albumKey)
        .method("artistNameForSort", &T::artistNameForSort);
}

ns::Ref<ns::String> KLTiTunesTrack::owned(ns::Ref<ns::String> text) {
    if (ns::dynamicCast<ns::MutableString>(text.get())) return ns::String::with(text->string());
    return text;
}

ns::Ref<ns::String> KLTiTunesTrack::orEmpty(const ns::Ref<ns::String>& text) {
    static const ns::Ref<ns::String> empty = ns::String::with("");
    return text ? text : empty;
}

const std::string& KLTiTunesTrack::text(const ns::Ref<ns::String>& text) {
    static const std::string empty;
    return text ? text->string() : empty;
}

ns::Ref<ns::String> KLTiTunesTrack::filePath() {
    if (!filePath_ && hfsFilePath_) {
        // "Volume:folder:file" names the file below the volume's mount point;
        // a slash inside an HFS name is a colon in the POSIX one.
        auto parts = hfsFilePath_->componentsSeparatedByString(":");
        std::string path = "/Volumes";
        for (auto& part : parts) {
            if (part.empty()) continue;
            for (char& c : part)
                if (c == '/') c = ':';
            path += "/" + part;
        }
        filePath_ = ns::String::with(path);
    }
    return filePath_;
}

ns::Ref<ns::URL> KLTiTunesTrack::url() {
    if (!URL_) {
        if (auto path = filePath())
            URL_ = ns::URL::fileURLWithPath(path->string());
        else if (urlString_)
            URL_ = ns::URL::URLWithString(urlString_->string());
    }
    return URL_;
}

ns::Ref<ns::String> KLTiTunesTrack::urlString() {
    auto location = url();
    return location ? ns::String::with(location->absoluteString()) : nullptr;
}

std::string KLTiTunesTrack::numberOfDescription(std::uint32_t number, std::uint32_t count) {
    if (count == 0) return number ? ns::format("%d", number) : std::string();
    return ns::format(QVKiTunesLocalizedString("NumberOfDescriptionFormat", "%d of %d"), number, count);
}

std::string KLTiTunesTrack::bitRateDescription() const {
    if (bitRate_ == 0) return {};
    return ns::format("%d kbps%@", bitRate_, isVBR_ ? " (VBR)" : "");
}

double KLTiTunesTrack::volumeAdj() const {
    if (volume_ > 0) return volume_ * 100.0 / 255.0;
    if (volume_ < 0) return volume_ * 100.0 / 254.0;
    return 0;
}

ns::Ref<ns::Number> KLTiTunesTrack::myRating() const {
    return ratingPercentage_ ? ns::Number::withUnsigned(ratingPercentage_ / 20) : nullptr;
}

ns::Ref<ns::String> KLTiTunesTrack::albumKey() {
    if (!albumKey_) albumKey_ = ns::String::with(albumText() + "/" + std::to_string(of_));
    return albumKey_;
}

ns::Ref<ns::String> KLTiTunesTrack::artistNameForSort() {
    if (!artistNameForSort_) artistNameForSort_ = KLTiTunesArtist::nameForSort(artist());
    return artistNameForSort_;
}

std::string KLTiTunesTrack::description() const { return ns::format("%@ %@", super::description(), nameText()); }
