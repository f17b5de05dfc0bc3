#include "QVKiTunes/KLTiTunesAlbum.h"

#include "QVKiTunes/KLTiTunesPlaylistEntry.h"
#include "QVKiTunes/QVKiTunesFramework.h"

#include "QVKFoundation/KLTSortOrdering.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Null.h"

#include <algorithm>
#include <bit>
#include <cmath>

NS_DEFINE_CLASS(KLTiTunesAlbum)

void KLTiTunesAlbum::describeClass(ns::ClassBuilder<KLTiTunesAlbum>& b) {
    using T = KLTiTunesAlbum;
    NS_METHODS(b, albumsForTracks, albumName, artistName, addTrack, tracks, numberOfTracks,
               sortTracksUsingSortOrderings)
        .method("name", &T::albumName)
        .method("_distinctArtists", &T::distinctArtistsDictionary);
}

KLTiTunesAlbum::KLTiTunesAlbum(ns::Ref<ns::String> albumName)
    : albumName_(albumName ? ns::dynamicCast<ns::String>(albumName->copy()) : nullptr) {}

KLTiTunesAlbum::KLTiTunesAlbum(ns::Ref<ns::String> albumName, ns::Array::Storage tracks)
    : KLTiTunesAlbum(std::move(albumName)) {
    tracks_->storage() = std::move(tracks);
}

namespace {

// Albums of any objects answering the keys, one lookup by value per item.
ns::Ref<ns::MutableDictionary> albumsForItems(const ns::Array::Storage& items) {
    auto albums = ns::make<ns::MutableDictionary>();
    for (const auto& item : items) {
        ns::Ref<ns::Object> key = KLTiTunesValueOf(item.get(), &KLTiTunesTrack::albumKey, "albumKey");
        if (!key) key = ns::Null::null();
        auto* album = static_cast<KLTiTunesAlbum*>(albums->objectForKey(key.get()));
        if (!album) {
            auto made = ns::make<KLTiTunesAlbum>(
                ns::dynamicCast<ns::String>(KLTiTunesValueOf(item.get(), &KLTiTunesTrack::album, "album")));
            albums->setObjectForKey(made.get(), key.get());
            album = made.get();
        }
        album->addTrack(item.get());
    }
    return albums;
}

// Where each track's key leads, as album numbers in the order first met, in
// one flat open-addressing table: nearly every second track starts an album,
// and a dictionary insert per album (with its growth) cost more than the
// albums themselves.
class AlbumKeyTable {
public:
    struct Album {
        ns::Ref<ns::String> key;
        // The album of the first track met, which names the album.
        ns::Ref<ns::String> name;
        std::size_t hash;
        std::uint32_t count;
    };

    explicit AlbumKeyTable(std::size_t tracks) : slots_(std::bit_ceil(std::max<std::size_t>(16, tracks * 2)), 0) {}

    // The album of `track`, a new one when its key is new. The track's key
    // is kept in the track as albumKey does, but shared by every track of
    // the album instead of made for each.
    std::uint32_t albumOf(KLTiTunesTrack* track) {
        std::string_view key = track->albumKeyText(scratch_);
        // Tracks of one album mostly follow each other.
        if (last_ < albums_.size() && albums_[last_].key->string() == key) {
            track->shareAlbumKey(albums_[last_].key.get());
            ++albums_[last_].count;
            return last_;
        }
        std::size_t hash = std::hash<std::string_view>{}(key);
        std::size_t mask = slots_.size() - 1;
        std::size_t at = hash & mask;
        for (; slots_[at]; at = (at + 1) & mask) {
            Album& album = albums_[slots_[at] - 1];
            if (album.hash == hash && album.key->string() == key) {
                track->shareAlbumKey(album.key.get());
                ++album.count;
                return last_ = slots_[at] - 1;
            }
        }
        albums_.push_back({track->albumKey(), track->album(), hash, 1});
        slots_[at] = static_cast<std::uint32_t>(albums_.size());
        return last_ = slots_[at] - 1;
    }

    const std::vector<Album>& albums() const { return albums_; }

private:
    std::vector<std::uint32_t> slots_;
    std::vector<Album> albums_;
    std::string scratch_;
    std::uint32_t last_ = 0;
};

} // namespace

ns::Ref<ns::MutableDictionary> KLTiTunesAlbum::albumsForTracks(ns::Ref<ns::Array> tracks) {
    if (!tracks) return ns::make<ns::MutableDictionary>();
    const auto& items = tracks->items();
    std::vector<KLTiTunesTrack*> trackOf(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        KLTiTunesPrefetchAhead(items, i, false);
        if (!(trackOf[i] = KLTiTunesTrackOf(items[i].get()))) return albumsForItems(items);
    }
    // Counted first, so that each album is made once at its final size,
    // from its items gathered in order (a counting sort by album).
    AlbumKeyTable table(items.size());
    std::vector<std::uint32_t> albumOf(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i + 24 < items.size()) __builtin_prefetch(trackOf[i + 24]);
        if (i + 8 < items.size()) trackOf[i + 8]->prefetchGroupingNames();
        albumOf[i] = table.albumOf(trackOf[i]);
    }
    const auto& albums = table.albums();
    std::vector<std::uint32_t> next(albums.size() + 1, 0);
    for (std::size_t a = 0; a < albums.size(); ++a) next[a + 1] = next[a] + albums[a].count;
    std::vector<std::uint32_t> byAlbum(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) byAlbum[next[albumOf[i]]++] = static_cast<std::uint32_t>(i);
    std::vector<ns::Dictionary::Entry> entries;
    entries.reserve(albums.size());
    std::size_t at = 0;
    for (const auto& album : albums) {
        ns::Array::Storage storage;
        storage.reserve(album.count);
        for (std::size_t end = at + album.count; at < end; ++at) {
            if (at + 8 < byAlbum.size()) __builtin_prefetch(items[byAlbum[at + 8]].get());
            storage.push_back(items[byAlbum[at]]);
        }
        entries.emplace_back(album.key, ns::make<KLTiTunesAlbum>(album.name, std::move(storage)));
    }
    return ns::make<ns::MutableDictionary>(std::move(entries));
}

std::vector<std::pair<ns::Ref<ns::Object>, std::size_t>> KLTiTunesAlbum::distinctArtists() const {
    std::vector<std::pair<ns::Ref<ns::Object>, std::size_t>> counted;
    for (const auto& item : *tracks_) {
        ns::Ref<ns::Object> artist = KLTiTunesValueOf(item.get(), &KLTiTunesTrack::artist, "artist");
        if (!artist) artist = ns::Null::null();
        auto same = std::find_if(counted.begin(), counted.end(),
                                 [&](const auto& entry) { return entry.first->isEqual(artist.get()); });
        if (same == counted.end())
            counted.emplace_back(artist, 1);
        else
            ++same->second;
    }
    return counted;
}

ns::Ref<ns::Dictionary> KLTiTunesAlbum::distinctArtistsDictionary() const {
    auto dictionary = ns::make<ns::MutableDictionary>();
    for (const auto& [artist, count] : distinctArtists())
        dictionary->setObjectForKey(ns::Number::withUnsigned(count), artist.get());
    return dictionary;
}

namespace {

bool isEmptyText(const ns::Object* artist) {
    auto* text = ns::dynamicCast<const ns::String>(artist);
    return text && text->string().empty();
}

std::string textOf(const ns::Object* artist) {
    auto* text = ns::dynamicCast<const ns::String>(artist);
    return text ? text->string() : std::string();
}

} // namespace

ns::String* KLTiTunesAlbum::sharedArtist() const {
    ns::String* shared = nullptr;
    for (const auto& item : *tracks_) {
        KLTiTunesTrack* track = KLTiTunesTrackOf(item.get());
        if (!track) return nullptr;
        ns::String* artist = track->artist().get();
        if (shared && artist != shared) return nullptr;
        shared = artist;
    }
    return shared;
}

ns::Ref<ns::String> KLTiTunesAlbum::artistName() {
    if (artistName_) return artistName_;
    if (ns::String* shared = sharedArtist()) {
        artistName_ = shared;
        return artistName_;
    }
    auto counted = distinctArtists();
    auto* single = counted.size() == 1 ? ns::dynamicCast<ns::String>(counted[0].first.get()) : nullptr;
    if (single) {
        // The artist's own string: most albums are by one artist, and the reader shares its names.
        artistName_ = single;
        return artistName_;
    }
    std::string name;
    if (counted.size() == 1) {
        name = textOf(counted[0].first.get());
    } else if (counted.size() == 2) {
        if (isEmptyText(counted[0].first.get())) {
            name = textOf(counted[1].first.get());
        } else if (isEmptyText(counted[1].first.get())) {
            name = textOf(counted[0].first.get());
        } else {
            bool secondFirst = counted[1].second > counted[0].second;
            name = ns::format(QVKiTunesLocalizedString("Album Artist Name Pair Format", "%@ and %@"),
                              textOf(counted[secondFirst ? 1 : 0].first.get()),
                              textOf(counted[secondFirst ? 0 : 1].first.get()));
        }
    } else {
        // Half the tracks, rounded up: an artist on at least that many leads "and Others".
        auto threshold = static_cast<std::size_t>(std::ceil(static_cast<double>(tracks_->count()) * 0.5));
        const ns::Object* leader = nullptr;
        for (auto it = counted.rbegin(); it != counted.rend() && !leader; ++it)
            if (!isEmptyText(it->first.get()) && it->second >= threshold) leader = it->first.get();
        name = leader ? ns::format(QVKiTunesLocalizedString("Album Artist Name and Others", "%@ and Others"), textOf(leader))
                      : QVKiTunesLocalizedString("Album Artist Name Various", "Various");
    }
    artistName_ = ns::String::with(name);
    return artistName_;
}

void KLTiTunesAlbum::sortTracksUsingSortOrderings(ns::Array* orderings) {
    KLTSortUsingSortOrderings(tracks_.get(), orderings);
}

std::string KLTiTunesAlbum::description() const {
    auto* self = const_cast<KLTiTunesAlbum*>(this);
    return ns::format("%@ %@ %@", super::description(), albumName_ ? albumName_->string() : std::string("(null)"),
                      self->artistName()->string());
}
