// The music browser's index over a music-library file: any bytes that open as
// a library give an index whose track, group and playlist numbers stay within
// the library, whose cascade (genres, artists, albums of every playlist) holds
// each playlist's songs once, and whose sorts by every column keep the songs
// they were given.
//
// The index, its cascade levels and its sorting are the browser plug-in's own
// sources, built in here.
#include "../../plugins/data-sources/iTunesBrowserPlugin/QViTunesCascadeLevel.h"
#include "../../plugins/data-sources/iTunesBrowserPlugin/QViTunesLibraryIndex.h"
#include "../../plugins/data-sources/iTunesBrowserPlugin/QViTunesSortRanks.h"
#include "../../plugins/data-sources/iTunesBrowserPlugin/QViTunesSorting.h"

#include "QVKiTunes/KLTiTunesMusicLibrary.h"
#include "QVKiTunes/KLTiTunesPlaylist.h"

#include "QVKFoundation/KLTSortOrdering.h"

#include "foundation/runtime/Exception.h"

#include "../FuzzFiles.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Grouping = QViTunesLibraryIndex::Grouping;

void check(bool condition) {
    if (!condition) std::abort();
}

// Sorting by each of the browser's columns keeps the same songs.
void sortByEveryColumn(const std::vector<QViTunesCascadeLevel::Song>& songs, QViTunesLibraryIndex& index,
                       QViTunesSortRanks& ranks) {
    const bool placed = !songs.empty() && songs.front().position >= 0;
    for (const char* column : {"name", "artist", "album", "genre", "time", "no", "position"}) {
        // Only a playlist's songs have places.
        if (std::string(column) == "position" && !placed) continue;
        const std::string key = std::string(column) == "artist" ? "artistNameForSort" : column;
        auto orderings = ns::Array::with(std::vector<ns::Ref<KLTSortOrdering>>{
            KLTSortOrdering::sortOrderingWithKey(key, ns::SEL("caseInsensitiveCompare:"), false),
            KLTSortOrdering::sortOrderingWithKey("no", ns::SEL("compare:"))});
        auto sorted = ns::make<ns::MutableArray>();
        QViTunesNumberedSongs numbered;
        numbered.index = &index;
        for (const auto& song : songs) {
            sorted->storage().emplace_back(song.song);
            numbered.tracks.push_back(song.track);
            numbered.positions.push_back(song.position);
        }
        QViTunesSortUsingOrderings(sorted.get(), orderings.get(), &ranks, &numbered);
        check(sorted->count() == songs.size());
    }
}

void walkCascade(QViTunesLibraryIndex& index, QViTunesSortRanks& ranks, std::vector<QViTunesCascadeLevel::Song> songs,
                 std::size_t tracks) {
    QViTunesCascadeLevel levels[3];
    const Grouping groupings[3] = {Grouping::Genre, Grouping::Artist, Grouping::Album};
    for (int level = 0; level < 3; ++level) {
        for (const auto& song : songs) {
            check(song.track < tracks);
            check(index.groupOf(groupings[level], song.track) < index.numberOfGroups(groupings[level]));
        }
        const std::size_t count = songs.size();
        ns::Ref<ns::MutableArray> shown = levels[level].group(index, groupings[level], songs);
        std::vector<QViTunesCascadeLevel::Song> inShown;
        check(levels[level].songsOf(index, groupings[level], shown.get(), level == 2, inShown));
        check(inShown.size() == count);
        songs = std::move(inShown);
    }
    sortByEveryColumn(songs, index, ranks);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzfiles::Folder folder("music-browser-index");
    const std::string path = folder.write("iTunes Music Library.xml", data, size);
    ns::Ref<KLTiTunesMusicLibrary> library;
    try {
        library = KLTiTunesMusicLibrary::libraryWithContentsOfFile(path);
    } catch (const ns::Exception&) {
        return 0;
    }
    if (!library) return 0;
    QViTunesSortRanks ranks(library.get());
    QViTunesLibraryIndex index(library.get(), &ranks);
    const std::size_t tracks = library->allTracks()->count();
    std::vector<QViTunesCascadeLevel::Song> all;
    for (const auto& track : *library->allTracks()) {
        auto number = index.songNumber(track.get());
        check(number && *number < tracks);
        (void)index.rankOf(QViTunesSortRanks::Family::Name, true, *number);
        all.push_back({track.get(), *number, -1});
    }
    walkCascade(index, ranks, all, tracks);
    for (const auto& item : *library->playlists()) {
        auto* playlist = ns::dynamicCast<KLTiTunesPlaylist>(item.get());
        if (!playlist) continue;
        const QViTunesLibraryIndex::PlaylistSongs& placed = index.songsOf(playlist);
        if (!placed.indexed) continue;
        check(placed.tracks.size() == placed.placed->count());
        std::vector<QViTunesCascadeLevel::Song> songs;
        std::vector<bool> taken(tracks, false);
        for (std::size_t i = 0; i < placed.tracks.size(); ++i) {
            check(placed.tracks[i] < tracks);
            // The cascade holds each song once.
            if (taken[placed.tracks[i]]) continue;
            taken[placed.tracks[i]] = true;
            songs.push_back({placed.placed->objectAtIndex(i), placed.tracks[i], int(i + 1)});
        }
        walkCascade(index, ranks, std::move(songs), tracks);
    }
    return 0;
}
