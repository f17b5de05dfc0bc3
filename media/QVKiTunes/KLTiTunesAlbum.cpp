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

// Where each track's key leads, as album numbers in the order first met:
// nearly every second track starts an album, and a dictionary insert per
// album (with its growth) cost more than the albums themselves. Keys are
// compared by text in one flat table; in front of it a second one knows the
// album of each album string object and track count met, so that most
// tracks (whose album names the reader shares) neither compose nor compare
// a key.
class AlbumKeyTable {
public:
    // Held by the tracks (the key by the first track as its albumKey)
    // while the table is in use, and not retained again: releasing some
    // thousands of scattered strings at the end would cost a wait each.
    struct Album {
        ns::String* key;
        // The album of the first track met, which names the album.
        ns::String* name;
        std::size_t hash;
    };

    explicit AlbumKeyTable(std::size_t tracks)
        : byText_(std::bit_ceil(std::max<std::size_t>(16, tracks)), 0),
          byObject_(std::bit_ceil(std::max<std::size_t>(16, tracks * 2))) {
        counts_.reserve(tracks / 2);
    }

    std::uint32_t albumOf(KLTiTunesTrack* track) {
        // A key made already may be older than the album and count.
        if (track->hasAlbumKey()) return count(byText(track));
        const ns::String* album = track->storedAlbum();
        std::uint32_t of = track->of();
        std::size_t mask = byObject_.size() - 1;
        std::size_t at = objectSlot(album, of);
        for (; byObject_[at].album; at = (at + 1) & mask)
            if (byObject_[at].name == album && byObject_[at].of == of) return count(byObject_[at].album - 1);
        std::uint32_t found = byText(track);
        byObject_[at] = {album, of, found + 1};
        return count(found);
    }

    // Asks early for where albumOf will look first.
    void prefetch(const KLTiTunesTrack* track) const {
        __builtin_prefetch(&byObject_[objectSlot(track->storedAlbum(), track->of())]);
    }

    const std::vector<Album>& albums() const { return albums_; }
    const std::vector<std::uint32_t>& counts() const { return counts_; }

private:
    std::size_t objectSlot(const ns::String* album, std::uint32_t of) const {
        auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(album)) ^ (std::uint64_t(of) << 48);
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 20) & (byObject_.size() - 1);
    }

    struct ObjectSlot {
        const ns::String* name = nullptr;
        std::uint32_t of = 0;
        // The album's number plus one; 0 for an empty slot.
        std::uint32_t album = 0;
    };

    std::uint32_t count(std::uint32_t album) {
        ++counts_[album];
        return album;
    }

    // The album whose key has the track's key text, a new one (with the key
    // made and kept by the track) when there is none.
    std::uint32_t byText(KLTiTunesTrack* track) {
        std::string_view key = track->albumKeyText(scratch_);
        std::size_t hash = std::hash<std::string_view>{}(key);
        std::size_t mask = byText_.size() - 1;
        std::size_t at = hash & mask;
        for (; byText_[at]; at = (at + 1) & mask) {
            const Album& album = albums_[byText_[at] - 1];
            if (album.hash == hash && album.key->string() == key) return byText_[at] - 1;
        }
        if (2 * (albums_.size() + 1) > byText_.size()) {
            growByText();
            for (at = hash & (byText_.size() - 1); byText_[at];) at = (at + 1) & (byText_.size() - 1);
        }
        albums_.push_back({track->albumKey().get(), track->album().get(), hash});
        counts_.push_back(0);
        byText_[at] = static_cast<std::uint32_t>(albums_.size());
        return byText_[at] - 1;
    }

    void growByText() {
        std::vector<std::uint32_t> slots(byText_.size() * 2, 0);
        std::size_t mask = slots.size() - 1;
        for (std::uint32_t album = 1; album <= albums_.size(); ++album) {
            std::size_t at = albums_[album - 1].hash & mask;
            while (slots[at]) at = (at + 1) & mask;
            slots[at] = album;
        }
        byText_ = std::move(slots);
    }

    std::vector<std::uint32_t> byText_;
    std::vector<ObjectSlot> byObject_;
    std::vector<Album> albums_;
    std::vector<std::uint32_t> counts_;
    std::string scratch_;
};

} // namespace

ns::Ref<ns::MutableDictionary> KLTiTunesAlbum::albumsForTracks(ns::Ref<ns::Array> tracks) {
    if (!tracks) return ns::make<ns::MutableDictionary>();
    const auto& items = tracks->items();
    std::vector<KLTiTunesTrack*> trackOf(items.size());
    // Counted first, so that each album is made once at its final size,
    // from its items gathered in order (a counting sort by album). Each item
    // is touched in the order of the array only: thousands of tracks
    // scattered in memory cost a wait each when visited album by album.
    AlbumKeyTable table(items.size());
    std::vector<std::uint32_t> albumOf(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        KLTiTunesPrefetchAhead(items, i, false);
        if (!(trackOf[i] = KLTiTunesTrackOf(items[i].get()))) return albumsForItems(items);
        if (i >= 4) table.prefetch(trackOf[i - 2]);
        if (i >= 6) albumOf[i - 6] = table.albumOf(trackOf[i - 6]);
    }
    for (std::size_t i = items.size() >= 6 ? items.size() - 6 : 0; i < items.size(); ++i)
        albumOf[i] = table.albumOf(trackOf[i]);
    const auto& albums = table.albums();
    // Every item is retained for its album here, and every track keeps its
    // key as albumKey would have made it, shared by the album's tracks.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i + 12 < items.size()) {
            __builtin_prefetch(items[i + 12].get());
            __builtin_prefetch(trackOf[i + 12]);
        }
        items[i]->retain();
        trackOf[i]->shareAlbumKey(albums[albumOf[i]].key);
    }
    const auto& counts = table.counts();
    std::vector<std::uint32_t> next(albums.size() + 1, 0);
    for (std::size_t a = 0; a < albums.size(); ++a) next[a + 1] = next[a] + counts[a];
    std::vector<std::uint32_t> byAlbum(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) byAlbum[next[albumOf[i]]++] = static_cast<std::uint32_t>(i);
    auto grouped = ns::make<ns::MutableDictionary>();
    grouped->reserve(albums.size());
    std::size_t at = 0;
    for (std::size_t a = 0; a < albums.size(); ++a) {
        if (a + 8 < albums.size()) __builtin_prefetch(albums[a + 8].name);
        ns::Array::Storage storage;
        storage.reserve(counts[a]);
        for (std::size_t end = at + counts[a]; at < end; ++at)
            storage.push_back(ns::Ref<ns::Object>::adopt(items[byAlbum[at]].get()));
        grouped->setObjectForKey(ns::make<KLTiTunesAlbum>(albums[a].name, std::move(storage)).get(), albums[a].key);
    }
    return grouped;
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

std::vector<ns::Ref<ns::String>> KLTiTunesAlbum::artistNames(const std::vector<KLTiTunesAlbum*>& albums) {
    // Each track of an album not named yet, with the album's number, by address.
    std::vector<std::pair<ns::Object*, std::uint32_t>> members;
    for (std::uint32_t a = 0; a < albums.size(); ++a)
        if (!albums[a]->artistName_)
            for (const auto& item : albums[a]->tracks_->items()) members.emplace_back(item.get(), a);
    std::sort(members.begin(), members.end());
    // Whether all of an album's items are tracks holding one artist object, as sharedArtist asks.
    enum class Shared : std::uint8_t { Unknown, One, No };
    std::vector<Shared> state(albums.size(), Shared::Unknown);
    std::vector<ns::String*> shared(albums.size(), nullptr);
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i + 24 < members.size()) __builtin_prefetch(members[i + 24].first);
        auto [item, a] = members[i];
        if (state[a] == Shared::No) continue;
        KLTiTunesTrack* track = KLTiTunesTrackOf(item);
        ns::String* artist = track ? track->artist().get() : nullptr;
        if (!track || (state[a] == Shared::One && shared[a] != artist)) {
            state[a] = Shared::No;
        } else {
            state[a] = Shared::One;
            shared[a] = artist;
        }
    }
    std::vector<ns::Ref<ns::String>> names;
    names.reserve(albums.size());
    for (std::size_t a = 0; a < albums.size(); ++a) {
        if (!albums[a]->artistName_ && state[a] == Shared::One) albums[a]->artistName_ = shared[a];
        names.push_back(albums[a]->artistName());
    }
    return names;
}

void KLTiTunesAlbum::sortTracksUsingSortOrderings(ns::Array* orderings) {
    KLTSortUsingSortOrderings(tracks_.get(), orderings);
}

std::string KLTiTunesAlbum::description() const {
    auto* self = const_cast<KLTiTunesAlbum*>(this);
    return ns::format("%@ %@ %@", super::description(), albumName_ ? albumName_->string() : std::string("(null)"),
                      self->artistName()->string());
}
