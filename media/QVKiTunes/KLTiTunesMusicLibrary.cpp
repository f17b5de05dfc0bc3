#include "QVKiTunes/KLTiTunesMusicLibrary.h"

#include "QVKiTunes/KLTiTunesAlbum.h"
#include "QVKiTunes/KLTiTunesArtist.h"
#include "QVKiTunes/KLTiTunesGenre.h"
#include "QVKiTunes/KLTiTunesGroupingIndex.h"
#include "QVKiTunes/KLTiTunesLibraryFile.h"
#include "QVKiTunes/KLTiTunesMusicLibraryReader.h"
#include "QVKiTunes/KLTiTunesTrackArtist.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/Log.h"

#include <unordered_map>

NS_DEFINE_CLASS(KLTiTunesMusicLibrary)

void KLTiTunesMusicLibrary::describeClass(ns::ClassBuilder<KLTiTunesMusicLibrary>& b) {
    using T = KLTiTunesMusicLibrary;
    NS_METHODS(b, libraryFileTypes, libraryDirectories, libraryFilenames, defaultLibraryFilename,
               isValidiTunesMusicLibraryInContentsOfFile, recent_iTuneMusicLibrary, iTunesDirectory,
               iTunesDirectoryFrom_iApps, iTunesDirectoryFrom_List, recent_iTuneMusicLibraryInDirectory,
               find_iTuneMusicLibraryByDate, find_iTunesLibraryByVersion, possibleLibraryFilenames,
               libraryWithContentsOfFile, initWithContentsOfFile, initWithData, reloadIfChanged, reset,
               iTunesVersion, setiTunesVersion, versionNumber, setiTunesVersionNumber, setMusicFolderURL,
               addTrack, addPlaylistEntry, allTracks, playlistEntries, playlists, trackWithId,
               libraryPlaylist, libraryName, playlistWithName, playlistNames, tracks, genres, albums,
               artists, trackArtists, albumForTrack, classDescription, attributeKeys, toOneRelationshipKeys,
               toManyRelationshipKeys, inverseForRelationshipKey)
        .classMethod("_isValidiTunesBinaryMusicLibraryHeader:", &T::isValidiTunesBinaryMusicLibraryHeader)
        .classMethod("_iTunesMusicLibraryInternalFileSize:", &T::iTunesMusicLibraryInternalFileSize)
        .classMethod("_isValidiTunesXMLMusicLibraryHeader:", &T::isValidiTunesXMLMusicLibraryHeader)
        .classMethod("_possibleFilepathsFromDirectories:andFilenames:", &T::possibleFilepathsFromDirectories)
        NS_PROPERTIES((fileName, setFileName), (musicFolder, setMusicFolder))
        .method("addPlaylist:withName:", &T::addPlaylistWithName)
        .method("trackLists", &T::playlists)
        .method("library", &T::libraryPlaylist)
        .method("_albums", &T::albumDictionary)
        .method("tracks:matchingString:", &T::tracksMatchingString)
        .method("tracksMatchingString:", &T::allTracksMatchingString)
        .method("_optimizeSearchStringComponents:", &T::optimizedSearchWords)
        .method("_array:containsSubstring:", &T::wordsContainSubstring)
        .classMethod("classDescription", &T::classClassDescription)
        .classMethod("attributeKeys", &T::classAttributeKeys);
}

ns::Ref<KLTiTunesMusicLibrary> KLTiTunesMusicLibrary::libraryWithContentsOfFile(std::string path) {
    return ns::make<KLTiTunesMusicLibrary>()->initWithContentsOfFile(std::move(path));
}

ns::Ref<KLTiTunesMusicLibrary> KLTiTunesMusicLibrary::initWithContentsOfFile(std::string path) {
    ns::FileManager* files = ns::FileManager::defaultManager();
    auto types = libraryFileTypes();
    if (!types->containsObject(ns::String::with(ns::path::pathExtension(path)).get())) {
        std::string folder = ns::path::deletingLastComponent(path);
        std::string defaultPath = ns::path::appendingComponent(folder, defaultLibraryFilename());
        if (files->fileExistsAtPath(defaultPath)) {
            ns::Log("Using '%@' instead of '%@' at '%@'", defaultLibraryFilename(), ns::path::lastPathComponent(path),
                    folder);
            path = defaultPath;
        }
    }
    if (!files->fileExistsAtPath(path)) return nullptr;
    if (!files->isReadableFileAtPath(path)) {
        ns::Log("%@ - %@ exists but isn't readable", className(), path);
        return nullptr;
    }
    // Opening proves the file can be read without reading it twice: the reader reads it by name.
    bool readable = KLTiTunesLibraryFile::isReadable(path);
    auto attributes = files->attributesOfItemAtPath(path, true);
    if (!readable) {
        ns::Log("File is reported as readable, but %@ can't %@ for '%@'", className(), "initWithContentsOfFile:", path);
        ns::Log("%@", attributes ? ns::format("{size = %llu; modified = %@}", attributes->size,
                                              attributes->modificationDate)
                                 : std::string("(null)"));
        return nullptr;
    }
    fileTimestamp_ = attributes ? attributes->modificationDate : nullptr;
    filename_ = ns::String::with(path);
    return initWithData(nullptr);
}

ns::Ref<KLTiTunesMusicLibrary> KLTiTunesMusicLibrary::initWithData(ns::Ref<ns::Data> data) {
    ns::Ref<KLTiTunesMusicLibraryReader> reader;
    if (filename_) {
        reader = KLTiTunesMusicLibraryReader::iTunesReaderWithContentsOfFile(filename_->string());
    } else {
        reader = KLTiTunesMusicLibraryReader::iTunesReaderWithData(std::move(data));
    }
    if (!reader || !reader->readIntoLibrary(this)) return nullptr;
    return this;
}

bool KLTiTunesMusicLibrary::reloadIfChanged() {
    if (!filename_) return false;
    auto attributes = ns::FileManager::defaultManager()->attributesOfItemAtPath(filename_->string(), true);
    if (!attributes) {
        reset();
        return false;
    }
    ns::Ref<ns::Date> modified = attributes->modificationDate;
    if (fileTimestamp_ && modified && fileTimestamp_->isEqual(modified.get())) return false;
    auto reader = KLTiTunesMusicLibraryReader::iTunesReaderWithContentsOfFile(filename_->string());
    if (!reader) return false;
    reset();
    if (!reader->readIntoLibrary(this))
        ns::raise(ns::NSInternalInconsistencyException, "Failed to reload iTunes library from %@", filename_->string());
    fileTimestamp_ = modified;
    ns::Log("Reloaded");
    return true;
}

void KLTiTunesMusicLibrary::reset() {
    tracks_->removeAllObjects();
    playlistEntries_->removeAllObjects();
    playlists_->removeAllObjects();
    artists_ = genres_ = albums_ = trackArtists_ = nullptr;
    tracksById_.clear();
    tracksByIdBuilt_ = false;
}

void KLTiTunesMusicLibrary::discardContentsAfter(std::size_t trackCount, std::size_t playlistCount) {
    if (tracks_->count() > trackCount) tracks_->storage().resize(trackCount);
    if (playlists_->count() > playlistCount) playlists_->storage().resize(playlistCount);
    artists_ = genres_ = albums_ = trackArtists_ = nullptr;
    tracksById_.clear();
    tracksByIdBuilt_ = false;
}

void KLTiTunesMusicLibrary::setMusicFolderURL(ns::Ref<ns::URL> url) {
    musicFolder_ = url ? ns::String::with(url->path()) : nullptr;
}

void KLTiTunesMusicLibrary::addPlaylistWithName(KLTiTunesPlaylist* playlist, ns::Ref<ns::String>) {
    playlists_->addObject(playlist);
}

namespace {
std::size_t trackIdSlot(std::uint32_t trackId, std::size_t mask) {
    return static_cast<std::size_t>((trackId * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}
} // namespace

void KLTiTunesMusicLibrary::indexTracksById() {
    std::size_t size = 16;
    while (size < tracks_->count() * 2) size *= 2;
    tracksById_.assign(size, {});
    const auto& tracks = tracks_->items();
    for (std::size_t position = 0; position < tracks.size(); ++position) {
        std::uint32_t trackId = static_cast<KLTiTunesTrack*>(tracks[position].get())->trackId();
        std::size_t i = trackIdSlot(trackId, size - 1);
        while (tracksById_[i].position && tracksById_[i].trackId != trackId) i = (i + 1) & (size - 1);
        if (!tracksById_[i].position) tracksById_[i] = {trackId, static_cast<std::uint32_t>(position + 1)};
    }
    tracksByIdBuilt_ = true;
}

std::size_t KLTiTunesMusicLibrary::indexOfTrackWithId(std::uint32_t trackId) {
    if (!tracksByIdBuilt_) indexTracksById();
    std::size_t mask = tracksById_.size() - 1;
    for (std::size_t i = trackIdSlot(trackId, mask);; i = (i + 1) & mask) {
        if (!tracksById_[i].position) return ns::NotFound;
        if (tracksById_[i].trackId == trackId) return tracksById_[i].position - 1;
    }
}

KLTiTunesTrack* KLTiTunesMusicLibrary::trackWithId(std::uint32_t trackId) {
    std::size_t position = indexOfTrackWithId(trackId);
    return position == ns::NotFound ? nullptr : static_cast<KLTiTunesTrack*>(tracks_->items()[position].get());
}

void KLTiTunesMusicLibrary::prefetchTrackWithId(std::uint32_t trackId) {
    if (!tracksByIdBuilt_) indexTracksById();
    __builtin_prefetch(&tracksById_[trackIdSlot(trackId, tracksById_.size() - 1)]);
}

KLTiTunesPlaylist* KLTiTunesMusicLibrary::libraryPlaylist() const {
    for (const auto& item : *playlists_) {
        auto* playlist = static_cast<KLTiTunesPlaylist*>(item.get());
        if (playlist->isLibraryPlaylist()) return playlist;
    }
    return nullptr;
}

std::string KLTiTunesMusicLibrary::libraryName() const {
    KLTiTunesPlaylist* library = libraryPlaylist();
    return library ? library->playlistName() : std::string();
}

KLTiTunesPlaylist* KLTiTunesMusicLibrary::playlistWithName(std::string name) const {
    for (const auto& item : *playlists_) {
        auto* playlist = static_cast<KLTiTunesPlaylist*>(item.get());
        if (playlist->playlistName() == name) return playlist;
    }
    return nullptr;
}

ns::Ref<ns::Array> KLTiTunesMusicLibrary::playlistNames() const {
    ns::Array::Storage names;
    for (const auto& item : *playlists_)
        names.push_back(ns::String::with(static_cast<KLTiTunesPlaylist*>(item.get())->playlistName()));
    return ns::make<ns::Array>(std::move(names));
}

ns::Ref<ns::Array> KLTiTunesMusicLibrary::tracks() const {
    KLTiTunesPlaylist* library = libraryPlaylist();
    return library ? library->entries() : nullptr;
}

ns::Ref<ns::Array> KLTiTunesMusicLibrary::genres() {
    if (!genres_) genres_ = KLTiTunesGenre::genresForTracks(tracks_);
    return genres_->allValues();
}

ns::Ref<ns::Dictionary> KLTiTunesMusicLibrary::albumDictionary() {
    if (!albums_) albums_ = KLTiTunesAlbum::albumsForTracks(tracks_);
    return albums_;
}

ns::Ref<ns::Array> KLTiTunesMusicLibrary::albums() { return albumDictionary()->allValues(); }

ns::Ref<ns::Array> KLTiTunesMusicLibrary::trackArtists() {
    if (!trackArtists_) trackArtists_ = KLTiTunesTrackArtist::trackArtistsForTracks(tracks());
    return trackArtists_->allValues();
}

namespace {

// The album artists of the albums, each with its albums (one of each name).
// Every album's artist is found first, so each artist is made with room for
// all its albums.
ns::Ref<ns::MutableDictionary> artistsOfAlbums(const ns::Dictionary& albums) {
    auto artists = ns::make<ns::MutableDictionary>();
    KLTiTunesGroupingIndex index(artists.get(), albums.count() / 16);
    std::vector<KLTiTunesArtist*> artistOf;
    artistOf.reserve(albums.count());
    std::unordered_map<KLTiTunesArtist*, std::size_t> albumCounts;
    const auto& entries = albums.entries();
    std::vector<KLTiTunesAlbum*> albumList;
    albumList.reserve(entries.size());
    for (const auto& entry : entries) albumList.push_back(static_cast<KLTiTunesAlbum*>(entry.second.get()));
    auto names = KLTiTunesAlbum::artistNames(albumList);
    for (const auto& name : names) {
        auto* artist = static_cast<KLTiTunesArtist*>(index.find(name.get()));
        if (!artist) {
            auto made = ns::make<KLTiTunesArtist>(name);
            index.add(name.get(), made.get());
            artist = made.get();
        }
        artistOf.push_back(artist);
        ++albumCounts[artist];
    }
    for (const auto& [artist, count] : albumCounts) artist->reserveAlbums(count);
    for (std::size_t i = 0; i < albumList.size(); ++i) {
        if (i + 16 < albumList.size()) albumList[i + 16]->prefetchName();
        artistOf[i]->addAlbumIfNewName(albumList[i]);
    }
    return artists;
}

} // namespace

ns::Ref<ns::Array> KLTiTunesMusicLibrary::artists() {
    if (!artists_) artists_ = artistsOfAlbums(*albumDictionary());
    return artists_->allValues();
}

KLTiTunesAlbum* KLTiTunesMusicLibrary::albumForTrack(ns::Object* track) {
    ns::Ref<ns::Object> key = KLTiTunesValueOf(track, &KLTiTunesTrack::albumKey, "albumKey");
    return key ? static_cast<KLTiTunesAlbum*>(albumDictionary()->objectForKey(key.get())) : nullptr;
}
