#include "QVKiTunes/KLTiTunesMusicLibraryReader.h"

#include "QVKiTunes/KLTiTunesMusicLibrary.h"
#include "QVKiTunes/KLTiTunesLibraryFile.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/Log.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/values/URL.h"
#include "foundation/files/UserDefaults.h"

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <strings.h>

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

struct FieldKey {
    std::string_view key;
    Field field;
};

constexpr FieldKey fieldKeys[] = {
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

// Every track has some twenty keys: a key costs one probe and one comparison
// in a table whose slots the keys above fill without collisions (checked
// when compiling).
constexpr std::size_t fieldSlot(std::string_view key) {
    auto at = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(key[i])); };
    return (key.size() + at(0) + at(key.size() / 2) * 9 + at(key.size() - 1) * 5) & 127;
}

constexpr auto fieldSlots = [] {
    std::array<std::int8_t, 128> slots{};
    slots.fill(-1);
    for (std::size_t i = 0; i < std::size(fieldKeys); ++i) {
        if (slots[fieldSlot(fieldKeys[i].key)] != -1) throw "two track keys share a slot";
        slots[fieldSlot(fieldKeys[i].key)] = static_cast<std::int8_t>(i);
    }
    return slots;
}();

const FieldKey* fieldOf(std::string_view key) {
    if (key.empty()) return nullptr;
    std::int8_t slot = fieldSlots[fieldSlot(key)];
    return slot >= 0 && fieldKeys[slot].key == key ? &fieldKeys[slot] : nullptr;
}

using Kind = KLTiTunesXMLScanner::Kind;

// A value of another type than the key has in every library is a damaged
// file, reported with the key and where it is.
void expect(const KLTiTunesXMLScanner::Value& value, Kind kind, std::string_view key, std::string_view where) {
    if (value.kind != kind)
        ns::raise(ns::NSInternalInconsistencyException, "\"%@\" of %@ is <%s>, not <%s>", key, where,
                  KLTiTunesXMLScanner::nameOf(value.kind), KLTiTunesXMLScanner::nameOf(kind));
}

void expectBoolean(const KLTiTunesXMLScanner::Value& value, std::string_view key, std::string_view where) {
    if (value.kind != Kind::True && value.kind != Kind::False)
        ns::raise(ns::NSInternalInconsistencyException, "\"%@\" of %@ is <%s>, not <true/> or <false/>", key, where,
                  KLTiTunesXMLScanner::nameOf(value.kind));
}

// Unsigned attributes keep the low 32 bits, as the player's own fields did.
std::uint32_t unsignedValue(KLTiTunesXMLScanner& scanner, const KLTiTunesXMLScanner::Value& value,
                            std::string_view key, std::string_view where) {
    expect(value, Kind::Integer, key, where);
    return static_cast<std::uint32_t>(scanner.integer(value));
}

// The low 16 bits of the integer part. Casting a value beyond the integer
// range (or not a number) is undefined, so the bits are taken arithmetically.
std::uint16_t versionNumberOf(double version) {
    if (!std::isfinite(version)) return 0;
    double low = std::fmod(std::trunc(version), 65536.0);
    if (low < 0) low += 65536.0;
    return static_cast<std::uint16_t>(low);
}

// The description of a dictionary of the file, for messages: parsed again on its own.
std::string describeSource(std::string_view source) {
    try {
        std::string document = "<?xml version=\"1.0\"?><plist version=\"1.0\">" + std::string(source) + "</plist>";
        auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(document.data()), document.size());
        auto plist = ns::PropertyListSerialization::propertyListWithData(bytes);
        return plist ? plist->description() : std::string(source);
    } catch (const ns::Exception&) {
        return std::string(source);
    }
}

} // namespace

void KLTiTunesMusicLibraryReader::describeClass(ns::ClassBuilder<KLTiTunesMusicLibraryReader>& b) {
    using T = KLTiTunesMusicLibraryReader;
    b.initialize(&T::initializeClass);
    NS_METHODS(b, iTunesReaderWithContentsOfFile, iTunesReaderWithData, readIntoLibrary,
               readXMLIntoLibrary, album, artist, genre, kind, equalizer)
        .property("filename", &T::filename, &T::setFilename);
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
    if (KLTiTunesLibraryFile::isReadable(path)) {
        reader->setFilename(ns::String::with(path));
    } else {
        ns::Log("%@ can't %@ %@", classObject()->name(), "initWithContentsOfFile:", path);
        auto attributes = ns::FileManager::defaultManager()->attributesOfItemAtPath(path, true);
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
    filename_ = filename ? ns::dynamicCast<ns::String>(filename->copy()) : nullptr;
}

bool KLTiTunesMusicLibraryReader::readXMLIntoLibrary(KLTiTunesMusicLibrary* library) {
    if (!filename_ || !library) return false;
    // A property list is read itself, whatever its name (an exported or
    // renamed library); the player's binary library by the property list it
    // keeps beside it.
    const std::string& named = filename_->string();
    std::string xmlPath = strcasecmp(ns::path::pathExtension(named).c_str(), "xml") == 0
                              ? named
                              : ns::path::appendingComponent(ns::path::deletingLastComponent(named), xmlLibraryFilename);
    KLTiTunesLibraryFile file(xmlPath);
    if (!file.isOpen()) return false;
    std::size_t tracksBefore = library->allTracks()->count(), playlistsBefore = library->playlists()->count();
    auto versionBefore = library->iTunesVersion(), musicFolderBefore = library->musicFolder();
    std::uint16_t versionNumberBefore = library->versionNumber();
    try {
        KLTiTunesXMLScanner scanner(file.bytes());
        scanner.setReleaseHook([&file](std::size_t before) { file.release(before); });
        readLibrary(scanner, library);
        if (file.wasShortened()) ns::raise(ns::NSParseErrorException, "the file was shortened while it was read");
    } catch (const ns::Exception& error) {
        // Zeros in place of the lost bytes may read as any damage.
        if (error.name() != ns::NSParseErrorException && !file.wasShortened()) throw;
        // The file is not a property list after all: what it added goes again.
        library->discardContentsAfter(tracksBefore, playlistsBefore);
        library->setiTunesVersion(versionBefore);
        library->setiTunesVersionNumber(versionNumberBefore);
        library->setMusicFolder(musicFolderBefore);
        ns::Log("%@: %@ is not a property list: %@", classObject()->name(), xmlPath, error.reason());
        return false;
    }
    return true;
}

void KLTiTunesMusicLibraryReader::readLibrary(KLTiTunesXMLScanner& scanner, KLTiTunesMusicLibrary* library) {
    auto top = scanner.beginDocument();
    if (top.kind != Kind::Dict)
        ns::raise(ns::NSParseErrorException, "the library is <%s>, not <dict>", KLTiTunesXMLScanner::nameOf(top.kind));
    // Tracks come before playlists in every library; a file with them the
    // other way round still resolves the playlists' items once all tracks are read.
    std::optional<std::size_t> playlistsStart;
    bool tracksRead = false;
    while (auto key = scanner.nextKey(top)) {
        auto value = scanner.nextValue();
        if (*key == "Application Version" && value.kind == Kind::String) {
            auto version = ns::String::with(scanner.text(value));
            library->setiTunesVersion(version);
            library->setiTunesVersionNumber(versionNumberOf(version->doubleValue()));
        } else if (*key == "Music Folder" && value.kind == Kind::String) {
            library->setMusicFolderURL(ns::URL::URLWithString(scanner.text(value)));
        } else if (*key == "Tracks") {
            readXMLTracksInfo(scanner, value, library);
            tracksRead = true;
        } else if (*key == "Playlists") {
            if (value.kind != Kind::Array)
                ns::raise(ns::NSInternalInconsistencyException, "\"Playlists\" is <%s>, not <array>",
                          KLTiTunesXMLScanner::nameOf(value.kind));
            if (tracksRead) {
                readXMLPlaylistsInfo(scanner, value, library);
            } else {
                playlistsStart = value.start;
                scanner.keepFrom(value.start);
                scanner.skip(value);
            }
        } else {
            scanner.skip(value);
        }
    }
    if (playlistsStart) {
        KLTiTunesXMLScanner playlists(scanner.sourceSince(*playlistsStart));
        readXMLPlaylistsInfo(playlists, playlists.nextValue(), library);
    }
}

void KLTiTunesMusicLibraryReader::readXMLTracksInfo(KLTiTunesXMLScanner& scanner, const KLTiTunesXMLScanner::Value& tracks,
                                                    KLTiTunesMusicLibrary* library) {
    if (tracks.kind != Kind::Dict)
        ns::raise(ns::NSInternalInconsistencyException, "\"Tracks\" is <%s>, not <dict>",
                  KLTiTunesXMLScanner::nameOf(tracks.kind));
    while (auto key = scanner.nextKey(tracks)) {
        auto info = scanner.nextValue();
        if (info.kind != Kind::Dict)
            ns::raise(ns::NSInternalInconsistencyException, "Track %@ is <%s>, not <dict>", std::string(*key),
                      KLTiTunesXMLScanner::nameOf(info.kind));
        readTrack(scanner, info, library);
        scanner.forgetBefore(scanner.position());
    }
}

void KLTiTunesMusicLibraryReader::readTrack(KLTiTunesXMLScanner& scanner, const KLTiTunesXMLScanner::Value& info,
                                            KLTiTunesMusicLibrary* library) {
    auto track = ns::make<KLTiTunesTrack>(0);
    bool hasId = false, disabled = false;
    std::string where = "a track";
    while (auto key = scanner.nextKey(info)) {
        const FieldKey* field = fieldOf(*key);
        std::string_view name = field ? field->key : std::string_view();
        auto value = scanner.nextValue();
        if (!field) {
            scanner.skip(value);
            continue;
        }
        auto string = [&](auto uniquer) -> ns::Ref<ns::String> {
            expect(value, Kind::String, name, where);
            return (this->*uniquer)(scanner.text(value));
        };
        auto ownString = [&]() -> ns::Ref<ns::String> {
            expect(value, Kind::String, name, where);
            return ns::String::with(scanner.text(value));
        };
        auto number = [&] { return unsignedValue(scanner, value, name, where); };
        auto date = [&] {
            expect(value, Kind::Date, name, where);
            return scanner.date(value);
        };
        auto boolean = [&] {
            expectBoolean(value, name, where);
            return scanner.boolean(value);
        };
        switch (field->field) {
        case Field::TrackID:
            track->setTrackId(number());
            hasId = true;
            where = "track " + std::to_string(track->trackId());
            break;
        case Field::Location:
            expect(value, Kind::String, name, where);
            track->setLocation(scanner.text(value));
            break;
        case Field::Name: track->setName(ownString()); break;
        case Field::Album: track->setAlbum(string(&KLTiTunesMusicLibraryReader::uniqueAlbum)); break;
        case Field::Artist: track->setArtist(string(&KLTiTunesMusicLibraryReader::uniqueArtist)); break;
        case Field::AlbumArtist: track->setAlbumArtist(string(&KLTiTunesMusicLibraryReader::uniqueArtist)); break;
        case Field::Genre: track->setGenre(string(&KLTiTunesMusicLibraryReader::uniqueGenre)); break;
        case Field::Kind: track->setKind(string(&KLTiTunesMusicLibraryReader::uniqueKind)); break;
        case Field::Equalizer: track->setEqualizer(string(&KLTiTunesMusicLibraryReader::uniqueEqualizer)); break;
        case Field::Comments: track->setComment(ownString()); break;
        case Field::Composer: track->setComposer(string(&KLTiTunesMusicLibraryReader::uniqueArtist)); break;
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
            expect(value, Kind::Integer, name, where);
            track->setVolume(static_cast<std::int32_t>(scanner.integer(value)));
            break;
        case Field::DateModified: track->setDateModifiedInterval(date()); break;
        case Field::DateAdded: track->setDateAddedInterval(date()); break;
        case Field::Year: track->setYear(number()); break;
        case Field::PlayDateUTC: track->setLastPlayedInterval(date()); break;
        case Field::Rating: track->setRatingPercentage(number()); break;
        case Field::DiscNumber: track->setDiscNo(number()); break;
        case Field::DiscCount: track->setDiscOf(number()); break;
        case Field::Compilation: track->setIsCompilation(boolean()); break;
        case Field::ArtworkCount: track->setHasArtwork(number() != 0); break;
        case Field::BPM: track->setBPM(static_cast<std::uint16_t>(number())); break;
        case Field::Disabled: disabled = boolean(); break;
        }
    }
    if (!hasId)
        ns::raise(ns::NSInternalInconsistencyException, "No trackID for %@", describeSource(scanner.sourceSince(info.start)));
    track->setWillPlay(!disabled);
    library->addTrack(track.get());
}

void KLTiTunesMusicLibraryReader::readXMLPlaylistsInfo(KLTiTunesXMLScanner& scanner,
                                                       const KLTiTunesXMLScanner::Value& playlists,
                                                       KLTiTunesMusicLibrary* library) {
    bool logMissing = logsMissingTracks();
    // Every playlist's entries find their tracks in one list that outlives
    // changes to the library's own.
    auto tracks = ns::make<ns::Array>(library->allTracks()->items());
    while (auto info = scanner.nextElement(playlists)) {
        if (info->kind != Kind::Dict)
            ns::raise(ns::NSInternalInconsistencyException, "A playlist is <%s>, not <dict>",
                      KLTiTunesXMLScanner::nameOf(info->kind));
        readPlaylist(scanner, *info, library, tracks, logMissing);
        scanner.forgetBefore(scanner.position());
    }
}

void KLTiTunesMusicLibraryReader::readPlaylist(KLTiTunesXMLScanner& scanner, const KLTiTunesXMLScanner::Value& info,
                                               KLTiTunesMusicLibrary* library, const ns::Ref<ns::Array>& tracks,
                                               bool logMissing) {
    ns::Ref<ns::String> name;
    bool hasId = false, isLibrary = false, isSmart = false;
    // Each item's track ID; nothing for an item without one.
    std::vector<std::optional<std::uint32_t>> items;
    while (auto key = scanner.nextKey(info)) {
        auto value = scanner.nextValue();
        if (*key == "Name") {
            expect(value, Kind::String, "Name", "a playlist");
            name = ns::String::with(scanner.text(value));
        } else if (*key == "Playlist ID") {
            hasId = true;
            scanner.skip(value);
        } else if (*key == "Master") {
            isLibrary = true;
            scanner.skip(value);
        } else if (*key == "Smart Criteria") {
            isSmart = true;
            scanner.skip(value);
        } else if (*key == "Playlist Items") {
            expect(value, Kind::Array, "Playlist Items", name ? name->string() : std::string("a playlist"));
            for (;;) {
                if (auto trackId = scanner.nextTrackIdItem(value)) {
                    items.push_back(trackId);
                    continue;
                }
                auto item = scanner.nextElement(value);
                if (!item) break;
                std::optional<std::uint32_t> trackId;
                if (item->kind == Kind::Dict) {
                    while (auto itemKey = scanner.nextKey(*item)) {
                        auto itemValue = scanner.nextValue();
                        if (*itemKey == "Track ID")
                            trackId = unsignedValue(scanner, itemValue, "Track ID", "a playlist item");
                        else
                            scanner.skip(itemValue);
                    }
                } else {
                    scanner.skip(*item);
                }
                items.push_back(trackId);
            }
        } else {
            scanner.skip(value);
        }
    }
    if (!hasId)
        ns::raise(ns::NSInternalInconsistencyException, "No playlistId for %@", describeSource(scanner.sourceSince(info.start)));
    auto playlist = ns::make<KLTiTunesPlaylist>();
    if (name) playlist->setPlaylistName(name);
    if (isLibrary) playlist->setLibraryFlag(KLTiTunesPlaylist::libraryPlaylistFlag);
    playlist->setPlaylistType(isSmart ? KLTiTunesPlaylist::smartPlaylistType : KLTiTunesPlaylist::ordinaryPlaylistType);
    bool logHere = logMissing && playlist->playlistName() != "Podcasts";
    const auto& all = tracks->items();
    std::vector<KLTiTunesPlaylist::UnmadeEntry> entries;
    entries.reserve(items.size());
    for (std::uint32_t index = 0; index < items.size(); ++index) {
        if (index + 16 < items.size() && items[index + 16]) library->prefetchTrackWithId(*items[index + 16]);
        if (!items[index]) continue;
        std::size_t position = library->indexOfTrackWithId(*items[index]);
        if (position < all.size()) {
            entries.push_back({index, static_cast<std::uint32_t>(position)});
        } else if (logHere) {
            ns::Log("No track for item %d: %u", index, *items[index]);
        }
    }
    playlist->setEntriesOfTracks(tracks, std::move(entries));
    if (name) library->addPlaylistWithName(playlist.get(), name);
}
