#include "QVKiTunes/KLTiTunesAlbum.h"

#include "QVKiTunes/KLTiTunesPlaylistEntry.h"
#include "QVKiTunes/QVKiTunesFramework.h"

#include "QVKFoundation/KLTSortOrdering.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Null.h"

#include <algorithm>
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

ns::Ref<ns::MutableDictionary> KLTiTunesAlbum::albumsForTracks(ns::Ref<ns::Array> tracks) {
    auto albums = ns::make<ns::MutableDictionary>();
    if (!tracks) return albums;
    const auto& items = tracks->items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        KLTiTunesPrefetchAhead(items, i, false);
        const auto& item = items[i];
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

ns::Ref<ns::String> KLTiTunesAlbum::artistName() {
    if (artistName_) return artistName_;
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
