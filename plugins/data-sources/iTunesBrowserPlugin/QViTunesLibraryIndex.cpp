/*
 * Gives each track of the library a number the first time it is met and keeps what is read from it
 * in arrays indexed by that number. songNumber takes a song object to its number and calls add for
 * a new track. songsOf runs a whole playlist through it and notes each wrapper under its track's
 * number. rankOf fills its tables one entry at a time, as tracks are asked for. Look-ups go by
 * address, so the index holds the tracks, key texts, playlists and wrappers whose addresses it
 * notes.
 */
#include "QViTunesLibraryIndex.h"

#include "QVTYMTPlaylistTrack.h"

#include "QVKiTunes/KLTiTunesPlaylist.h"
#include "QVKiTunes/KLTiTunesTrack.h"

namespace {

// The two highest values are markers in the rank tables: not asked yet, and asked without finding
// a rank. A real rank has to stay below both.
constexpr std::uint32_t unfilledRank = ~std::uint32_t(0);
constexpr std::uint32_t unknownRank = ~std::uint32_t(0) - 1;

ns::Ref<ns::String> indexTextOf(KLTiTunesTrack* track, QViTunesSortRanks::Family family) {
    using Family = QViTunesSortRanks::Family;
    switch (family) {
    case Family::Name: return track->name();
    case Family::Artist: return track->artist();
    case Family::Album: return track->album();
    case Family::Genre: return track->genre();
    case Family::ArtistNameForSort: return track->artistNameForSort();
    }
    return nullptr;
}

} // namespace

// The mask works only for a table size that is a power of two, which 1024 and its doublings are.
// An empty table has no valid slot, so find tests for that and add grows first.
std::size_t QViTunesLibraryIndex::Numbers::slotOf(const ns::Object* song) const {
    auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(song));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 17) & (slots_.size() - 1);
}

std::optional<QViTunesLibraryIndex::Number> QViTunesLibraryIndex::Numbers::find(const ns::Object* song) const {
    if (slots_.empty()) return std::nullopt;
    // Probing walks on to the next slot and wraps at the end. It stops because at least half the
    // slots are free, and a free slot means the song was not noted.
    for (std::size_t at = slotOf(song);; at = (at + 1) & (slots_.size() - 1)) {
        if (slots_[at].first == song) return slots_[at].second;
        if (!slots_[at].first) return std::nullopt;
    }
}

void QViTunesLibraryIndex::Numbers::add(const ns::Object* song, Number number) {
    // With 1024 slots the test lets 512 songs in; the next call sees 2 * 513 > 1024 and doubles
    // the table. The old entries are added anew because their slots depend on the table size.
    if (2 * (count_ + 1) > slots_.size()) {
        std::vector<std::pair<const ns::Object*, Number>> old = std::move(slots_);
        slots_.assign(old.empty() ? 1024 : old.size() * 2, {nullptr, 0});
        count_ = 0;
        for (const auto& [pointer, noted] : old)
            if (pointer) add(pointer, noted);
    }
    std::size_t at = slotOf(song);
    while (slots_[at].first && slots_[at].first != song) at = (at + 1) & (slots_.size() - 1);
    if (!slots_[at].first) ++count_;
    slots_[at] = {song, number};
}

QViTunesLibraryIndex::QViTunesLibraryIndex(KLTiTunesMusicLibrary* library, QViTunesSortRanks* ranks)
    : library_(library), ranks_(ranks) {}

// Tries the address of the key object first and its text second, then notes the address for next
// time. If "Rock" came first and "Jazz" second, another object reading "Rock" gets 0 again. A new
// group's number is names.size(), so the caller must append its name before the next new key
// arrives.
QViTunesLibraryIndex::Number QViTunesLibraryIndex::Groups::groupOf(const ns::Ref<ns::String>& key) {
    if (auto found = byObject.find(key.get()); found != byObject.end()) return found->second;
    auto [at, added] = byText.try_emplace(key->string(), Number(names.size()));
    if (added) keys.push_back(key);
    byObject.emplace(key.get(), at->second);
    heldKeys.push_back(key);
    return at->second;
}

// The number is the track's index in tracks_, in facts_ and in the `of` list of all three
// groupings, so every one of them must grow by one entry per call.
QViTunesLibraryIndex::Number QViTunesLibraryIndex::add(KLTiTunesTrack* track) {
    const auto number = Number(tracks_.size());
    tracks_.emplace_back(track);
    facts_.push_back({track->no(), track->trackTime(), track->fileSize()});
    const ns::Ref<ns::String> keys[3] = {track->genre(), track->artist(), track->albumKey()};
    for (int g = 0; g < 3; ++g) {
        Groups& groups = groups_[g];
        const std::size_t before = groups.keys.size();
        groups.of.push_back(groups.groupOf(keys[g]));
        // The album's name is its first track's album; a genre and an artist are named by their key.
        if (groups.keys.size() > before) groups.names.push_back(g == 2 ? track->album() : keys[g]);
    }
    numbers_.add(track, number);
    return number;
}

std::optional<QViTunesLibraryIndex::Number> QViTunesLibraryIndex::songNumber(ns::Object* song) {
    // Null marks a free slot in the table, so it is turned away before the look-up.
    if (!song) return std::nullopt;
    if (std::optional<Number> found = numbers_.find(song)) return found;
    KLTiTunesTrack* track = QVTYMTTrackOf(song);
    if (!track) return std::nullopt;
    // The object passed in is not noted when it only leads to a track: the index does not hold it,
    // and another object could later take its address.
    if (std::optional<Number> found = numbers_.find(track)) return found;
    return add(track);
}

std::optional<QViTunesLibraryIndex::Number> QViTunesLibraryIndex::groupOfText(Grouping grouping,
                                                                              std::string_view text) const {
    const Groups& groups = groups_[std::size_t(grouping)];
    auto found = groups.byText.find(text);
    if (found == groups.byText.end()) return std::nullopt;
    return found->second;
}

std::optional<std::uint32_t> QViTunesLibraryIndex::rankOf(QViTunesSortRanks::Family family, bool numerical,
                                                          Number track) {
    if (!ranks_) return std::nullopt;
    // Each family has two tables side by side: Artist is 1, so its plain ranks are in table 2 and
    // its numerical ones in table 3.
    std::vector<std::uint32_t>& table = rankTables_[int(family) * 2 + (numerical ? 1 : 0)];
    // Tracks may have been numbered since this table was last used; their places start as
    // unfilled.
    if (table.size() < tracks_.size()) table.resize(tracks_.size(), unfilledRank);
    std::uint32_t& rank = table[track];
    if (rank == unfilledRank) {
        ns::Ref<ns::String> text = indexTextOf(tracks_[track].get(), family);
        std::optional<std::uint32_t> found = text ? ranks_->rankOf(family, numerical, text.get()) : std::nullopt;
        // A missing text or rank is stored as unknown, so the ranks are not asked again for this
        // track.
        rank = found && *found < unknownRank ? *found : unknownRank;
    }
    if (rank == unknownRank) return std::nullopt;
    return rank;
}

const QViTunesLibraryIndex::PlaylistSongs& QViTunesLibraryIndex::songsOf(KLTiTunesPlaylist* playlist) {
    if (auto found = playlists_.find(playlist); found != playlists_.end()) return found->second;
    heldPlaylists_.emplace_back(playlist);
    // References into an unordered_map survive later insertions, so both this one and the one
    // returned to callers stay good.
    PlaylistSongs& songs = playlists_[playlist];
    std::vector<ns::Ref<QVTYMTPlaylistTrack>> placed;
    if (ns::Ref<ns::Array> tracks = playlist ? playlist->tracks() : nullptr) {
        songs.tracks.reserve(tracks->count());
        placed.reserve(tracks->count());
        for (std::size_t i = 0; i < tracks->count(); ++i) {
            ns::Object* track = tracks->objectAtIndex(i);
            ns::Ref<QVTYMTPlaylistTrack> wrapper = QVTYMTPlaylistTrack::newWithTrack(track);
            wrapper->setPosition(int(i + 1));
            if (std::optional<Number> number = songNumber(track)) {
                songs.tracks.push_back(*number);
                // The wrapper leads to its track's number in one look-up. Its address stays taken
                // because songs.placed holds it.
                numbers_.add(wrapper.get(), *number);
            } else {
                // From here on `tracks` is shorter than `placed`, and the same index no longer
                // means the same song in both.
                songs.indexed = false;
            }
            placed.push_back(std::move(wrapper));
        }
    }
    songs.placed = ns::Array::with(placed);
    return songs;
}
