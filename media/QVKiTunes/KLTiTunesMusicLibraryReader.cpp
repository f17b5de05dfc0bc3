#include "QVKiTunes/KLTiTunesMusicLibraryReader.h"

#include "QVKiTunes/KLTiTunesMusicLibrary.h"

#include "foundation/ClassBuilder.h"
#include "foundation/Exception.h"
#include "foundation/FileManager.h"
#include "foundation/Log.h"
#include "foundation/Number.h"
#include "foundation/PropertyListSerialization.h"
#include "foundation/URL.h"
#include "foundation/UserDefaults.h"

#include <string_view>
#include <unordered_map>

NS_DEFINE_CLASS(KLTiTunesMusicLibraryReader)

namespace {

bool logsMissingTracksDefault = false;

// The track attributes read from a track dictionary, by key.
enum class Field {
    TrackID, Location, Name, Album, Artist, AlbumArtist, Genre, Kind, Equalizer, Comments, Composer, TotalTime,
    BitRate, SampleRate, TrackNumber, TrackCount, Size, StartTime, StopTime, PlayCount, VolumeAdjustment,
    DateModified, DateAdded, Year, PlayDateUTC, Rating, DiscNumber, DiscCount, Compilation, ArtworkCount, BPM,
    Disabled
};

const std::unordered_map<std::string_view, Field>& fieldsByKey() {
    static const std::unordered_map<std::string_view, Field> fields = {
        {"Track ID", Field::TrackID}, {"Location", Field::Location}, {"Name", Field::Name},
        {"Album", Field::Album}, {"Artist", Field::Artist}, {"Album Artist", Field::AlbumArtist},
        {"Genre", Field::Genre}, {"Kind", Field::Kind}, {"Equalizer", Field::Equalizer},
        {"Comments", Field::Comments}, {"Composer", Field::Composer}, {"Total Time", Field::TotalTime},
        {"Bit Rate", Field::BitRate}, {"Sample Rate", Field::SampleRate}, {"Track Number", Field::TrackNumber},
        {"Track Count", Field::TrackCount}, {"Size", Field::Size}, {"Start Time", Field::StartTime},
        {"Stop Time", Field::StopTime}, {"Play Count", Field::PlayCount},
        {"Volume Adjustment", Field::VolumeAdjustment}, {"Date Modified", Field::DateModified},
        {"Date Added", Field::DateAdded}, {"Year", Field::Year}, {"Play Date UTC", Field::PlayDateUTC},
        {"Rating", Field::Rating}, {"Disc Number", Field::DiscNumber}, {"Disc Count", Field::DiscCount},
        {"Compilation", Field::Compilation}, {"Artwork Count", Field::ArtworkCount}, {"BPM", Field::BPM},
        {"Disabled", Field::Disabled},
    };
    return fields;
}

// Typed values of a library file; a value of another type than the key has
// in every library is a damaged file, reported with the key and the track.
template <class T>
T* typed(ns::Object* value, std::string_view key, std::uint32_t trackId, const char* typeName) {
    auto* typedValue = dynamic_cast<T*>(value);
    if (!typedValue)
        ns::raise(ns::NSInternalInconsistencyException, "\"%@\" of track %u is not a %s but %@", key, trackId,
                  typeName, value->className());
    return typedValue;
}

ns::Ref<ns::String> text(ns::Object* value, std::string_view key, std::uint32_t trackId) {
    return typed<ns::String>(value, key, trackId, "string");
}

std::uint64_t unsignedNumber(ns::Object* value, std::string_view key, std::uint32_t trackId) {
    return typed<ns::Number>(value, key, trackId, "number")->unsignedLongLongValue();
}

ns::Ref<ns::Date> date(ns::Object* value, std::string_view key, std::uint32_t trackId) {
    return typed<ns::Date>(value, key, trackId, "date");
}

} // namespace

void KLTiTunesMusicLibraryReader::describeClass(ns::ClassBuilder<KLTiTunesMusicLibraryReader>& b) {
    using T = KLTiTunesMusicLibraryReader;
    b.initialize(&T::initializeClass)
        .classMethod("iTunesReaderWithContentsOfFile:", &T::iTunesReaderWithContentsOfFile)
        .classMethod("iTunesReaderWithData:", &T::iTunesReaderWithData)
        .method("filename", &T::filename)
        .method("setFilename:", &T::setFilename)
        .method("readIntoLibrary:", &T::readIntoLibrary)
        .method("readXMLIntoLibrary:", &T::readXMLIntoLibrary)
        .method("readXMLTracksInfo:intoLibrary:", &T::readXMLTracksInfo)
        .method("readXMLPlaylistsInfo:intoLibrary:", &T::readXMLPlaylistsInfo)
        .method("album:", &T::album)
        .method("artist:", &T::artist)
        .method("genre:", &T::genre)
        .method("kind:", &T::kind)
        .method("equalizer:", &T::equalizer);
}

void KLTiTunesMusicLibraryReader::initializeClass() {
    logsMissingTracksDefault = ns::UserDefaults::standardUserDefaults()->boolForKey("KLTiTunesXrefLogger");
}

bool KLTiTunesMusicLibraryReader::logsMissingTracks() {
    classObject()->ensureInitialized();
    return logsMissingTracksDefault;
}

KLTiTunesMusicLibraryReader::KLTiTunesMusicLibraryReader() = default;

ns::Ref<KLTiTunesMusicLibraryReader> KLTiTunesMusicLibraryReader::iTunesReaderWithContentsOfFile(std::string path) {
    auto reader = ns::make<KLTiTunesMusicLibraryReader>();
    ns::FileManager* files = ns::FileManager::defaultManager();
    if (auto contents = files->contentsAtPath(path)) {
        reader->contents_ = std::move(contents);
        reader->setFilename(ns::String::with(path));
    } else {
        ns::Log("%@ can't %@ %@", classObject()->name(), "initWithContentsOfFile:", path);
        auto attributes = files->attributesOfItemAtPath(path, true);
        ns::Log("%@", attributes ? ns::format("{size = %llu; modified = %@}", attributes->size,
                                              attributes->modificationDate)
                                 : std::string("(null)"));
    }
    return reader;
}

ns::Ref<KLTiTunesMusicLibraryReader> KLTiTunesMusicLibraryReader::iTunesReaderWithData(ns::Ref<ns::Data>) {
    return ns::make<KLTiTunesMusicLibraryReader>();
}

void KLTiTunesMusicLibraryReader::setFilename(ns::Ref<ns::String> filename) {
    filename_ = filename ? ns::String::with(filename->string()) : nullptr;
}

bool KLTiTunesMusicLibraryReader::readXMLIntoLibrary(KLTiTunesMusicLibrary* library) {
    if (!filename_ || !library) return false;
    std::string xmlPath = ns::path::appendingComponent(ns::path::deletingLastComponent(filename_->string()),
                                                       xmlLibraryFilename);
    ns::Ref<ns::Data> bytes = std::move(contents_);
    if (!bytes || xmlPath != filename_->string()) bytes = ns::FileManager::defaultManager()->contentsAtPath(xmlPath);
    if (!bytes) return false;
    try {
        XMLData_ = ns::dynamicCast<ns::Dictionary>(ns::PropertyListSerialization::propertyListWithData(bytes->span()));
    } catch (const ns::Exception& error) {
        if (error.name() != ns::NSParseErrorException) throw;
        ns::Log("%@: %@ is not a property list: %@", classObject()->name(), xmlPath, error.reason());
        return false;
    }
    bytes = nullptr;
    if (!XMLData_) return false;

    if (auto* version = dynamic_cast<ns::String*>(XMLData_->objectForKey("Application Version"))) {
        library->setiTunesVersion(version);
        library->setiTunesVersionNumber(static_cast<std::uint16_t>(static_cast<long long>(version->doubleValue())));
    }
    if (auto* folder = dynamic_cast<ns::String*>(XMLData_->objectForKey("Music Folder")))
        library->setMusicFolderURL(ns::URL::URLWithString(folder->string()));
    readXMLTracksInfo(XMLData_.get(), library);
    readXMLPlaylistsInfo(XMLData_.get(), library);
    return true;
}

void KLTiTunesMusicLibraryReader::readXMLTracksInfo(ns::Dictionary* plist, KLTiTunesMusicLibrary* library) {
    ns::Object* tracks = plist ? plist->objectForKey("Tracks") : nullptr;
    if (!tracks) return;
    auto* byKey = dynamic_cast<ns::Dictionary*>(tracks);
    if (!byKey) ns::raise(ns::NSInternalInconsistencyException, "\"Tracks\" is not a dictionary but %@", tracks->className());
    for (const auto& [key, value] : *byKey) {
        auto* info = dynamic_cast<ns::Dictionary*>(value.get());
        if (!info)
            ns::raise(ns::NSInternalInconsistencyException, "Track %@ is not a dictionary but %@", key,
                      value->className());
        readTrack(info, library);
    }
}

void KLTiTunesMusicLibraryReader::readTrack(ns::Dictionary* info, KLTiTunesMusicLibrary* library) {
    ns::Object* idValue = info->objectForKey("Track ID");
    if (!idValue) ns::raise(ns::NSInternalInconsistencyException, "No trackID for %@", info);
    auto trackId = static_cast<std::uint32_t>(unsignedNumber(idValue, "Track ID", 0));
    auto track = ns::make<KLTiTunesTrack>(trackId);
    bool disabled = false;
    const auto& fields = fieldsByKey();
    for (const auto& [keyObject, value] : *info) {
        auto* keyText = dynamic_cast<ns::String*>(keyObject.get());
        if (!keyText) continue;
        const std::string& key = keyText->string();
        auto field = fields.find(key);
        if (field == fields.end()) continue;
        ns::Object* v = value.get();
        auto number = [&] { return static_cast<std::uint32_t>(unsignedNumber(v, key, trackId)); };
        switch (field->second) {
        case Field::TrackID: break;
        case Field::Location: {
            auto location = text(v, key, trackId);
            if (auto url = ns::URL::URLWithString(location->string())) track->setFileName(ns::String::with(url->path()));
            track->setUrlString(location);
            break;
        }
        case Field::Name: track->setName(text(v, key, trackId)); break;
        case Field::Album: track->setAlbum(album(text(v, key, trackId))); break;
        case Field::Artist: track->setArtist(artist(text(v, key, trackId))); break;
        case Field::AlbumArtist: track->setAlbumArtist(artist(text(v, key, trackId))); break;
        case Field::Genre: track->setGenre(genre(text(v, key, trackId))); break;
        case Field::Kind: track->setKind(kind(text(v, key, trackId))); break;
        case Field::Equalizer: track->setEqualizer(equalizer(text(v, key, trackId))); break;
        case Field::Comments: track->setComment(text(v, key, trackId)); break;
        case Field::Composer: track->setComposer(text(v, key, trackId)); break;
        case Field::TotalTime: track->setTrackTime(number()); break;
        case Field::BitRate: track->setBitRate(number()); break;
        case Field::SampleRate: track->setSampleRate(number()); break;
        case Field::TrackNumber: track->setNo(number()); break;
        case Field::TrackCount: track->setOf(number()); break;
        case Field::Size: track->setFileSize(number()); break;
        case Field::StartTime: track->setStartTime(number()); break;
        case Field::StopTime: track->setStopTime(number()); break;
        case Field::PlayCount: track->setPlays(number()); break;
        case Field::VolumeAdjustment:
            track->setVolume(static_cast<std::int32_t>(typed<ns::Number>(v, key, trackId, "number")->longLongValue()));
            break;
        case Field::DateModified: track->setDateModified(date(v, key, trackId)); break;
        case Field::DateAdded: track->setDateAdded(date(v, key, trackId)); break;
        case Field::Year: track->setYear(number()); break;
        case Field::PlayDateUTC: track->setLastPlayed(date(v, key, trackId)); break;
        case Field::Rating: track->setRatingPercentage(number()); break;
        case Field::DiscNumber: track->setDiscNo(number()); break;
        case Field::DiscCount: track->setDiscOf(number()); break;
        case Field::Compilation: track->setIsCompilation(typed<ns::Number>(v, key, trackId, "boolean")->boolValue()); break;
        case Field::ArtworkCount: track->setHasArtwork(number() != 0); break;
        case Field::BPM: track->setBPM(static_cast<std::uint16_t>(number())); break;
        case Field::Disabled: disabled = typed<ns::Number>(v, key, trackId, "boolean")->boolValue(); break;
        }
    }
    track->setWillPlay(!disabled);
    library->addTrack(track.get());
}

void KLTiTunesMusicLibraryReader::readXMLPlaylistsInfo(ns::Dictionary* plist, KLTiTunesMusicLibrary* library) {
    ns::Object* playlists = plist ? plist->objectForKey("Playlists") : nullptr;
    if (!playlists) return;
    auto* list = dynamic_cast<ns::Array*>(playlists);
    if (!list) ns::raise(ns::NSInternalInconsistencyException, "\"Playlists\" is not an array but %@", playlists->className());
    bool logMissing = logsMissingTracks();
    for (const auto& value : *list) {
        auto* info = dynamic_cast<ns::Dictionary*>(value.get());
        if (!info) ns::raise(ns::NSInternalInconsistencyException, "A playlist is not a dictionary but %@", value->className());
        if (!info->objectForKey("Playlist ID")) ns::raise(ns::NSInternalInconsistencyException, "No playlistId for %@", info);
        auto playlist = ns::make<KLTiTunesPlaylist>();
        auto* name = info->objectForKey("Name");
        if (name) playlist->setPlaylistName(text(name, "Name", 0));
        if (info->objectForKey("Master")) playlist->setLibraryFlag(KLTiTunesPlaylist::libraryPlaylistFlag);
        playlist->setPlaylistType(info->objectForKey("Smart Criteria") ? KLTiTunesPlaylist::smartPlaylistType
                                                                        : KLTiTunesPlaylist::ordinaryPlaylistType);
        if (ns::Object* itemsValue = info->objectForKey("Playlist Items")) {
            auto* items = dynamic_cast<ns::Array*>(itemsValue);
            if (!items)
                ns::raise(ns::NSInternalInconsistencyException, "\"Playlist Items\" of %@ is not an array but %@",
                          playlist->playlistName(), itemsValue->className());
            std::uint32_t index = 0;
            for (const auto& itemValue : *items) {
                std::uint32_t entryId = index++;
                auto* item = dynamic_cast<ns::Dictionary*>(itemValue.get());
                ns::Object* idValue = item ? item->objectForKey("Track ID") : nullptr;
                if (!idValue) continue;
                auto trackId = static_cast<std::uint32_t>(unsignedNumber(idValue, "Track ID", 0));
                if (KLTiTunesTrack* track = library->trackWithId(trackId)) {
                    playlist->addEntry(ns::make<KLTiTunesPlaylistEntry>(entryId, track).get());
                } else if (logMissing && playlist->playlistName() != "Podcasts") {
                    ns::Log("No track for item %d: %@", entryId, idValue);
                }
            }
        }
        if (name) library->addPlaylistWithName(playlist.get(), playlist->actualPlaylistName());
    }
}
