/*
 * Sorts songs into genres, artists or albums for one level of the cascade and later turns chosen
 * groupings back into songs. group() stores the songs in one array, group after group, with begin_
 * marking where each starts, and made_ maps each grouping object to its place. songsOf() and
 * groupOf() rely on that state, which lasts until the next group() or clear().
 */
#include "QViTunesCascadeLevel.h"

#include "QVTYMTPlaylistTrack.h"

#include "QVKiTunes/KLTiTunesAlbum.h"
#include "QVKiTunes/KLTiTunesGenre.h"
#include "QVKiTunes/KLTiTunesPointerSet.h"
#include "QVKiTunes/KLTiTunesTrackArtist.h"

using namespace ns;

namespace {

Ref<Object> levelGroupingOf(QViTunesLibraryIndex::Grouping grouping, String* name, Array::Storage songs) {
    using Grouping = QViTunesLibraryIndex::Grouping;
    switch (grouping) {
    case Grouping::Genre: return KLTiTunesGenre::genreWithTracks(Ref<String>(name), std::move(songs));
    case Grouping::Artist: return KLTiTunesTrackArtist::trackArtistWithTracks(Ref<String>(name), std::move(songs));
    case Grouping::Album: return KLTiTunesAlbum::albumWithTracks(Ref<String>(name), std::move(songs));
    }
    return nullptr;
}

// The tracks of a grouping of the kind; nil for anything else, which the cascade passes over.
Ref<Array> levelTracksOf(QViTunesLibraryIndex::Grouping kind, Object* grouping) {
    using Grouping = QViTunesLibraryIndex::Grouping;
    if (auto* genre = dynamicCast<KLTiTunesGenre>(grouping); genre && kind == Grouping::Genre) return genre->tracks();
    if (auto* artist = dynamicCast<KLTiTunesTrackArtist>(grouping); artist && kind == Grouping::Artist)
        return artist->tracks();
    if (auto* album = dynamicCast<KLTiTunesAlbum>(grouping); album && kind == Grouping::Album) return album->tracks();
    return nullptr;
}

} // namespace

void QViTunesCascadeLevel::clear() {
    songs_.clear();
    begin_.clear();
    groups_.clear();
    made_.clear();
    held_.clear();
}

Ref<MutableArray> QViTunesCascadeLevel::group(QViTunesLibraryIndex& index, QViTunesLibraryIndex::Grouping grouping,
                                              std::vector<Song> songs) {
    clear();
    // A counting sort by group, in the order groups are first met.
    std::vector<std::uint32_t> slotOfGroup(index.numberOfGroups(grouping), ~std::uint32_t(0));
    std::vector<std::uint32_t> slotOfSong(songs.size());
    std::vector<std::size_t> counts;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        QViTunesLibraryIndex::Number group = index.groupOf(grouping, songs[i].track);
        if (slotOfGroup[group] == ~std::uint32_t(0)) {
            slotOfGroup[group] = std::uint32_t(groups_.size());
            groups_.push_back(group);
            counts.push_back(0);
        }
        slotOfSong[i] = slotOfGroup[group];
        ++counts[slotOfSong[i]];
    }
    // Running totals, with one extra entry for the end. Songs of groups 7, 3, 7 give groups_ {7,
    // 3}, counts {2, 1} and begin_ {0, 2, 3}, so group g fills the places from begin_[g] up to
    // begin_[g + 1].
    begin_.assign(groups_.size() + 1, 0);
    for (std::size_t g = 0; g < groups_.size(); ++g) begin_[g + 1] = begin_[g] + counts[g];
    // The next free place of each group. The end entry is left out; it exists even with no songs,
    // so end() - 1 is valid.
    std::vector<std::size_t> next(begin_.begin(), begin_.end() - 1);
    songs_.resize(songs.size());
    // Keeps the incoming order inside each group: in the example above the first and third songs
    // land at 0 and 1, the second at 2.
    for (std::size_t i = 0; i < songs.size(); ++i) songs_[next[slotOfSong[i]]++] = songs[i];

    Ref<MutableArray> made = make<MutableArray>();
    made->storage().reserve(groups_.size());
    held_.reserve(groups_.size());
    made_.reserve(groups_.size());
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        Array::Storage members;
        members.reserve(begin_[g + 1] - begin_[g]);
        for (std::size_t s = begin_[g]; s < begin_[g + 1]; ++s) members.emplace_back(songs_[s].song);
        Ref<Object> object = levelGroupingOf(grouping, index.groupName(grouping, groups_[g]), std::move(members));
        // Keyed by address, which is why held_ must keep the object alive: a freed address could
        // be reused by another grouping and be taken for this one.
        made_.emplace(object.get(), g);
        made->storage().push_back(object);
        held_.push_back(std::move(object));
    }
    return made;
}

// Collects the songs of the given groupings without repeats. With backwards set, the groupings are
// taken last to first, but the songs inside each keep their order. Null groupings give an empty
// list and true; false means a song has no number in the index, and the list is then incomplete.
bool QViTunesCascadeLevel::songsOf(QViTunesLibraryIndex& index, QViTunesLibraryIndex::Grouping kind,
                                   Array* groupings, bool backwards, std::vector<Song>& songs) const {
    songs.clear();
    if (!groupings) return true;
    // Groupings made here hold distinct songs and share none; once another
    // one comes, every song is checked against those taken.
    std::vector<bool> taken(groups_.size(), false);
    songs.reserve(songs_.size());
    KLTiTunesPointerSet seen;
    bool foreign = false;
    const std::size_t count = groupings->count();
    for (std::size_t n = 0; n < count; ++n) {
        Object* grouping = groupings->objectAtIndex(backwards ? count - 1 - n : n);
        auto found = made_.find(grouping);
        if (found != made_.end() && !foreign) {
            // The same grouping listed twice counts once.
            if (taken[found->second]) continue;
            taken[found->second] = true;
            songs.insert(songs.end(), songs_.begin() + long(begin_[found->second]),
                         songs_.begin() + long(begin_[found->second + 1]));
            continue;
        }
        // The first grouping not made here ends the quick path for good. The songs gathered so far
        // go into the set, and from then on even groupings made here are checked song by song. Own
        // {a, b}, foreign {b, c}, own {d} gives a, b, c, d.
        if (!foreign) {
            foreign = true;
            for (const Song& song : songs) seen.insert(song.song);
        }
        std::vector<Song> members;
        if (found != made_.end()) {
            members.assign(songs_.begin() + long(begin_[found->second]), songs_.begin() + long(begin_[found->second + 1]));
        } else if (Ref<Array> tracks = levelTracksOf(kind, grouping)) {
            for (const auto& member : *tracks) {
                Object* song = member.get();
                if (!song) continue;
                std::optional<QViTunesLibraryIndex::Number> track = index.songNumber(song);
                if (!track) return false;
                auto* placed = dynamicCast<QVTYMTPlaylistTrack>(song);
                // A wrapped song brings its playlist position; -1 marks one without a wrapper.
                members.push_back({song, *track, placed ? placed->position() : -1});
            }
        }
        for (const Song& member : members) {
            // Songs are compared as objects, so two wrappers of one track both stay.
            if (seen.contains(member.song)) continue;
            seen.insert(member.song);
            songs.push_back(member);
        }
    }
    return true;
}

long QViTunesCascadeLevel::groupOf(const Object* grouping) const {
    auto found = made_.find(grouping);
    // Gives the index's group number, not the place in this level: in the example of group() the
    // second grouping answers 3, not 1. A grouping not made here gives -1.
    return found == made_.end() ? -1 : long(groups_[found->second]);
}
