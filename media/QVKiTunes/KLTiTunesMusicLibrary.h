#pragma once
// One music library read from the music player's XML library file: every
// track, the playlists with their entries, the groupings by genre, album,
// album artist and track artist (built on first use), and the search over
// tracks. Its class operations say where library files are and whether a
// file is one.
#include "QVKiTunes/KLTiTunesPlaylist.h"
#include "QVKiTunes/KLTiTunesTrack.h"

#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/time/Date.h"
#include "foundation/values/Dictionary.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class KLTiTunesAlbum;

class NS_EXPORT KLTiTunesMusicLibrary : public ns::Object {
    NS_OBJECT(KLTiTunesMusicLibrary, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTiTunesMusicLibrary>& b);

    // Finding and testing library files.
    static ns::Ref<ns::Array> libraryFileTypes();
    static ns::Ref<ns::Array> libraryDirectories();
    static ns::Ref<ns::Array> libraryFilenames();
    static std::string defaultLibraryFilename();
    // Reads only the header bytes and never raises.
    static bool isValidiTunesMusicLibraryInContentsOfFile(std::string path);
    static bool isValidiTunesBinaryMusicLibraryHeader(ns::Ref<ns::Data> data);
    static std::uint32_t iTunesMusicLibraryInternalFileSize(ns::Ref<ns::Data> data);
    static bool isValidiTunesXMLMusicLibraryHeader(ns::Ref<ns::Data> data);
    // The most recent library file, or nil.
    static ns::Ref<ns::String> recent_iTuneMusicLibrary();
    static ns::Ref<ns::String> iTunesDirectory();
    static ns::Ref<ns::String> iTunesDirectoryFrom_iApps();
    static ns::Ref<ns::String> iTunesDirectoryFrom_List();
    static ns::Ref<ns::String> recent_iTuneMusicLibraryInDirectory(ns::Ref<ns::String> directory);
    static ns::Ref<ns::String> find_iTuneMusicLibraryByDate();
    static ns::Ref<ns::String> find_iTunesLibraryByVersion();
    static ns::Ref<ns::Array> possibleLibraryFilenames();
    static ns::Ref<ns::Array> possibleFilepathsFromDirectories(ns::Ref<ns::Array> directories, ns::Ref<ns::Array> filenames);
    // A new library, or nil.
    static ns::Ref<KLTiTunesMusicLibrary> libraryWithContentsOfFile(std::string path);

    // Fill this new library; each answers it, or nil when it cannot be read.
    ns::Ref<KLTiTunesMusicLibrary> initWithContentsOfFile(std::string path);
    ns::Ref<KLTiTunesMusicLibrary> initWithData(ns::Ref<ns::Data> data);
    // Reads the file again when its modification date changed.
    bool reloadIfChanged();
    // Empties the contents and drops the groupings and the track-ID index.
    void reset();

    ns::Ref<ns::String> fileName() const { return filename_; }
    void setFileName(ns::Ref<ns::String> name) { filename_ = copied(name); }
    ns::Ref<ns::Date> fileTimestamp() const { return fileTimestamp_; }
    ns::Ref<ns::String> iTunesVersion() const { return iTunesVersion_; }
    void setiTunesVersion(ns::Ref<ns::String> version) { iTunesVersion_ = copied(version); }
    std::uint16_t versionNumber() const { return versionNumber_; }
    void setiTunesVersionNumber(std::uint16_t number) { versionNumber_ = number; }
    ns::Ref<ns::String> musicFolder() const { return musicFolder_; }
    void setMusicFolder(ns::Ref<ns::String> folder) { musicFolder_ = copied(folder); }
    void setMusicFolderURL(ns::Ref<ns::URL> url);

    void addTrack(KLTiTunesTrack* track) { tracks_->addObject(track); }
    void addPlaylistEntry(KLTiTunesPlaylistEntry* entry) { playlistEntries_->addObject(entry); }
    void addPlaylistWithName(KLTiTunesPlaylist* playlist, ns::Ref<ns::String> name);
    // Drops tracks and playlists beyond the counts given, with every index
    // made from them: a read that fails midway leaves the library as it was.
    void discardContentsAfter(std::size_t trackCount, std::size_t playlistCount);

    ns::Ref<ns::Array> allTracks() const { return tracks_; }
    ns::Ref<ns::Array> playlistEntries() const { return playlistEntries_; }
    ns::Ref<ns::Array> playlists() const { return playlists_; }
    KLTiTunesTrack* trackWithId(std::uint32_t trackId);
    // Its place in allTracks, or ns::NotFound.
    std::size_t indexOfTrackWithId(std::uint32_t trackId);
    // Asks early for where trackWithId will look, for loops over thousands of IDs.
    void prefetchTrackWithId(std::uint32_t trackId);
    KLTiTunesPlaylist* libraryPlaylist() const;
    std::string libraryName() const;
    KLTiTunesPlaylist* playlistWithName(std::string name) const;
    ns::Ref<ns::Array> playlistNames() const;
    // The library playlist's entries, or nil without one.
    ns::Ref<ns::Array> tracks() const;

    ns::Ref<ns::Array> genres();
    ns::Ref<ns::Array> albums();
    ns::Ref<ns::Array> artists();
    ns::Ref<ns::Array> trackArtists();
    ns::Ref<ns::Dictionary> albumDictionary();
    KLTiTunesAlbum* albumForTrack(ns::Object* track);

    // Tracks (or entries) of `tracks` holding every word of `text` in their
    // name, album, artist or genre, case-insensitively; `tracks` itself when
    // the text has no words.
    ns::Ref<ns::Array> tracksMatchingString(ns::Ref<ns::Array> tracks, std::string text);
    ns::Ref<ns::Array> allTracksMatchingString(std::string text) { return tracksMatchingString(tracks_, std::move(text)); }
    // The words worth searching for, longest first: a word inside a longer one is dropped.
    static std::vector<std::string> optimizeSearchStringComponents(std::vector<std::string> words);
    static bool arrayContainsSubstring(const std::vector<std::string>& words, std::string_view text);
    // The same two steps over arrays of strings, for callers by selector.
    ns::Ref<ns::Array> optimizedSearchWords(ns::Ref<ns::Array> words) const;
    bool wordsContainSubstring(ns::Ref<ns::Array> words, std::string text) const;

    // Class-description questions: each is logged, then answered as the
    // platform's default does (no description, no keys).
    static ns::Ref<ns::Object> classClassDescription();
    static ns::Ref<ns::Array> classAttributeKeys();
    ns::Ref<ns::Object> classDescription() const;
    ns::Ref<ns::Array> attributeKeys() const;
    ns::Ref<ns::Array> toOneRelationshipKeys() const;
    ns::Ref<ns::Array> toManyRelationshipKeys() const;
    ns::Ref<ns::String> inverseForRelationshipKey(std::string key) const;

protected:
    KLTiTunesMusicLibrary() = default;

private:
    static ns::Ref<ns::String> copied(const ns::Ref<ns::String>& text) {
        return text ? ns::dynamicCast<ns::String>(text->copy()) : nullptr;
    }

    ns::Ref<ns::String> filename_;
    ns::Ref<ns::Date> fileTimestamp_;
    ns::Ref<ns::String> iTunesVersion_;
    ns::Ref<ns::String> musicFolder_;
    std::uint16_t versionNumber_ = 0;
    ns::Ref<ns::MutableArray> tracks_ = ns::make<ns::MutableArray>();
    ns::Ref<ns::MutableArray> playlistEntries_ = ns::make<ns::MutableArray>();
    ns::Ref<ns::MutableArray> playlists_ = ns::make<ns::MutableArray>();
    void indexTracksById();

    ns::Ref<ns::MutableDictionary> artists_, genres_, albums_, trackArtists_;
    // Built on first use; of equal IDs the track earliest in tracks_ wins.
    // Open addressing (a null track marks an empty slot): every playlist
    // entry looks its track up, and one probe into a flat table beats
    // following a node per lookup.
    struct TrackIdSlot {
        std::uint32_t trackId = 0;
        // The track's place in tracks_ plus one; 0 for an empty slot.
        std::uint32_t position = 0;
    };
    std::vector<TrackIdSlot> tracksById_;
    bool tracksByIdBuilt_ = false;
};
