#pragma once
// What the browser needs to know of each song of one loaded library, read
// once and kept while the library is: every track gets a number, and by that
// number its genre, track artist and album (each a number too, the same for
// equal texts, as the library's groupings match them), its track number,
// time, size and sort ranks. A playlist's songs are read once, as numbers and
// as the wrappers that carry their places. A click on a playlist or a search
// then groups and sorts numbers instead of asking tens of thousands of
// scattered objects again.
#include "QViTunesSortRanks.h"

#include "QVKiTunes/KLTiTunesMusicLibrary.h"

#include "foundation/text/String.h"
#include "foundation/values/Array.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class KLTiTunesPlaylist;
class KLTiTunesTrack;

class QViTunesLibraryIndex {
public:
    using Number = std::uint32_t;
    enum class Grouping { Genre, Artist, Album };

    // The ranks are the library's, kept by the caller for as long as the index.
    QViTunesLibraryIndex(KLTiTunesMusicLibrary* library, QViTunesSortRanks* ranks);

    // The number of the track behind a song (a track, an entry or a placed
    // song); nothing for an object that is no song.
    std::optional<Number> songNumber(ns::Object* song);
    // The number of a song object the index has met; nothing for another.
    std::optional<Number> knownSongNumber(const ns::Object* song) const { return numbers_.find(song); }

    // The grouping a track falls in, and the text that names it.
    Number groupOf(Grouping grouping, Number track) const { return groups_[std::size_t(grouping)].of[track]; }
    std::size_t numberOfGroups(Grouping grouping) const { return groups_[std::size_t(grouping)].names.size(); }
    ns::String* groupName(Grouping grouping, Number group) const {
        return groups_[std::size_t(grouping)].names[group].get();
    }
    // The group of a grouping's key text; nothing when no track has it.
    std::optional<Number> groupOfText(Grouping grouping, std::string_view text) const;

    std::uint32_t trackNumber(Number track) const { return facts_[track].no; }
    std::uint32_t milliseconds(Number track) const { return facts_[track].milliseconds; }
    std::uint32_t bytes(Number track) const { return facts_[track].bytes; }
    // Where the track's text of the family stands among the library's, as
    // the ranks give it; nothing for a text they do not know.
    std::optional<std::uint32_t> rankOf(QViTunesSortRanks::Family family, bool numerical, Number track);

    // A playlist's songs as track numbers in playlist order, and the same
    // songs each wrapped with its 1-based place; made on first use.
    struct PlaylistSongs {
        std::vector<Number> tracks;
        ns::Ref<ns::Array> placed;
        // False when the playlist holds anything but tracks: it is then left to the groupings' own reading.
        bool indexed = true;
    };
    const PlaylistSongs& songsOf(KLTiTunesPlaylist* playlist);

private:
    struct Facts {
        std::uint32_t no = 0, milliseconds = 0, bytes = 0;
    };
    struct Groups {
        std::vector<Number> of;                  // by track
        std::vector<ns::Ref<ns::String>> names;  // by group
        std::vector<ns::Ref<ns::String>> keys;   // by group, the texts byText views
        std::unordered_map<std::string_view, Number> byText;
        // Key objects met, held so that no other text can take their address.
        std::unordered_map<const ns::String*, Number> byObject;
        std::vector<ns::Ref<ns::String>> heldKeys;
        Number groupOf(const ns::Ref<ns::String>& key);
    };
    Number add(KLTiTunesTrack* track);

    ns::Ref<KLTiTunesMusicLibrary> library_;
    QViTunesSortRanks* ranks_;
    std::vector<ns::Ref<KLTiTunesTrack>> tracks_;
    std::vector<Facts> facts_;
    Groups groups_[3];
    // Every song object met (tracks and placed songs) with its track number,
    // in one flat table (open addressing, at most half full): a playlist's
    // tens of thousands of songs are noted and looked up at once.
    class Numbers {
    public:
        std::optional<Number> find(const ns::Object* song) const;
        void add(const ns::Object* song, Number number);

    private:
        std::size_t slotOf(const ns::Object* song) const;
        std::vector<std::pair<const ns::Object*, Number>> slots_;
        std::size_t count_ = 0;
    };
    Numbers numbers_;
    std::unordered_map<const KLTiTunesPlaylist*, PlaylistSongs> playlists_;
    std::vector<ns::Ref<KLTiTunesPlaylist>> heldPlaylists_;
    std::unordered_map<int, std::vector<std::uint32_t>> rankTables_;
};
